#include "simulation/slime.h"
