// The ripple surface written the plain way, as its behaviour reads: the grid set-up, the
// two-pass wave step, the displacement through a Vector3 component index, the drop, the wake
// and the line of wakes. The yardstick of the optimised MeldDynamicRipple (benchmarks time it,
// tests demand the same bits).
#pragma once

#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace squish::reference {

// Keeps two height grids that take turns as source and target of the wave step, plus an input grid
// through which wakes feed it. Setup must come first: it sizes the grids and sets currentBuffer,
// which Modify dereferences. That pointer aims at a member of this object, so a plain copy would
// still point into the original.
class RippleSurface {
public:
    int axis = 1;  // 0 x, 1 y, 2 z
    int cols = 8;
    int rows = 8;
    // All four hold cols * rows cells, row by row, with cell (x, y) at y * cols + x.
    std::vector<float> buffer1, buffer2, input, blockers;
    std::vector<float>* currentBuffer = nullptr;
    bool swapMe = true;
    std::vector<int> vertexIndices;
    int vertcomponent = 1;
    float damping = 0.999f;
    float speed = 0.5f;
    float inputdamp = 0.99f;
    float InputForce = 0.1f;
    float scale = 1.0f;
    bool Obstructions = false;

    // Grid set-up from the source vertices and their bounding box; no obstruction texture.
    void Setup(const std::vector<Vector3>& verts, const Bounds& bbox) {
        const size_t n = static_cast<size_t>(cols * rows);
        buffer1.assign(n, 0.0f);
        buffer2.assign(n, 0.0f);
        input.assign(n, 0.0f);
        swapMe = false;
        currentBuffer = &buffer2;
        vertexIndices.assign(verts.size(), 0);
        blockers.assign(n, 1.0f);

        const Vector3 min = bbox.min();
        const Vector3 size = bbox.max() - min;
        // The flat axis becomes the direction of displacement. If several sizes are 0 the last
        // test wins; if none is, the preset axis stays.
        if (size.x == 0.0f) axis = 0;
        if (size.y == 0.0f) axis = 1;
        if (size.z == 0.0f) axis = 2;
        int uc = 0, wc = 2;
        if (axis == 0) {
            uc = 1;
            wc = 2;
        } else if (axis == 1) {
            uc = 0;
            wc = 2;
        } else {
            uc = 0;
            wc = 1;
        }
        vertcomponent = axis;
        for (size_t i = 0; i < verts.size(); ++i) {
            float u = (verts[i][uc] - min[uc]) / size[uc];
            float w = (verts[i][wc] - min[wc]) / size[wc];
            // The far edge has u = 1, which would give column cols, one too many; 0.999 with 8
            // columns gives 7. The negated test also catches the NaN of 0 / 0 on a flat side.
            // Nothing limits the lower end, so the box must enclose the vertices.
            if (!(u < 1.0f)) u = 0.999f;
            if (!(w < 1.0f)) w = 0.999f;
            // On an 8 x 8 grid, u = 0.5 and w = 0.25 give 8 * 2 + 4 = 20. Several vertices may
            // share a cell.
            vertexIndices[i] =
                cols * static_cast<int>(w * static_cast<float>(rows)) + static_cast<int>(u * static_cast<float>(cols));
        }
    }

    void processRipples(std::vector<float>& source, std::vector<float>& dest) {
        // Input fades before it is used and is not cleared, so a wake of -0.1 adds -0.099 in the
        // next step and a little less in each one after.
        for (int y = 1; y < rows - 1; ++y)
            for (int x = 1; x < cols - 1; ++x) {
                const int i = y * cols + x;
                input[static_cast<size_t>(i)] = input[static_cast<size_t>(i)] * inputdamp;
            }
        // The outer ring is left out so that all four neighbours lie inside the grid.
        for (int y = 1; y < rows - 1; ++y)
            for (int x = 1; x < cols - 1; ++x) {
                const size_t i = static_cast<size_t>(y * cols + x);
                const size_t c = static_cast<size_t>(cols);
                const float s = ((source[i - 1] + source[i + 1]) + source[i - c]) + source[i + c];
                // dest still holds the heights from before source, and subtracting them carries
                // the wave on. With a single 1.0 in source and the rest 0, each inner neighbour
                // gets 0.5, then 0.4995 after damping. The two vectors must differ, or the sums
                // would read cells already updated.
                dest[i] = input[i] + (s * speed - dest[i]);
                dest[i] = dest[i] * damping;
                if (Obstructions) dest[i] = dest[i] * blockers[i];
            }
    }

