// The mesh shading loops written once over a lane pack (simd_pack.h) and compiled per flavour
// (shading_sse2.cpp, shading_avx2.cpp). Each lane runs the float operations of the plain
// function it stands for (shading_terms.h), in the same order; the lanes a run leaves over go
// through that function itself.
//
// No include guard: see simd_pack.h.

#ifndef SQUISH_KERNEL_TARGET
#error "include simd_pack.h first"
#endif

namespace squish::kernels::SQUISH_KERNEL_TARGET {

// Whole vectors first, then the rest one by one: with 8 lanes and 19 vertices, two steps cover 0
// to 15 and the plain loop takes 16 to 18. Without uv the u and v columns are left as they are.
template <class P>
inline void SplitColumnsLoop(const ShadingWork& w) {
    const ShadingColumns& c = w.columns;
    const int n = w.vertexCount;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) {
        P x, y, z;
        P::Load3(w.positions + i, x, y, z);
        P::Store(c.px + i, x);
        P::Store(c.py + i, y);
        P::Store(c.pz + i, z);
        if (w.uv) {
            P u, v;
            P::Load2(w.uv + i, u, v);
            P::Store(c.u + i, u);
            P::Store(c.v + i, v);
        }
    }
    for (; i < n; ++i) {
        c.px[i] = w.positions[i].x, c.py[i] = w.positions[i].y, c.pz[i] = w.positions[i].z;
        if (w.uv) c.u[i] = w.uv[i].x, c.v[i] = w.uv[i].y;
    }
}

// FaceTerms() for triangles k .. k + lanes - 1 of a run: their corners are consecutive
// vertices, so every column is read with plain vector loads.
template <class P, bool kNormals, bool kTangents>
inline void FaceRunLoop(const ShadingColumns& c, const FaceRun& run) {
    int k = 0;
    // The bound keeps every load and store inside the run. Writing past its end would overwrite
    // slots that belong to other triangles.
    for (; k + P::kLanes <= run.count; k += P::kLanes) {
        const int a = run.a + k, b = run.b + k, cc = run.c + k, s = run.slot + k;
        const P ax = P::Load(c.px + a), ay = P::Load(c.py + a), az = P::Load(c.pz + a);
        const P e1x = P::Load(c.px + b) - ax, e1y = P::Load(c.py + b) - ay, e1z = P::Load(c.pz + b) - az;
        const P e2x = P::Load(c.px + cc) - ax, e2y = P::Load(c.py + cc) - ay, e2z = P::Load(c.pz + cc) - az;
        if constexpr (kNormals) {
            // The cross product of the two edges is not normalized, so its length is twice the
            // triangle's area and larger triangles weigh more in a vertex's sum. Edges (1, 0, 0)
            // and (0, 1, 0) give (0, 0, 1).
            P::Store(c.term[0] + s, e1y * e2z - e1z * e2y);
            P::Store(c.term[1] + s, e1z * e2x - e1x * e2z);
            P::Store(c.term[2] + s, e1x * e2y - e1y * e2x);
        }
        if constexpr (kTangents) {
            const P ua = P::Load(c.u + a), va = P::Load(c.v + a);
            const P s1 = P::Load(c.u + b) - ua, s2 = P::Load(c.u + cc) - ua;
            const P t1 = P::Load(c.v + b) - va, t2 = P::Load(c.v + cc) - va;
            // Twice the signed area of the triangle in uv space. For uv (0, 0), (1, 0), (0, 1) it
            // is 1, and the terms below come out as the edges themselves: e1 for the u direction,
            // e2 for the v direction.
            const P det = s1 * t2 - s2 * t1;
            const P ok = NotEqual(det, P::Zero());
            // A triangle with no uv area divides by zero in its lane. The division is still made,
            // and the mask then turns that lane's six terms into zero, so no infinity or NaN from
            // it reaches the vertex sums.
            const P r = P::Set(1.0f) / det;
            P::Store(c.term[3] + s, BitAnd(ok, (e1x * t2 - e2x * t1) * r));
            P::Store(c.term[4] + s, BitAnd(ok, (e1y * t2 - e2y * t1) * r));
            P::Store(c.term[5] + s, BitAnd(ok, (e1z * t2 - e2z * t1) * r));
            P::Store(c.term[6] + s, BitAnd(ok, (e2x * s1 - e1x * s2) * r));
            P::Store(c.term[7] + s, BitAnd(ok, (e2y * s1 - e1y * s2) * r));
            P::Store(c.term[8] + s, BitAnd(ok, (e2z * s1 - e1z * s2) * r));
        }
    }
    for (; k < run.count; ++k) FaceTerms(c, run.a + k, run.b + k, run.c + k, run.slot + k, kNormals, kTangents);
}

