#include "platform/render.h"
#include "shell/menu.h"  // planted: the simulation reaches up to the shell
