#pragma once
#include "platform/mesh/mesh_shading.h"
