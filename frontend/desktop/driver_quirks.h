// Workarounds for the system's graphics libraries, not for our code.
#pragma once

namespace squish {

// Keeps the GL driver's shared libraries loaded until the process ends. SDL unloads the driver
// when it quits; Mesa's driver leaves a few allocations behind when it goes, and a leak checker
// running after that cannot even name the library. Pinned, the driver stays nameable, and the
// leak checker's suppressions (see driver_quirks.cpp) keep its report to our own code.
// Call it once a GL context exists. Does nothing off Linux.
void PinGraphicsDrivers();

}  // namespace squish
