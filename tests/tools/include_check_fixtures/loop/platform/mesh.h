#pragma once
#include "platform/mesh/mesh.h"
