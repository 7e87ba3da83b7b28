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
        for (int k = part.looseVertices; k < part.looseVerticesEnd; ++k) {
            const int* v = w.looseVertices + k * 3;
            ShadeVertex(w.columns, w.looseSlots + v[1], v[2], 0, w.normals, w.tangents, v[0], wantN, wantT);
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
