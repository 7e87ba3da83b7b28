#include "frontend/desktop/driver_quirks.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

// Sanitizer builds: allocations the system libraries under a window keep until exit (D-Bus
// inside SDL, Mesa's driver and its LLVM) are theirs to free; leave them out of the report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}

// Sanitizer builds: the leak check at exit read a stale range for the dynamic TLS of the
// dlopen'ed GL driver (glibc 2.36; "DTLS 13 at 0xaad-0x1800001baf") and its tracer crashed, which
// fails a run whose every test passed, depending only on how the binary is laid out. Without the
// __tls_get_addr hook the check keeps to static TLS and the stacks; the driver's own allocations
// are suppressed above anyway.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

namespace squish {

void PinGraphicsDrivers() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libGLX_mesa") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libLLVM")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // adds a reference that is never dropped
            return 0;
        },
        nullptr);
#endif
}

}  // namespace squish
