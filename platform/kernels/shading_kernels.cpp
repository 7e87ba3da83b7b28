/*
 * Turns vertices and triangle lists into normals and tangents in two stages: SplitColumns lays the
 * vertices out as one float array per coordinate, then ShadeParts writes nine terms per triangle
 * slot and adds them up per vertex. The columns must be filled first, since the face terms are
 * computed from them. The public functions choose a flavour by ActiveIsa() at each call; the plain
 * loops serve the scalar case and builds without the x86 kernels.
 */
#include "platform/kernels/shading_kernels.h"

namespace squish::kernels {

namespace detail::shading_scalar {

void SplitColumns(const ShadingWork& w) noexcept {
    const ShadingColumns& c = w.columns;
    for (int i = 0; i < w.vertexCount; ++i) {
        c.px[i] = w.positions[i].x, c.py[i] = w.positions[i].y, c.pz[i] = w.positions[i].z;
        if (w.uv) c.u[i] = w.uv[i].x, c.v[i] = w.uv[i].y;
    }
}

// Every run element through the plain functions, one at a time.
void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept {
    const bool wantN = w.wantNormals, wantT = w.wantTangents;
    for (int p = 0; p < count; ++p) {
        const ShadingPart& part = parts[p];
        // Element k of a run moves its three corners and its slot by k: with a 0, b 1, c 10 and
        // slot 20, k = 3 takes corners 3, 4 and 13 and writes slot 23.
        for (int r = part.faceRuns; r < part.faceRunsEnd; ++r) {
            const FaceRun& run = w.faceRuns[r];
            for (int k = 0; k < run.count; ++k)
                FaceTerms(w.columns, run.a + k, run.b + k, run.c + k, run.slot + k, wantN, wantT);
        }
        for (int k = part.looseFaces; k < part.looseFacesEnd; ++k) {
            const int* f = w.looseFaces + k * 4;
            FaceTerms(w.columns, f[0], f[1], f[2], f[3], wantN, wantT);
        }
        for (int r = part.vertexRuns; r < part.vertexRunsEnd; ++r) {
            const VertexRun& run = w.vertexRuns[r];
            for (int l = 0; l < run.count; ++l)
                ShadeVertex(w.columns, w.runSlots + run.slots, run.degree, l, w.normals, w.tangents, run.first + l,
                            wantN, wantT);
        }
        for (int k = part.looseSteps; k < part.looseStepsEnd; ++k) {
            const int* step = w.looseSteps + k * 4;
            const int loose = step[0];
            float acc[9] = {};
            // A vertex whose triangles are spread over several steps resumes from the sums its
            // previous step kept; a first step starts from zero and does not read looseSums.
            if (!(step[3] & kFirstStep))
                for (int a = 0; a < 9; ++a) acc[a] = w.looseSums[a][loose];
            // Float addition depends on its order, so the slots are added exactly as listed.
            for (int j = step[1]; j < step[2]; ++j)
                for (int a = 0; a < 9; ++a) acc[a] = acc[a] + w.columns.term[a][w.looseSlots[j]];
            if (!(step[3] & kLastStep)) {
                for (int a = 0; a < 9; ++a) w.looseSums[a][loose] = acc[a];
                continue;
            }
            const int v = w.looseVertices[loose * 3];
            if (wantN) w.normals[v] = NormalizeOrZero({acc[0], acc[1], acc[2]});
            // The normal of v must already be in place: it was written just above, or, when only
            // tangents are wanted, it is the one the mesh had before.
            if (wantT) w.tangents[v] = TangentOf(w.normals[v], {acc[3], acc[4], acc[5]}, {acc[6], acc[7], acc[8]});
        }
    }
}

}  // namespace detail::shading_scalar

#if defined(SQUISH_KERNELS_X86)
void SplitColumns(const ShadingWork& w) noexcept {
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::shading_avx2::SplitColumns(w);
        case Isa::Sse2: return detail::shading_sse2::SplitColumns(w);
        case Isa::Scalar: break;
    }
    detail::shading_scalar::SplitColumns(w);
}

void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept {
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::shading_avx2::ShadeParts(w, parts, count);
        case Isa::Sse2: return detail::shading_sse2::ShadeParts(w, parts, count);
        case Isa::Scalar: break;
    }
    detail::shading_scalar::ShadeParts(w, parts, count);
}
#else
void SplitColumns(const ShadingWork& w) noexcept { detail::shading_scalar::SplitColumns(w); }
void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept {
    detail::shading_scalar::ShadeParts(w, parts, count);
}
#endif

}  // namespace squish::kernels
