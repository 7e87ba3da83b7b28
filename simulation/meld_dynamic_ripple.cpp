/*
 * Runs a wave over a grid of heights and moves each mesh vertex along one axis by the height of
 * its cell. Setup sizes the grid and maps vertices to cells; ModLateUpdate calls it when the grid
 * is not ready or the vertex count has changed. Update feeds drops into buffer1 and pointer wakes
 * into input, ModLateUpdate steps the two buffers in turn, and Modify or WriteMesh displaces the
 * vertices from currentBuffer. shownValid_ links stepping to writing, so an unchanged surface is
 * not written twice.
 */
#include "simulation/meld_dynamic_ripple.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "simulation/kernels/ripple_kernels.h"

namespace squish {

// Negative dimensions count as zero, so the cast to size_t cannot turn them into a huge
// allocation.
size_t MeldDynamicRipple::CellCount() const {
    return static_cast<size_t>(std::max(cols, 0)) * static_cast<size_t>(std::max(rows, 0));
}

// =============================================================================================
// Set-up
// =============================================================================================

void MeldDynamicRipple::Setup() {
    ModifyObject* host = gameObject().GetComponent<ModifyObject>();
    // The host's vertices and bounding box are read below, so it has to be set up first.
    if (host && !host->isSetUp()) host->Setup();
    const size_t n = CellCount();
    buffer1.assign(n, 0.0f);
    buffer2.assign(n, 0.0f);
    input.assign(n, 0.0f);
    swapMe = false;
    currentBuffer = &buffer2;
    const size_t vertexCount = host ? host->verts.size() : 0;
    vertexIndices.assign(vertexCount, 0);
    SetObstructions(obTexture);
    gridBuilt_ = true;
    // The heights were just zeroed, so what the mesh shows no longer counts as current and the
    // next WriteMesh must write.
    shownValid_ = false;
    if (cols < 3 || rows < 3)
        Log::Error("MeldDynamicRipple on \"" + gameObject().name + "\": a " + std::to_string(cols) + " x " +
                   std::to_string(rows) + " grid has no inner cell; the surface stays flat");
    if (!host || n == 0) return;

    const Vector3 min = host->bbox.min();
    const Vector3 size = host->bbox.max() - min;
    // A flat mesh ripples across its flat side. The tests run in order, so the last flat axis
    // wins, and with none flat the configured axis stays.
    if (size.x == 0.0f) axis = Axis::X;
    if (size.y == 0.0f) axis = Axis::Y;
    if (size.z == 0.0f) axis = Axis::Z;
    int uc = 0, wc = 2;  // the two grid components of the mesh
    switch (axis) {
        case Axis::X:
            uc = 1;
            wc = 2;
            break;
        case Axis::Y:
            uc = 0;
            wc = 2;
            break;
        case Axis::Z:
            uc = 0;
            wc = 1;
            break;
    }
    // The enumerator's value serves as the component index that RippleDisplace takes.
    vertcomponent = static_cast<int>(axis);
    const std::vector<Vector3>& verts = host->verts;
    for (size_t i = 0; i < verts.size(); ++i) {
        float u = (verts[i][uc] - min[uc]) / size[uc];
        float w = (verts[i][wc] - min[wc]) / size[wc];
        if (!(u < 1.0f)) u = 0.999f;  // 1 itself, and 0 / 0 on a flat grid axis
        if (!(w < 1.0f)) w = 0.999f;
        // Row times cols plus column, both truncated. On a 101 x 101 grid u = w = 0.5 gives 50.5,
        // so row 50, column 50 and cell 5100; the 0.999 put in for 1 gives 100.899, so the last
        // column, 100.
        vertexIndices[i] =
            cols * static_cast<int>(w * static_cast<float>(rows)) + static_cast<int>(u * static_cast<float>(cols));
    }
}

void MeldDynamicRipple::SetObstructions(std::shared_ptr<Texture2D> texture) {
    obTexture = std::move(texture);
    const size_t n = CellCount();
    // Kept at one factor per cell even without a texture, since RippleStep expects a full grid
    // whenever Obstructions is on.
    if (blockers.size() != n) blockers.assign(n, 1.0f);
    if (!obTexture) {
        std::fill(blockers.begin(), blockers.end(), 1.0f);
        return;
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const Color c = bilinearSample
                                ? obTexture->GetPixelBilinear(static_cast<float>(x) / static_cast<float>(cols),
                                                              static_cast<float>(y) / static_cast<float>(rows))
                                : obTexture->GetPixel(x, y);
            // The pixel's brightness becomes a factor on each new height. The weights sum to 1, so
            // white leaves the wave alone, mid grey halves it at every step and black holds the
            // cell at zero.
            blockers[static_cast<size_t>(y * cols + x)] = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        }
}

// =============================================================================================
// The framework's slots
// =============================================================================================

bool MeldDynamicRipple::ModLateUpdate(ModContext& context) {
    // A changed vertex count would leave vertexIndices out of step with the mesh, so the grid is
    // rebuilt and this frame displaces nothing.
    if (!GridReady() || vertexIndices.size() != context.host.verts.size()) {
        Setup();
        swapMe = false;
        currentBuffer = &buffer2;
        return false;
    }
    if (CellCount() == 0) return false;  // nothing to displace with (reported at set-up)
    // The buffers trade roles each frame: the one read now is overwritten on the next step, where
    // its heights serve as the older state.
    if (!swapMe)
        processRipples(buffer2, buffer1);
    else
        processRipples(buffer1, buffer2);
    // The mesh shows buffer2 on both turns, so the visible heights move on every second step. The
    // test in processRipples depends on this choice.
    currentBuffer = &buffer2;
    swapMe = !swapMe;
    return Prepare(context);
}

void MeldDynamicRipple::processRipples(std::vector<float>& source, std::vector<float>& dest) {
    const bool changed = kernels::RippleStep(source, dest, input,
                                             Obstructions ? std::span<const float>(blockers) : std::span<const float>(),
                                             cols, rows, speed, damping, inputdamp);
    // A step into buffer1 leaves the shown heights alone, so only a change in buffer2 makes the
    // mesh stale.
    if (changed && &dest == &buffer2) shownValid_ = false;
}

void MeldDynamicRipple::Modify(ModifyObject& host) {
    kernels::RippleDisplace(host.verts, host.sverts, vertexIndices, *currentBuffer, vertcomponent, scale, nullptr);
}

bool MeldDynamicRipple::WriteMesh(ModifyObject& host, MeshWrite& write) {
    // Refuses before touching the write, because the displacement loops index all three arrays by
    // vertex without checks of their own.
    if (!currentBuffer || vertexIndices.size() != host.verts.size() || write.vertices.size() != host.verts.size())
        return false;
    // The bits of the scale decide the sums (a scale of -0 and one of +0 differ on a -0 rest component).
    const bool same = shownValid_ && !write.mustWrite &&
                      std::bit_cast<std::uint32_t>(scale) == std::bit_cast<std::uint32_t>(shownScale_) &&
                      vertcomponent == shownComponent_;
    if (same) {
        write.wrote = false;
        return true;
    }
    kernels::RippleDisplace(host.verts, write.vertices, vertexIndices, *currentBuffer, vertcomponent, scale,
                            &write.bounds);
    write.wrote = true;
    write.axis = vertcomponent;
    shownValid_ = true;
    shownScale_ = scale;
    shownComponent_ = vertcomponent;
    return true;
}

// Displaces a point as vertex i would be, working in the space of tm and coming back through
// invtm. A negative or out-of-range i gets the two transforms but no height.
Vector3 MeldDynamicRipple::Map(int i, Vector3 p) {
    Vector3 q = tm.MultiplyPoint3x4(p);
    if (i >= 0 && static_cast<size_t>(i) < vertexIndices.size() && currentBuffer && !currentBuffer->empty())
        q[vertcomponent] += (*currentBuffer)[static_cast<size_t>(vertexIndices[static_cast<size_t>(i)])] * scale;
    return invtm.MultiplyPoint3x4(q);
}

// =============================================================================================
// Per-frame step: drops and the pointer
// =============================================================================================

int MeldDynamicRipple::DropCoordinate(int extent) {
    // Drops keep 8 cells off the border. A grid of 9 to 16 cells has no such cell: its drops
    // fall on the middle one.
    if (extent - 8 <= 8) return extent / 2;
    return engine().random.Range(8, extent - 8);
}

void MeldDynamicRipple::Update() {
    if (!GridReady()) return;
    time = time + engine().time.deltaTime;
    // Counts the drops owed since the last batch. At 2 drops per second, 0.6 s gives 1.2, so one
    // drop falls; time then restarts from zero and the remaining 0.2 is not carried over.
    const float due = time * DropsPerSec;
    if (due >= 1.0f) {
        // Compared as floats before the cast, since a very large due would not fit an int.
        const int k = due < static_cast<float>(kMaxDropsPerFrame) ? static_cast<int>(due) : kMaxDropsPerFrame;
        time = 0.0f;
        if (rows >= 9 && cols >= 9)
            for (int j = 0; j < k; ++j) {
                // Column, row and force are drawn in this order; changing it would change the
                // splashes that a given random sequence produces.
                const int x = DropCoordinate(cols);
                const int y = DropCoordinate(rows);
                const float force = Force * engine().random.Range(0.1f, 1.0f);
                splashAtPoint(x, y, force);
            }
    }
    checkInput();
}

// Sets a 3 x 3 patch, replacing heights rather than adding to them. It writes buffer1, not the
// shown buffer2, so shownValid_ need not be cleared here.
void MeldDynamicRipple::splashAtPoint(int x, int y, float force) {
    auto put = [&](int cx, int cy, float value) {
        if (cx < 0 || cx >= cols || cy < 0 || cy >= rows) return;
        const size_t c = static_cast<size_t>(cy * cols + cx);
        if (c < buffer1.size()) buffer1[c] = value;
    };
    put(x, y, force);
    put(x + 1, y, 0.5f * force);
    put(x - 1, y, 0.5f * force);
    put(x, y + 1, 0.5f * force);
    put(x, y - 1, 0.5f * force);
    put(x + 1, y + 1, 0.45f * force);
    put(x - 1, y + 1, 0.45f * force);
    put(x + 1, y - 1, 0.45f * force);
    put(x - 1, y - 1, 0.45f * force);
}

void MeldDynamicRipple::wakeAtPointAdd1(float x, float y, float force) {
    // Converting a NaN or an infinity to int is undefined, so such points are dropped first.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const int ix = static_cast<int>(std::nearbyint(x));  // halves to the even integer
    const int iy = static_cast<int>(std::nearbyint(y));
    // The 2 x 2 cells around the point, rows iy - 1, iy and columns ix - 1, ix, row by row.
    float d[4];
    int col[4], row[4];
    float total = 0.0f;
    int k = 0;
    for (int r = iy - 1; r <= iy; ++r)
        for (int c = ix - 1; c <= ix; ++c, ++k) {
            col[k] = c;
            row[k] = r;
            // Distance from the cell's centre to the point. For the point (2, 3) all four centres
            // lie 0.707 away, the total is 2.828 and each cell gets a quarter of the force.
            d[k] = (Vector2(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f) - Vector2(x, y)).Magnitude();
            if (d[k] < 1.0f) total += d[k];
        }
    for (k = 0; k < 4; ++k) {
        if (!(d[k] < 1.0f)) continue;
        // Cells off the grid are skipped after total has counted them, so their share is lost: at
        // (0, 0) only cell (0, 0) is written, with a quarter of the force.
        if (col[k] < 0 || col[k] >= cols || row[k] < 0 || row[k] >= rows) continue;
        // On a cell centre with no other cell within 1 the distances sum to 0: that cell takes
        // the whole force.
        const float share = total > 0.0f ? d[k] / total : 1.0f;
        const size_t index = static_cast<size_t>(row[k] * cols + col[k]);
        // Replaces the cell's input, so overlapping wakes along a line do not pile up. RippleStep
        // then damps it at every step.
        if (index < input.size()) input[index] = share * force;
    }
}

// Walks the segment one cell at a time along its longer axis. From (10, 10) to (14, 12) n is 4 and
// the steps are 1 and 0.5, giving five wakes that end on (14, 12).
void MeldDynamicRipple::Line(float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    const bool yMajor = std::fabs(dy) > std::fabs(dx);
    const float major = yMajor ? dy : dx;
    const float minor = yMajor ? dx : dy;
    // A segment across the whole grid has at most cols + rows steps; more is a pointer far off it.
    const float span = std::fabs(major);
    const float most = static_cast<float>(std::max(cols, 0) + std::max(rows, 0));
    // Truncated, so a span of 4.7 takes 4 steps and stops just short of the end; the next segment
    // starts from the exact end.
    const int n = static_cast<int>(span < most ? span : most);
    const float majorStep = major < 0.0f ? -1.0f : 1.0f;
    // A segment shorter than one cell has n = 0, which must not be divided by; the loop then makes
    // a single wake at the start.
    const float minorStep = n >= 1 ? minor / static_cast<float>(n) : minor;
    const float stepX = yMajor ? minorStep : majorStep;
    const float stepY = yMajor ? majorStep : minorStep;
    float x = x0, y = y0;
    for (int i = 0; i <= n; ++i) {
        wakeAtPointAdd1(x, y, -InputForce);
        x += stepX;
        y += stepY;
    }
}

void MeldDynamicRipple::checkInput() {
    const Input& in = engine().input;
    if (!in.GetMouseButton(0)) {
        // Forgetting the last position on release keeps the next press from being joined to this
        // one by a line.
        lastdown = false;
        return;
    }
    Camera* camera = Camera::main();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(in.mousePosition());
    Physics::RaycastAll(engine(), ray, hits_, kInfinity, Physics::DefaultRaycastLayers);
    const RaycastHit* mine = nullptr;
    // Searches all hits along the ray for this object's own collider, so an object in front of the
    // surface does not block the pointer.
    for (const RaycastHit& hit : hits_)
        if (hit.collider && hit.collider->attachedObject() == &gameObject()) {
            mine = &hit;
            break;
        }
    // lastdown is left alone here: if the pointer slides off and comes back with the button held,
    // a line joins the two positions.
    if (!mine) return;

    float a = 0.0f, b = 0.0f;  // grid position as fractions of the grid
    if (const auto* box = dynamic_cast<const BoxCollider*>(mine->collider)) {
        // Local offset from the box centre, divided by the box size to run from -0.5 to 0.5. With
        // size 4, an offset of 1 gives 0.25, so a = 0.75 and column position 75 on a grid of 101.
        // A zero size is left undivided.
        Vector3 p = transform().InverseTransformPoint(mine->point) - box->center;
        if (box->size.x != 0.0f) p.x = p.x / box->size.x;
        if (box->size.y != 0.0f) p.y = p.y / box->size.y;
        if (box->size.z != 0.0f) p.z = p.z / box->size.z;
        switch (axis) {
            case Axis::Z:
                a = p.x + 0.5f;
                b = p.y + 0.5f;
                break;
            case Axis::Y:
                a = p.x + 0.5f;
                b = p.z + 0.5f;
                break;
            case Axis::X:
                a = p.y + 0.5f;
                b = p.z + 0.5f;
                vertcomponent = 0;
                break;
        }
    } else {
        // Other colliders give the position through their texture coordinates, with the horizontal
        // one mirrored.
        a = 1.0f - mine->textureCoord.x;
        b = mine->textureCoord.y;
    }
    const float x = a * static_cast<float>(cols - 1);
    const float y = b * static_cast<float>(rows - 1);
    if (lastdown)
        Line(lastcol, lastrow, x, y);
    else
        wakeAtPointAdd1(std::trunc(x), std::trunc(y), -InputForce);
    lastdown = true;
    // Kept with their fractions, so that successive segments meet exactly.
    lastcol = x;
    lastrow = y;
}

}  // namespace squish
