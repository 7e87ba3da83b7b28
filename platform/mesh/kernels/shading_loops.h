// The mesh shading loops written once over a lane pack (simd_pack.h) and compiled per flavour
// (shading_sse2.cpp, shading_avx2.cpp). Each lane runs the float operations of the plain
// function it stands for (shading_terms.h), in the same order; a run shorter than one vector
// goes through that function itself.
//
// No include guard: see simd_pack.h.

#ifndef SQUISH_KERNEL_TARGET
#error "include simd_pack.h first"
#endif

namespace squish::kernels::SQUISH_KERNEL_TARGET {

// Vertices [begin, end) into columns: their positions, and their uv when `uv` is set.
template <class P>
inline void SplitRange(const ShadingWork& w, int begin, int end, bool positions, const Vector2* uv) {
    const ShadingColumns& c = w.columns;
    int i = begin;
    for (; i + P::kLanes <= end; i += P::kLanes) {
        if (positions) {
            P x, y, z;
            P::Load3(w.positions + i, x, y, z);
            P::Store(c.px + i, x);
            P::Store(c.py + i, y);
            P::Store(c.pz + i, z);
        }
        if (uv) {
            P u, v;
            P::Load2(uv + i, u, v);
            P::Store(c.u + i, u);
            P::Store(c.v + i, v);
        }
    }
    for (; i < end; ++i) {
        if (positions) c.px[i] = w.positions[i].x, c.py[i] = w.positions[i].y, c.pz[i] = w.positions[i].z;
        if (uv) c.u[i] = uv[i].x, c.v[i] = uv[i].y;
    }
}

template <class P>
inline void SplitColumnsLoop(const ShadingWork& w) {
    SplitRange<P>(w, 0, w.vertexCount, w.writer.write == nullptr, w.uv);
}

// LaneBounds::Add() for vertices [begin, end), begin a multiple of kBoundsLanes: from the
// position columns (points null) or from the points.
template <class P>
inline void BoundsRange(LaneBounds& b, const float* x, const float* y, const float* z, const Vector3* points, int begin,
                        int end) {
    constexpr int L = P::kLanes;
    P lo[3][kBoundsLanes / L], hi[3][kBoundsLanes / L];
    for (int a = 0; a < 3; ++a)
        for (int h = 0; h < kBoundsLanes / L; ++h)
            lo[a][h] = P::Load(b.lo[a] + h * L), hi[a][h] = P::Load(b.hi[a] + h * L);
    int i = begin;
    for (; i + kBoundsLanes <= end; i += kBoundsLanes)
        for (int h = 0; h < kBoundsLanes / L; ++h) {
            P c[3];
            if (points) {
                P::Load3(points + i + h * L, c[0], c[1], c[2]);
            } else {
                c[0] = P::Load(x + i + h * L), c[1] = P::Load(y + i + h * L), c[2] = P::Load(z + i + h * L);
            }
            for (int a = 0; a < 3; ++a) {
                lo[a][h] = Select(Less(c[a], lo[a][h]), c[a], lo[a][h]);
                hi[a][h] = Select(Greater(c[a], hi[a][h]), c[a], hi[a][h]);
            }
        }
    for (int a = 0; a < 3; ++a)
        for (int h = 0; h < kBoundsLanes / L; ++h)
            P::Store(b.lo[a] + h * L, lo[a][h]), P::Store(b.hi[a] + h * L, hi[a][h]);
    for (; i < end; ++i) b.Add(i, points ? points[i] : Vector3{x[i], y[i], z[i]});
}

// Has w.writer write positions [begin, end), and puts them in the columns and the bounds;
// nothing when the range is empty.
template <class P>
inline void WriteRange(const ShadingWork& w, int begin, int end) {
    if (end <= begin) return;
    w.writer.write(w.writer.context, begin, end, w.positions);
    if (!w.writerColumns) SplitRange<P>(w, begin, end, true, nullptr);
    if (w.bounds) BoundsRange<P>(*w.bounds, w.columns.px, w.columns.py, w.columns.pz, nullptr, begin, end);
}

// FaceTerms() in every lane: corner(q, k) gives column q (x, y, z, u, v) of corner k (a, b, c)
// as lanes, out(t, lanes) takes face term t.
template <class P, bool kNormals, bool kTangents, class Corner, class Out>
inline void FaceLanes(Corner corner, Out out) {
    const P ax = corner(0, 0), ay = corner(1, 0), az = corner(2, 0);
    const P e1x = corner(0, 1) - ax, e1y = corner(1, 1) - ay, e1z = corner(2, 1) - az;
    const P e2x = corner(0, 2) - ax, e2y = corner(1, 2) - ay, e2z = corner(2, 2) - az;
    if constexpr (kNormals) {
        out(0, e1y * e2z - e1z * e2y);
        out(1, e1z * e2x - e1x * e2z);
        out(2, e1x * e2y - e1y * e2x);
    }
    if constexpr (kTangents) {
        const P ua = corner(3, 0), va = corner(4, 0);
        const P s1 = corner(3, 1) - ua, s2 = corner(3, 2) - ua;
        const P t1 = corner(4, 1) - va, t2 = corner(4, 2) - va;
        const P det = s1 * t2 - s2 * t1;
        const P ok = NotEqual(det, P::Zero());
        const P r = P::Set(1.0f) / det;
        out(3, BitAnd(ok, (e1x * t2 - e2x * t1) * r));
        out(4, BitAnd(ok, (e1y * t2 - e2y * t1) * r));
        out(5, BitAnd(ok, (e1z * t2 - e2z * t1) * r));
        out(6, BitAnd(ok, (e2x * s1 - e1x * s2) * r));
        out(7, BitAnd(ok, (e2y * s1 - e1y * s2) * r));
        out(8, BitAnd(ok, (e2z * s1 - e1z * s2) * r));
    }
}

// The triangles of a run, a vector step at a time: their corners are consecutive vertices, so
// every column is read with plain vector loads. The last step is moved back to end with the
// run: it redoes a few triangles of the step before, which writes the same bits again.
template <class P, bool kNormals, bool kTangents>
inline void FaceRunLoop(const ShadingColumns c, const FaceRun run) {  // by value: kept in registers across the stores
    if (run.count < P::kLanes) {
        for (int k = 0; k < run.count; ++k)
            FaceTerms(c, run.a + k, run.b + k, run.c + k, run.slot + k, kNormals, kTangents);
        return;
    }
    const float* column[5] = {c.px, c.py, c.pz, c.u, c.v};
    for (int step = 0; step < run.count; step += P::kLanes) {
        const int k = step + P::kLanes <= run.count ? step : run.count - P::kLanes;
        const int at[3] = {run.a + k, run.b + k, run.c + k};
        const int s = run.slot + k;
        FaceLanes<P, kNormals, kTangents>([&](int q, int corner) { return P::Load(column[q] + at[corner]); },
                                          [&](int t, P value) { P::Store(c.term[t] + s, value); });
    }
}

// Triangles outside runs, a lane each: their corners are gathered, their terms go to their
// slots with one vector store where the slots are consecutive (a row of them usually is). As in
// FaceRunLoop, the last step ends with the range and redoes a few triangles.
template <class P, bool kNormals, bool kTangents>
inline void LooseFaceLoop(const ShadingColumns c, const int* const faces[4], int begin, int end) {
    constexpr int L = P::kLanes;
    if (end - begin < L) {
        for (int f = begin; f < end; ++f)
            FaceTerms(c, faces[0][f], faces[1][f], faces[2][f], faces[3][f], kNormals, kTangents);
        return;
    }
    const float* column[5] = {c.px, c.py, c.pz, c.u, c.v};
    for (int step = begin; step < end; step += L) {
        const int k = step + L <= end ? step : end - L;
        const int* slot = faces[3] + k;
        const bool together = slot[L - 1] - slot[0] == L - 1;  // slots rise with the list
        FaceLanes<P, kNormals, kTangents>([&](int q, int corner) { return P::Gather(column[q], faces[corner] + k); },
                                          [&](int t, P value) {
                                              if (together) return P::Store(c.term[t] + slot[0], value);
                                              alignas(32) float out[L];
                                              P::Store(out, value);
                                              for (int lane = 0; lane < L; ++lane) c.term[t][slot[lane]] = out[lane];
                                          });
    }
}

// The sums a recomputation makes, of the nine per vertex: the normal's (0..2) when it makes
// normals, the u and v directions' (3..8) when it makes tangents.
template <bool kNormals, bool kTangents>
inline constexpr int kFirstSum = kNormals ? 0 : 3;
template <bool kNormals, bool kTangents>
inline constexpr int kEndSum = kTangents ? 9 : 3;

// NormalizeOrZero() in every lane.
template <class P>
inline void NormalizeLanes(P& x, P& y, P& z) {
    const P len = Sqrt((x * x + y * y) + z * z);
    const P ok = Greater(len, P::Zero());
    x = BitAnd(ok, x / len);
    y = BitAnd(ok, y / len);
    z = BitAnd(ok, z / len);
}

// TangentOf() in every lane, from the unit normal s[0..2] and the u and v sums s[3..8], into
// out (x, y, z, w). Returns the lanes (LaneBits) with a usable u direction: the others must take
// the plain function's way out.
template <class P>
inline int TangentLanes(const P s[9], P out[4]) {
    const P zero = P::Zero();
    const P nx = s[0], ny = s[1], nz = s[2], tx = s[3], ty = s[4], tz = s[5];
    const P d = (nx * tx + ny * ty) + nz * tz;
    const P ox = tx - nx * d, oy = ty - ny * d, oz = tz - nz * d;
    const P len = Sqrt((ox * ox + oy * oy) + oz * oz);
    const P cx = ny * tz - nz * ty, cy = nz * tx - nx * tz, cz = nx * ty - ny * tx;
    const P h = (cx * s[6] + cy * s[7]) + cz * s[8];
    out[0] = ox / len, out[1] = oy / len, out[2] = oz / len;
    out[3] = Select(Less(h, zero), P::Set(-1.0f), P::Set(1.0f));
    return LaneBits(Greater(len, zero));
}

// ShadeVertex()'s finish for one vector of vertices, from their sums s (normal, u, v): the
// vertices first + 0, 1, ... when ids is null, else ids[lane]. Where only tangents are made, the
// normals there are read into s[0..2].
template <class P, bool kNormals, bool kTangents>
inline void FinishLanes(const ShadingWork& w, P s[9], int first, const int* ids) {
    constexpr int L = P::kLanes;
    alignas(32) float lanes[9][L];
    if constexpr (kNormals) {
        NormalizeLanes(s[0], s[1], s[2]);
        if (!ids) {
            P::Store3(w.normals + first, s[0], s[1], s[2]);
        } else {
            for (int a = 0; a < 3; ++a) P::Store(lanes[a], s[a]);
            for (int lane = 0; lane < L; ++lane)
                w.normals[ids[lane]] = {lanes[0][lane], lanes[1][lane], lanes[2][lane]};
        }
    } else if (!ids) {
        P::Load3(w.normals + first, s[0], s[1], s[2]);
    } else {
        for (int lane = 0; lane < L; ++lane) {
            const Vector3 n = w.normals[ids[lane]];
            lanes[0][lane] = n.x, lanes[1][lane] = n.y, lanes[2][lane] = n.z;
        }
        for (int a = 0; a < 3; ++a) s[a] = P::Load(lanes[a]);
    }
    if constexpr (kTangents) {
        P t[4];
        const int usable = TangentLanes(s, t);
        if (!ids) {
            P::Store4(w.tangents + first, t[0], t[1], t[2], t[3]);
        } else {
            alignas(32) Vector4 out[L];
            P::Store4(out, t[0], t[1], t[2], t[3]);
            for (int lane = 0; lane < L; ++lane) w.tangents[ids[lane]] = out[lane];
        }
        if (usable != (1 << L) - 1) {
            for (int a = 3; a < 9; ++a) P::Store(lanes[a], s[a]);
            for (int lane = 0; lane < L; ++lane)
                if (!(usable & (1 << lane))) {
                    const int v = ids ? ids[lane] : first + lane;
                    w.tangents[v] = TangentOf(w.normals[v], {lanes[3][lane], lanes[4][lane], lanes[5][lane]},
                                              {lanes[6][lane], lanes[7][lane], lanes[8][lane]});
                }
        }
    }
}

// The sums of vertices outside runs wait here, one vertex a lane, until a batch of them is
// finished in vectors.
template <class P>
struct SumBatch {
    static constexpr int kSteps = 8;
    static constexpr int L = P::kLanes;
    alignas(32) float sum[9][kSteps * L];  // per lane: the normal sums, the u sums, the v sums
    int vertex[kSteps * L];                // which vertex each lane is
};

template <class P, bool kNormals, bool kTangents>
inline void FinishSums(const ShadingWork& w, SumBatch<P>& b, int steps) {
    constexpr int L = P::kLanes;
    for (int j = 0; j < steps; ++j) {
        P s[9];
        for (int a = kFirstSum<kNormals, kTangents>; a < kEndSum<kNormals, kTangents>; ++a)
            s[a] = P::Load(&b.sum[a][j * L]);
        FinishLanes<P, kNormals, kTangents>(w, s, 0, b.vertex + j * L);
    }
}

// The vertices of a run, a vector step of consecutive vertices at a time: the k-th triangle of
// consecutive vertices sits in consecutive slots, so the sums are plain vector loads and adds.
// Each step's finish (a square root and divisions, a long chain) is issued after the next
// step's sums, so the two overlap. As in FaceRunLoop, the last step ends with the run and redoes
// a few vertices, with the same sums and so the same bits (where only tangents are made, the
// normals it reads are not written).
template <class P, bool kNormals, bool kTangents>
inline void VertexRunLoop(const ShadingWork& w, const VertexRun& run) {
    constexpr int L = P::kLanes;
    const ShadingColumns c = w.columns;  // a copy: the stores below cannot change its pointers
    const int* slots = w.runSlots + run.slots;
    const int degree = run.degree;
    if (run.count < L) {
        for (int l = 0; l < run.count; ++l)
            ShadeVertex(c, slots, degree, l, w.normals, w.tangents, run.first + l, kNormals, kTangents);
        return;
    }
    constexpr int kFirst = kFirstSum<kNormals, kTangents>, kEnd = kEndSum<kNormals, kTangents>;
    const int steps = (run.count + L - 1) / L;
    const auto at = [&](int step) { return step * L + L <= run.count ? step * L : run.count - L; };
    const auto sweep = [&](auto fixedDegree) {
        constexpr int kFixed = decltype(fixedDegree)::value;  // 0: the run's own degree
        const int d = kFixed > 0 ? kFixed : degree;
        // The slots in locals: the stores below could alias the table, which would otherwise
        // be read again every step.
        int own[kMostRunDegree];
        for (int k = 0; k < d; ++k) own[k] = slots[k];
        const auto sums = [&](int l, P s[9]) {
            for (int a = kFirst; a < kEnd; ++a) s[a] = P::Zero();
            for (int k = 0; k < d; ++k)
                for (int a = kFirst; a < kEnd; ++a) s[a] = s[a] + P::Load(c.term[a] + own[k] + l);
        };
        // With tangents in four lanes, two steps' sums at once cost more than the overlap gains
        // (measured): there each step is finished as soon as its sums are made.
        constexpr bool kOverlap = !(kTangents && L < 8);
        P pending[9];
        int pendingAt = at(0);
        sums(pendingAt, pending);
        for (int step = 1; step < steps; ++step) {
            const int l = at(step);
            if constexpr (kOverlap) {
                P next[9];
                sums(l, next);
                FinishLanes<P, kNormals, kTangents>(w, pending, run.first + pendingAt, nullptr);
                for (int a = kFirst; a < kEnd; ++a) pending[a] = next[a];
            } else {
                FinishLanes<P, kNormals, kTangents>(w, pending, run.first + pendingAt, nullptr);
                sums(l, pending);
            }
            pendingAt = l;
        }
        FinishLanes<P, kNormals, kTangents>(w, pending, run.first + pendingAt, nullptr);
    };
    // Six triangles a vertex is the inside of every grid: that loop is unrolled.
    if (degree == 6)
        sweep(std::integral_constant<int, 6>{});
    else
        sweep(std::integral_constant<int, 0>{});
}

// Steps of vertices outside runs: the additions one vertex at a time (the plain additions, in
// order, on a running sum), the finish of the vertices whose last step it was in vectors of one
// vertex a lane. A last, partial vector repeats its last vertex.
template <class P, bool kNormals, bool kTangents>
inline void LooseStepLoop(const ShadingWork& w, int begin, int end, SumBatch<P>& b) {
    constexpr int L = P::kLanes;
    constexpr int kLanesPerBatch = SumBatch<P>::kSteps * L;
    constexpr int kFirst = kFirstSum<kNormals, kTangents>, kEnd = kEndSum<kNormals, kTangents>;
    const ShadingColumns c = w.columns;
    int lanes = 0;
    const auto finish = [&] {
        if (lanes == 0) return;
        const int steps = (lanes + L - 1) / L;
        for (int i = lanes; i < steps * L; ++i) {
            b.vertex[i] = b.vertex[lanes - 1];
            for (int a = kFirst; a < kEnd; ++a) b.sum[a][i] = b.sum[a][lanes - 1];
        }
        FinishSums<P, kNormals, kTangents>(w, b, steps);
        lanes = 0;
    };
    for (int k = begin; k < end; ++k) {
        const int* step = w.looseSteps + k * 4;
        const int loose = step[0];
        float* kept = w.looseSums + loose * 9;
        float acc[9] = {};
        if (!(step[3] & kFirstStep))
            for (int a = kFirst; a < kEnd; ++a) acc[a] = kept[a];
        for (int j = step[1]; j < step[2]; ++j) {
            const int s = w.looseSlots[j];
            for (int a = kFirst; a < kEnd; ++a) acc[a] = acc[a] + c.term[a][s];
        }
        if (!(step[3] & kLastStep)) {
            for (int a = kFirst; a < kEnd; ++a) kept[a] = acc[a];
            continue;
        }
        b.vertex[lanes] = w.looseVertices[loose * 3];
        for (int a = kFirst; a < kEnd; ++a) b.sum[a][lanes] = acc[a];
        if (++lanes == kLanesPerBatch) finish();
    }
    finish();
}

// The least number of vertices a writer is asked for at a time (ShadingWork::writer): a piece
// and its columns (about 50 KB) stay in the near caches until the parts after it read them.
inline constexpr int kWritePiece = 2048;

template <class P, bool kNormals, bool kTangents>
inline void ShadePartsLoop(const ShadingWork& w, const ShadingPart* parts, int count) {
    SumBatch<P> batch;
    const bool writing = w.writer.write != nullptr;
    int written = 0;
    for (int p = 0; p < count; ++p) {
        const ShadingPart& part = parts[p];
        if (writing && part.verticesRead > written) {
            // Pieces of at least kWritePiece vertices: fewer calls, and whole vector steps; each
            // ends on a multiple of kBoundsLanes (the bounds' lanes).
            const int need = std::max(part.verticesRead, written + kWritePiece);
            const int end = std::min(w.vertexCount, (need + kBoundsLanes - 1) / kBoundsLanes * kBoundsLanes);
            WriteRange<P>(w, written, end);
            written = end;
        }
        for (int r = part.faceRuns; r < part.faceRunsEnd; ++r)
            FaceRunLoop<P, kNormals, kTangents>(w.columns, w.faceRuns[r]);
        if (part.looseFacesEnd > part.looseFaces)
            LooseFaceLoop<P, kNormals, kTangents>(w.columns, w.looseFaces, part.looseFaces, part.looseFacesEnd);
        for (int r = part.vertexRuns; r < part.vertexRunsEnd; ++r)
            VertexRunLoop<P, kNormals, kTangents>(w, w.vertexRuns[r]);
        if (part.looseStepsEnd > part.looseSteps)
            LooseStepLoop<P, kNormals, kTangents>(w, part.looseSteps, part.looseStepsEnd, batch);
    }
    if (writing) WriteRange<P>(w, written, w.vertexCount);  // vertices of no triangle
}

// The threaded recomputation (MeshShading::Recalculate on a pool of several threads) goes in three
// sweeps, each cut into pieces that write apart: the positions written, split into columns and
// bounded; the face terms; the vertices' sums and finish. Every value comes out of the same
// functions as above, so the bits are those of ShadePartsLoop.

// Vertices [begin, end): the writer's positions, the columns, and the bounds into `bounds` (begin a
// multiple of kBoundsLanes).
template <class P>
inline void PrepareRangeLoop(const ShadingWork& w, int begin, int end, LaneBounds* bounds) {
    if (end <= begin) return;
    const bool writing = w.writer.write != nullptr;
    if (writing) w.writer.write(w.writer.context, begin, end, w.positions);
    SplitRange<P>(w, begin, end, !writing || !w.writerColumns, w.uv);
    if (bounds) BoundsRange<P>(*bounds, w.columns.px, w.columns.py, w.columns.pz, nullptr, begin, end);
}

template <class P, bool kNormals, bool kTangents>
inline void FaceRangeLoop(const ShadingWork& w, const ShadingRange& r) {
    for (int k = r.runs; k < r.runsEnd; ++k) FaceRunLoop<P, kNormals, kTangents>(w.columns, w.faceRuns[k]);
    if (r.looseEnd > r.loose) LooseFaceLoop<P, kNormals, kTangents>(w.columns, w.looseFaces, r.loose, r.looseEnd);
}

// Loose steps here are whole vertices (kFirstStep | kLastStep): they keep no sums between pieces.
template <class P, bool kNormals, bool kTangents>
inline void VertexRangeLoop(const ShadingWork& w, const ShadingRange& r) {
    for (int k = r.runs; k < r.runsEnd; ++k) VertexRunLoop<P, kNormals, kTangents>(w, w.vertexRuns[k]);
    if (r.looseEnd > r.loose) {
        SumBatch<P> batch;
        LooseStepLoop<P, kNormals, kTangents>(w, r.loose, r.looseEnd, batch);
    }
}

template <class P>
inline void ShadeFaceRangeFor(const ShadingWork& w, const ShadingRange& r) {
    if (w.wantNormals && w.wantTangents)
        FaceRangeLoop<P, true, true>(w, r);
    else if (w.wantNormals)
        FaceRangeLoop<P, true, false>(w, r);
    else if (w.wantTangents)
        FaceRangeLoop<P, false, true>(w, r);
}

template <class P>
inline void ShadeVertexRangeFor(const ShadingWork& w, const ShadingRange& r) {
    if (w.wantNormals && w.wantTangents)
        VertexRangeLoop<P, true, true>(w, r);
    else if (w.wantNormals)
        VertexRangeLoop<P, true, false>(w, r);
    else if (w.wantTangents)
        VertexRangeLoop<P, false, true>(w, r);
}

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
