#include "platform/render/texture.h"  // planted: an inner header
