// Reflection environments as latitude-longitude pictures. The renderer draws "_Cube" through a
// 2-D copy of the cubemap made when it is uploaded: a 2-D lookup has no face edges, and
// llvmpipe's seamless cube filtering leaves visible specks along them in sharp reflections.
//
// Layout (u, v in 0..1, v = 0 at the first row): azimuth = (u - 0.5) * 2 pi around y, starting
// at +z and turning towards +x; elevation = (v - 0.5) * pi. The shader's lookup inverts this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

// Direction of the centre of texel (x, y) of a width x height latitude-longitude picture.
[[nodiscard]] Vector3 LatLongDirection(int x, int y, int width, int height);
// The cubemap's colour in world direction `d`, bilinear within a face (GL's face layout).
[[nodiscard]] Color SampleCubemap(const Cubemap& cube, Vector3 d);
// A width x height RGBA8 latitude-longitude copy of `cube`, rows from the first (v = 0).
void CubemapToLatLong(const Cubemap& cube, int width, int height, std::vector<Color32>& out);

}  // namespace squish
