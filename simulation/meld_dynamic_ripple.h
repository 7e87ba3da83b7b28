// The ripple surface: a height field on a cols x rows grid, advanced by a damped two-buffer wave
// step after every late step; every mesh vertex is lifted or lowered along one axis by the
// height of its grid cell. Dragging the pointer across the surface leaves a continuous wake;
// random drops splash it. A modifier of the mesh-modifier framework (platform/mesh.h):
// the object also carries a MeshFilter and a ModifyObject host, and a collider for the pointer.
//
// Grid: cell (x, y) has index y * cols + x in every per-cell array. The outer ring of cells is
// never advanced and keeps whatever is written there. The wave step and the displacement run in
// the kernels of simulation/kernels/ripple_kernels.h, bit for bit the plain formula.
//
// Alone on its object, the ripple writes the displaced vertices straight into the mesh
// (WriteMesh) and hands the host the bounds of the axis it moves. The mesh shows buffer2, which
// the wave step writes every second frame; on the other frames, and whenever a step leaves every
// height of buffer2 as it was (a surface at rest), the mesh is left alone and nothing of it is
// recomputed or uploaded. Code that writes buffer2 from outside calls HeightsChanged().
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace squish {

class MeldDynamicRipple : public MeshModifier {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    // Mesh axis the vertices move along; replaced at set-up when the mesh is flat along an axis.
    Axis axis = Axis::Y;
    int cols = 8;  // grid resolution
    int rows = 8;
    std::vector<float> buffer1;  // the two height buffers of the wave step
    std::vector<float> buffer2;
    std::vector<float>* currentBuffer = nullptr;  // the buffer that displaces the mesh: buffer2
    bool swapMe = true;                           // which buffer the next step writes; false after set-up
    std::vector<float> input;                     // forcing per cell, written by the wake
    std::vector<int> vertexIndices;               // grid cell of every mesh vertex
    int vertcomponent = 1;                        // vector component displaced (0 x, 1 y, 2 z)
    float damping = 0.999f;                       // factor of every new height
    float speed = 0.5f;                           // factor of the neighbour sum
    float inputdamp = 0.99f;                      // per-step decay of `input`
    float InputForce = 0.1f;                      // strength of the wake (it pushes down: -InputForce)
    float Force = 1.0f;                           // strength of a random drop
    float DropsPerSec = 1.0f;                     // random drops per second
    float time = 0.0f;                            // s collected towards the next drops
    float scale = 1.0f;                           // height-to-displacement factor
    bool Obstructions = false;                    // `blockers` scale the new heights
    std::shared_ptr<Texture2D> obTexture;         // obstruction map: grey level per cell -> blockers
    bool bilinearSample = false;                  // sample obTexture bilinearly by cell position
    std::vector<float> blockers;                  // per-cell factor: 1 free, 0 solid
    bool lastdown = false;                        // the pointer was on the surface last frame
    float lastcol = -1.0f;                        // grid position of the pointer last frame
    float lastrow = -1.0f;

    // ---- the framework's slots
    // One wave step; false on the frame the grid is (re)built (no displacement then).
    bool ModLateUpdate(ModContext& context) override;
    [[nodiscard]] Vector3 Map(int i, Vector3 p) override;
    [[nodiscard]] std::string_view ModName() const override { return "Dynamic Ripple"; }
    bool Prepare(ModContext&) override { return true; }
    // sverts[i] = verts[i] with component vertcomponent + currentBuffer[vertexIndices[i]] * scale.
    void Modify(ModifyObject& host) override;
    // The same displacement written into the mesh itself, or nothing when the mesh shows it already.
    bool WriteMesh(ModifyObject& host, MeshWrite& write) override;
    // The next WriteMesh writes the mesh even if no step changed buffer2.
    void HeightsChanged() { shownValid_ = false; }

    // ---- per-frame step: random drops, then the pointer
    void Update() override;

    // Builds the grid from the host's rest vertices and bounding box. A grid without an inner
    // cell (fewer than 3 columns or rows) never moves: it is built anyway, one log line says
    // so, and a grid without any cell leaves the mesh as it is.
    void Setup();
    void ResetGrid() { Setup(); }
    // obTexture <- texture and `blockers` from its grey levels (1 everywhere without one).
    void SetObstructions(std::shared_ptr<Texture2D> texture);
    // One wave step from `source` into `dest` (interior cells only).
    void processRipples(std::vector<float>& source, std::vector<float>& dest);
    // A drop at cell (x, y): written into buffer1, the cell f, its edge neighbours 0.5 f, its
    // diagonal neighbours 0.45 f (cells outside the grid are skipped).
    void splashAtPoint(int x, int y, float force);
    // A wake at grid position (x, y): written into `input` over the 2 x 2 cells around it.
    void wakeAtPointAdd1(float x, float y, float force);
    // Wakes along the segment from (x0, y0) to (x1, y1), one per grid step of its major axis.
    void Line(float x0, float y0, float x1, float y1);
    // The pointer: wakes where mouse button 0 holds it over this object's collider.
    void checkInput();

    // Most drops one frame makes, whatever time and DropsPerSec say.
    static constexpr int kMaxDropsPerFrame = 1024;

private:
    [[nodiscard]] size_t CellCount() const;
    [[nodiscard]] bool GridReady() const { return gridBuilt_ && buffer1.size() == CellCount(); }
    [[nodiscard]] int DropCoordinate(int extent);

    bool gridBuilt_ = false;
    std::vector<RaycastHit> hits_;  // reused by every checkInput
    // What the mesh shows since the last WriteMesh: valid while no step changed buffer2 and the
    // scale and the component are those it was written with.
    bool shownValid_ = false;
    float shownScale_ = 0.0f;
    int shownComponent_ = -1;
};

}  // namespace squish