// ShadeVertex() for vertices l .. l + lanes - 1 of a run: the k-th triangle of consecutive
// vertices sits in consecutive slots, so the sums are plain vector loads and adds.
template <class P, bool kNormals, bool kTangents>
inline void VertexRunLoop(const ShadingWork& w, const VertexRun& run) {
    const ShadingColumns& c = w.columns;
    const int* slots = w.runSlots + run.slots;
    const int degree = run.degree;
    const P zero = P::Zero();
    int l = 0;
    for (; l + P::kLanes <= run.count; l += P::kLanes) {
        P nx = zero, ny = zero, nz = zero, tx = zero, ty = zero, tz = zero, bx = zero, by = zero, bz = zero;
        for (int k = 0; k < degree; ++k) {
            // Lane 0 is vertex l of the run, so its k-th triangle lies l slots after slots[k]:
            // with slots {5, 40} and l = 4, the loads start at 9 and 44.
            const int s = slots[k] + l;
            if constexpr (kNormals) {
                nx = nx + P::Load(c.term[0] + s);
                ny = ny + P::Load(c.term[1] + s);
                nz = nz + P::Load(c.term[2] + s);
            }
            if constexpr (kTangents) {
                tx = tx + P::Load(c.term[3] + s);
                ty = ty + P::Load(c.term[4] + s);
                tz = tz + P::Load(c.term[5] + s);
                bx = bx + P::Load(c.term[6] + s);
                by = by + P::Load(c.term[7] + s);
                bz = bz + P::Load(c.term[8] + s);
            }
        }
        const int v = run.first + l;
        if constexpr (kNormals) {
            // The grouping of the additions is part of the result: another grouping could round
            // differently and no longer match the plain function bit for bit.
            const P len = Sqrt((nx * nx + ny * ny) + nz * nz);
            // False for a zero sum, so a vertex of no triangle, or one whose terms cancel, gets a
            // zero normal instead of the NaN of 0 / 0.
            const P ok = Greater(len, zero);
            nx = BitAnd(ok, nx / len);
            ny = BitAnd(ok, ny / len);
            nz = BitAnd(ok, nz / len);
            P::Store3(w.normals + v, nx, ny, nz);
        } else {
            // Only tangents are being made, so the normals already in the mesh are read for the
            // steps below.
            P::Load3(w.normals + v, nx, ny, nz);
        }
        if constexpr (kTangents) {
            // Takes out the part of the u sum that runs along the normal, leaving a vector in the
            // surface plane. With normal (0, 0, 1) and sum (3, 0, 4), d is 4, the rest is (3, 0,
            // 0) and the tangent is (1, 0, 0).
            const P d = (nx * tx + ny * ty) + nz * tz;
            const P ox = tx - nx * d, oy = ty - ny * d, oz = tz - nz * d;
            const P len = Sqrt((ox * ox + oy * oy) + oz * oz);
            const P cx = ny * tz - nz * ty, cy = nz * tx - nx * tz, cz = nx * ty - ny * tx;
            const P h = (cx * bx + cy * by) + cz * bz;
            // w records on which side of normal x tangent the v direction lies; exactly zero
            // counts as +1.
            const P hw = Select(Less(h, zero), P::Set(-1.0f), P::Set(1.0f));
            P::Store4(w.tangents + v, ox / len, oy / len, oz / len, hw);
            // Lanes without a usable u direction take the plain function's way out.
            const int usable = LaneBits(Greater(len, zero));
            // One bit per lane: with four lanes, 15 means all are usable, while 11 (binary 1011)
            // sends only lane 2 through TangentOf, which overwrites the quotient just stored for
            // it. It starts from the raw sums and the stored normal, so both stores above must
            // come first.
            if (usable != (1 << P::kLanes) - 1) {
                alignas(32) float sums[6][P::kLanes];
                P::Store(sums[0], tx), P::Store(sums[1], ty), P::Store(sums[2], tz);
                P::Store(sums[3], bx), P::Store(sums[4], by), P::Store(sums[5], bz);
                for (int lane = 0; lane < P::kLanes; ++lane)
                    if (!(usable & (1 << lane)))
                        w.tangents[v + lane] = TangentOf(w.normals[v + lane], {sums[0][lane], sums[1][lane], sums[2][lane]},
                                                         {sums[3][lane], sums[4][lane], sums[5][lane]});
            }
        }
    }
    for (; l < run.count; ++l)
        ShadeVertex(c, slots, degree, l, w.normals, w.tangents, run.first + l, kNormals, kTangents);
}

// Within a part the faces go before the vertices, because the vertices add up terms the faces have
// just written. The order of the parts matters for the same reason.
template <class P, bool kNormals, bool kTangents>
inline void ShadePartsLoop(const ShadingWork& w, const ShadingPart* parts, int count) {
    for (int p = 0; p < count; ++p) {
        const ShadingPart& part = parts[p];
        for (int r = part.faceRuns; r < part.faceRunsEnd; ++r) FaceRunLoop<P, kNormals, kTangents>(w.columns, w.faceRuns[r]);
        for (int k = part.looseFaces; k < part.looseFacesEnd; ++k) {
            const int* f = w.looseFaces + k * 4;
            FaceTerms(w.columns, f[0], f[1], f[2], f[3], kNormals, kTangents);
        }
        for (int r = part.vertexRuns; r < part.vertexRunsEnd; ++r) VertexRunLoop<P, kNormals, kTangents>(w, w.vertexRuns[r]);
        for (int k = part.looseVertices; k < part.looseVerticesEnd; ++k) {
            const int* v = w.looseVertices + k * 3;
            // A loose vertex is shaded like a run of one: offset 0 into its own slot list, which
            // starts at v[1] and has v[2] entries.
            ShadeVertex(w.columns, w.looseSlots + v[1], v[2], 0, w.normals, w.tangents, v[0], kNormals, kTangents);
        }
    }
}

// Settles the two flags once, outside the loops, so that the inner loops carry no test for them.
// With neither flag set nothing runs.
template <class P>
inline void ShadePartsFor(const ShadingWork& w, const ShadingPart* parts, int count) {
    if (w.wantNormals && w.wantTangents)
        ShadePartsLoop<P, true, true>(w, parts, count);
    else if (w.wantNormals)
        ShadePartsLoop<P, true, false>(w, parts, count);
    else if (w.wantTangents)
        ShadePartsLoop<P, false, true>(w, parts, count);
}

}  // namespace squish::kernels::SQUISH_KERNEL_TARGET
