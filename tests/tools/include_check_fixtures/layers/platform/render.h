#pragma once
#include "platform/render/texture.h"
