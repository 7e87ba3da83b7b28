#include "platform/render.h"
