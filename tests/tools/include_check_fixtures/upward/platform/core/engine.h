#pragma once
#include "platform/render/texture.h"  // planted: core reaches up to render
