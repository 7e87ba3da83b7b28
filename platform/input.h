// Input, one include for the game: touches, mouse buttons, the pointer, keys and axes as this
// frame's state (see core/input.h).
#pragma once

#include "platform/core/input.h"
