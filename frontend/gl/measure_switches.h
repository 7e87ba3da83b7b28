// Switches for measuring what each part of a frame costs, read once from the environment
// variable SQUISH_GL_MEASURE (a comma-separated list; unset: all off). Never set in play.
//   redraw   every frame is drawn, also when its picture did not change (the cost of a moving frame)
//   nolit    lit meshes are drawn with the unlit program (the cost of the slime shading)
//   nomesh   meshes are not drawn
//   noquads  sprites and particles are not drawn
//   noui     the interface is not drawn
//   nocache  the still layers are drawn every frame instead of being kept (renderer.h)
#pragma once

namespace squish::gl {

struct MeasureSwitches {
    bool redraw = false;
    bool noLit = false;
    bool noMesh = false;
    bool noQuads = false;
    bool noUi = false;
    bool noCache = false;
};

[[nodiscard]] const MeasureSwitches& Measure();

}  // namespace squish::gl