    // The late step after set-up.
    void LateStep() {
        if (!swapMe)
            processRipples(buffer2, buffer1);
        else
            processRipples(buffer1, buffer2);
        currentBuffer = &buffer2;
        swapMe = !swapMe;
    }

    void Modify(const std::vector<Vector3>& verts, std::vector<Vector3>& sverts) const {
        for (size_t i = 0; i < verts.size(); ++i) {
            Vector3 p = verts[i];
            // Starts from the rest position on each call, so offsets do not pile up. sverts needs
            // at least as many entries as verts, and verts no more than Setup was given.
            p[vertcomponent] += (*currentBuffer)[static_cast<size_t>(vertexIndices[i])] * scale;
            sverts[i] = p;
        }
    }

    void splashAtPoint(int x, int y, float force) {
        // Needs x from 1 to cols - 2 and y from 1 to rows - 2, since the eight cells around are
        // written unchecked. Old heights are replaced, not added to.
        const int c = y * cols + x;
        auto at = [&](int i) -> float& { return buffer1[static_cast<size_t>(i)]; };
        at(c) = force;
        at(c + 1) = 0.5f * force;
        at(c - 1) = 0.5f * force;
        at(c + cols) = 0.5f * force;
        at(c - cols) = 0.5f * force;
        at(c + cols + 1) = 0.45f * force;
        at(c + cols - 1) = 0.45f * force;
        at(c - cols + 1) = 0.45f * force;
        at(c - cols - 1) = 0.45f * force;
    }

    void wakeAtPointAdd1(float x, float y, float force) {
        // Rounding picks the 2 x 2 cells whose centres surround the point: (3, 3) takes columns
        // and rows 2 and 3, all about 0.707 away, so each gets a quarter of the force.
        const int ix = static_cast<int>(std::nearbyint(x));
        const int iy = static_cast<int>(std::nearbyint(y));
        float d[4];
        int col[4], row[4];
        float total = 0.0f;
        int k = 0;
        for (int r = iy - 1; r <= iy; ++r)
            for (int c = ix - 1; c <= ix; ++c, ++k) {
                col[k] = c;
                row[k] = r;
                d[k] =
                    (Vector2(static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f) - Vector2(x, y)).Magnitude();
                if (d[k] < 1.0f) total += d[k];
            }
        for (k = 0; k < 4; ++k) {
            if (!(d[k] < 1.0f)) continue;
            // The total already includes cells off the grid, so their share is lost rather than
            // spread over the others.
            if (col[k] < 0 || col[k] >= cols || row[k] < 0 || row[k] >= rows) continue;
            // A point on a cell centre with no other cell within 1: that cell takes the whole force.
            const float share = total > 0.0f ? d[k] / total : 1.0f;
            input[static_cast<size_t>(row[k] * cols + col[k])] = share * force;
        }
    }

    void Line(float x0, float y0, float x1, float y1) {
        const float dx = x1 - x0, dy = y1 - y0;
        const bool yMajor = std::fabs(dy) > std::fabs(dx);
        const float major = yMajor ? dy : dx;
        const float minor = yMajor ? dx : dy;
        // Walks one cell at a time along the longer axis: (1, 1) to (4, 2) gives n = 3 and four
        // wakes, with y rising by 1/3. Below length 1, n is 0 and only the start point gets a
        // wake.
        const int n = static_cast<int>(std::fabs(major));
        const float majorStep = major < 0.0f ? -1.0f : 1.0f;
        const float minorStep = n >= 1 ? minor / static_cast<float>(n) : minor;
        const float stepX = yMajor ? minorStep : majorStep;
        const float stepY = yMajor ? majorStep : minorStep;
        float x = x0, y = y0;
        for (int i = 0; i <= n; ++i) {
            // Wakes overwrite input, so where neighbouring points share a cell the later one
            // counts.
            wakeAtPointAdd1(x, y, -InputForce);
            x += stepX;
            y += stepY;
        }
    }
};

}  // namespace squish::reference
