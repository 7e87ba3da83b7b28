// Physics, one include for the game: 3-D colliders, ray casts and contacts, and the 2-D colliders
// with their point and rectangle queries.
#pragma once

#include "platform/physics/physics2d.h"
#include "platform/physics/physics3d.h"
