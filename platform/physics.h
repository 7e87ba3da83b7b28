// Physics, one include for the game: 3-D colliders, ray casts and contacts, and the 2-D colliders
// with their point and rectangle queries.
#pragma once

#if __has_include("platform/physics2d.h")
#include "platform/physics2d.h"
#endif
#include "platform/physics3d.h"
