// Device services, one include for the game: the vibrator.
#pragma once

#include "platform/core/device.h"
