#include "platform/mesh/mesh_shading.h"
#include "platform/mesh/mesh.h"  // planted: the shading reaches back up to the mesh
