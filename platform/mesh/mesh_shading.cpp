#include "platform/mesh/mesh_shading.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/base/log.h"
#include "platform/mesh/kernels/shading_kernels.h"

namespace squish {

namespace {

// Runs shorter than this go one element at a time: they would fill few vector steps.
constexpr int kShortestRun = 8;
// Triangle strides tried for a face run: 1 (a strip of one kind of triangle), 2 (two triangles
// a quad, the usual grid), 3 and 4.
constexpr int kLongestStride = 4;
// Floats in the widest vector (AVX2).
constexpr int kRunSlotAlign = 8;
// The threaded sweeps cut runs longer than this into chunks (a multiple of kRunSlotAlign, so a
// chunk's slots stay aligned), so that no piece waits on one long run.
constexpr int kChunk = 2048;
// The least a piece of a threaded sweep takes: vertices (a multiple of kBoundsLanes and of the
// widest vector) and items (triangles or vertices); fewer would cost more in hand-over than work.
constexpr std::size_t kPieceVertices = 2048;
constexpr std::size_t kPieceItems = 2048;

// Runs [runs, runsEnd) whose first item lies in [begin, end), and the loose items after them.
kernels::ShadingRange RangeOf(const std::vector<int>& itemsBefore, int looseCount, std::size_t begin, std::size_t end) {
    const int runs = static_cast<int>(itemsBefore.size()) - 1;
    const int runItems = itemsBefore.back();
    const auto firstAt = [&](std::size_t item) {
        return static_cast<int>(
            std::lower_bound(itemsBefore.begin(), itemsBefore.begin() + runs, static_cast<int>(item)) -
            itemsBefore.begin());
    };
    const auto looseAt = [&](std::size_t item) { return std::clamp(static_cast<int>(item) - runItems, 0, looseCount); };
    return {firstAt(begin), firstAt(end), looseAt(begin), looseAt(end)};
}

// `piece` folded into `into` as if its vertices had come after those of `into` (see LaneBounds:
// each lane keeps the first extreme, so folding pieces in order gives the bits of one pass).
void FoldBounds(kernels::LaneBounds& into, const kernels::LaneBounds& piece) {
    for (int a = 0; a < 3; ++a)
        for (int l = 0; l < kernels::kBoundsLanes; ++l) {
            into.lo[a][l] = piece.lo[a][l] < into.lo[a][l] ? piece.lo[a][l] : into.lo[a][l];
            into.hi[a][l] = piece.hi[a][l] > into.hi[a][l] ? piece.hi[a][l] : into.hi[a][l];
        }
}

}  // namespace

void MeshShading::Build(const MeshArrays& mesh) {
    const int n = static_cast<int>(mesh.vertices.size());
    const int faces = static_cast<int>(mesh.triangles.size() / 3);
    const int* t = mesh.triangles.data();
    built_ = true;
    uvSplit_ = false;
    builtFor_ = mesh.topologyVersion;
    vertexCount_ = mesh.vertices.size();
    indexCount_ = mesh.triangles.size();
    coverage_ = {};
    coverage_.vertices = n;

    std::vector<char> valid(static_cast<size_t>(faces), 1);
    for (int f = 0; f < faces; ++f)
        for (int k = 0; k < 3; ++k)
            if (t[f * 3 + k] < 0 || t[f * 3 + k] >= n) valid[static_cast<size_t>(f)] = 0;
    coverage_.skippedTriangles = static_cast<int>(std::count(valid.begin(), valid.end(), 0));
    coverage_.triangles = faces - coverage_.skippedTriangles;
    if (coverage_.skippedTriangles > 0)
        Log::Error("Mesh \"" + mesh.name + "\": " + std::to_string(coverage_.skippedTriangles) +
                   " triangles name a vertex that does not exist; they are left out of normals and tangents");

    // Slots: triangle runs first found in triangle order, each taking consecutive slots; a
    // triangle in no run takes the next slot on its own.
    faceRuns_.clear();
    for (auto& column : looseFaces_) column.clear();
    // What the walk below makes, in slot order: (a run or a loose triangle, the slots made so far).
    std::vector<std::pair<bool, int>> made;
    std::vector<int> slotOf(static_cast<size_t>(faces), -1);
    int slots = 0;
    const auto follows = [&](int first, int f, int k) {
        return f < faces && valid[static_cast<size_t>(f)] && slotOf[static_cast<size_t>(f)] < 0 &&
               t[f * 3] == t[first * 3] + k && t[f * 3 + 1] == t[first * 3 + 1] + k &&
               t[f * 3 + 2] == t[first * 3 + 2] + k;
    };
    for (int f = 0; f < faces; ++f) {
        if (!valid[static_cast<size_t>(f)] || slotOf[static_cast<size_t>(f)] >= 0) continue;
        int bestStride = 1, bestCount = 1;
        for (int stride = 1; stride <= kLongestStride; ++stride) {
            int count = 1;
            while (follows(f, f + count * stride, count)) ++count;
            if (count > bestCount) bestStride = stride, bestCount = count;
        }
        if (bestCount >= kShortestRun) {
            // Each run's slots start on a multiple of kRunSlotAlign: with the term columns on a
            // cache line, its vector stores are aligned (the slots in between stay unused).
            slots = (slots + kRunSlotAlign - 1) / kRunSlotAlign * kRunSlotAlign;
            faceRuns_.push_back({t[f * 3], t[f * 3 + 1], t[f * 3 + 2], bestCount, slots});
            for (int k = 0; k < bestCount; ++k) slotOf[static_cast<size_t>(f + k * bestStride)] = slots++;
            made.emplace_back(true, slots);
            coverage_.trianglesInRuns += bestCount;
        } else {
            slotOf[static_cast<size_t>(f)] = slots;
            for (int k = 0; k < 3; ++k) looseFaces_[k].push_back(t[f * 3 + k]);
            looseFaces_[3].push_back(slots);
            ++slots;
            made.emplace_back(false, slots);
        }
    }

    // Each vertex's slots, in the order the walk adds its triangles: triangles in order, and a
    // triangle naming the vertex twice listed twice.
    std::vector<int> start(static_cast<size_t>(n) + 1, 0);
    for (int f = 0; f < faces; ++f)
        if (valid[static_cast<size_t>(f)])
            for (int k = 0; k < 3; ++k) ++start[static_cast<size_t>(t[f * 3 + k]) + 1];
    for (int v = 0; v < n; ++v) start[static_cast<size_t>(v) + 1] += start[static_cast<size_t>(v)];
    std::vector<int> listed(static_cast<size_t>(start.back()));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (int f = 0; f < faces; ++f)
            if (valid[static_cast<size_t>(f)])
                for (int k = 0; k < 3; ++k)
                    listed[static_cast<size_t>(fill[static_cast<size_t>(t[f * 3 + k])]++)] =
                        slotOf[static_cast<size_t>(f)];
    }
    const auto degree = [&](int v) { return start[static_cast<size_t>(v) + 1] - start[static_cast<size_t>(v)]; };
    const auto slotsOf = [&](int v) { return listed.data() + start[static_cast<size_t>(v)]; };

    // Vertex runs: consecutive vertices of one degree whose k-th slots are consecutive.
    vertexRuns_.clear();
    runSlots_.clear();
    looseVertices_.clear();
    looseSlots_.clear();
    for (int v = 0; v < n;) {
        const int d = degree(v);
        int count = 1;
        if (d > 0 && d <= kernels::kMostRunDegree) {
            const int* first = slotsOf(v);
            while (v + count < n && degree(v + count) == d) {
                const int* next = slotsOf(v + count);
                bool step = true;
                for (int k = 0; k < d && step; ++k) step = next[k] == first[k] + count;
                if (!step) break;
                ++count;
            }
        }
        if (count >= kShortestRun) {
            vertexRuns_.push_back({v, count, d, static_cast<int>(runSlots_.size())});
            runSlots_.insert(runSlots_.end(), slotsOf(v), slotsOf(v) + d);
            coverage_.verticesInRuns += count;
            v += count;
        } else {
            looseVertices_.insert(looseVertices_.end(), {v, static_cast<int>(looseSlots_.size()), d});
            looseSlots_.insert(looseSlots_.end(), slotsOf(v), slotsOf(v) + d);
            ++v;
        }
    }

    Schedule(made);
    Chunk();

    for (auto& column : columns_) column.assign(static_cast<size_t>(n), 0.0f);
    for (auto& term : terms_) term.assign(static_cast<size_t>(slots), 0.0f);
}

// Orders the vertex runs by the last slot they read and cuts the work into parts: after the
// triangles that fill a slot come the vertex runs that were waiting for it. A part also ends
// after kPartSlots slots without any. Vertices outside runs add up their slots in steps, each in
// the first part after which all the slots of its step are made.
void MeshShading::Schedule(const std::vector<std::pair<bool, int>>& made) {
    constexpr int kPartSlots = 1024;
    const auto runNeed = [&](const kernels::VertexRun& r) {
        int need = 0;
        for (int k = 0; k < r.degree; ++k) need = std::max(need, runSlots_[static_cast<size_t>(r.slots + k)] + r.count);
        return need;
    };
    std::stable_sort(vertexRuns_.begin(), vertexRuns_.end(),
                     [&](const kernels::VertexRun& a, const kernels::VertexRun& b) { return runNeed(a) < runNeed(b); });

    parts_.clear();
    std::vector<int> partOfSlot;
    kernels::ShadingPart part;
    const int runCount = static_cast<int>(vertexRuns_.size());
    int partStartSlot = 0;
    const auto close = [&](int madeEnd, bool force) {
        while (part.vertexRunsEnd < runCount &&
               runNeed(vertexRuns_[static_cast<size_t>(part.vertexRunsEnd)]) <= madeEnd)
            ++part.vertexRunsEnd;
        if (part.vertexRunsEnd == part.vertexRuns && !(force && madeEnd > partStartSlot)) return;
        parts_.push_back(part);
        part = {part.faceRunsEnd,
                part.faceRunsEnd,
                part.looseFacesEnd,
                part.looseFacesEnd,
                part.vertexRunsEnd,
                part.vertexRunsEnd,
                0,
                0};
        partStartSlot = madeEnd;
    };
    close(0, false);
    for (const auto& [run, end] : made) {
        if (run)
            ++part.faceRunsEnd;
        else
            ++part.looseFacesEnd;
        partOfSlot.resize(static_cast<size_t>(end), static_cast<int>(parts_.size()));
        close(end, end - partStartSlot >= kPartSlots);
    }
    if (part.faceRunsEnd != part.faceRuns || part.looseFacesEnd != part.looseFaces || parts_.empty())
        parts_.push_back(part);

    // The positions each part's triangles read, for the recomputation that writes them as it goes.
    int read = 0;
    for (kernels::ShadingPart& p : parts_) {
        for (int r = p.faceRuns; r < p.faceRunsEnd; ++r) {
            const kernels::FaceRun& f = faceRuns_[static_cast<size_t>(r)];
            read = std::max(read, std::max({f.a, f.b, f.c}) + f.count);
        }
        for (int l = p.looseFaces; l < p.looseFacesEnd; ++l)
            for (int k = 0; k < 3; ++k) read = std::max(read, looseFaces_[k][static_cast<size_t>(l)] + 1);
        p.verticesRead = read;
    }

    // The steps of each loose vertex: its slots in order, cut where the part they wait for
    // (the latest part that makes any slot so far) changes, but only where waiting would let the
    // step's oldest slot fall more than kStepReach slots behind: every step costs a round trip
    // of the running sums, and terms that recent are still in the near caches.
    constexpr int kStepReach = 4096;
    std::vector<int> partEnd(parts_.size(), 0);  // the slots made by the end of each part
    for (size_t s = 0; s < partOfSlot.size(); ++s)
        partEnd[static_cast<size_t>(partOfSlot[s])] = static_cast<int>(s) + 1;
    for (size_t p = 1; p < partEnd.size(); ++p) partEnd[p] = std::max(partEnd[p], partEnd[p - 1]);
    std::vector<std::vector<int>> stepsOfPart(parts_.size());
    const int looseCount = static_cast<int>(looseVertices_.size() / 3);
    for (int l = 0; l < looseCount; ++l) {
        const int first = looseVertices_[static_cast<size_t>(l) * 3 + 1],
                  degree = looseVertices_[static_cast<size_t>(l) * 3 + 2];
        int begin = first, waitFor = 0, flags = kernels::kFirstStep;
        int oldest = std::numeric_limits<int>::max();  // the step's lowest slot
        for (int j = first; j < first + degree; ++j) {
            const int slot = looseSlots_[static_cast<size_t>(j)];
            const int madeIn = partOfSlot[static_cast<size_t>(slot)];
            if (madeIn > waitFor && j > begin && partEnd[static_cast<size_t>(madeIn)] - oldest > kStepReach) {
                stepsOfPart[static_cast<size_t>(waitFor)].insert(stepsOfPart[static_cast<size_t>(waitFor)].end(),
                                                                 {l, begin, j, flags});
                begin = j;
                oldest = slot;
                flags = 0;
            }
            oldest = std::min(oldest, slot);
            waitFor = std::max(waitFor, madeIn);
        }
        stepsOfPart[static_cast<size_t>(waitFor)].insert(stepsOfPart[static_cast<size_t>(waitFor)].end(),
                                                         {l, begin, first + degree, flags | kernels::kLastStep});
    }
    looseSteps_.clear();
    for (size_t p = 0; p < parts_.size(); ++p) {
        parts_[p].looseSteps = static_cast<int>(looseSteps_.size() / 4);
        looseSteps_.insert(looseSteps_.end(), stepsOfPart[p].begin(), stepsOfPart[p].end());
        parts_[p].looseStepsEnd = static_cast<int>(looseSteps_.size() / 4);
    }
    looseSums_.assign(static_cast<size_t>(looseCount) * 9, 0.0f);
}

void MeshShading::Chunk() {
    chunkFaceRuns_.clear();
    faceItemsBefore_.clear();
    int items = 0;
    for (const kernels::FaceRun& r : faceRuns_)
        for (int k = 0; k < r.count; k += kChunk) {
            const int count = std::min(kChunk, r.count - k);
            chunkFaceRuns_.push_back({r.a + k, r.b + k, r.c + k, count, r.slot + k});
            faceItemsBefore_.push_back(items);
            items += count;
        }
    faceItemsBefore_.push_back(items);

    chunkVertexRuns_.clear();
    chunkRunSlots_.clear();
    vertexItemsBefore_.clear();
    items = 0;
    for (const kernels::VertexRun& r : vertexRuns_)
        for (int k = 0; k < r.count; k += kChunk) {
            const int count = std::min(kChunk, r.count - k);
            chunkVertexRuns_.push_back({r.first + k, count, r.degree, static_cast<int>(chunkRunSlots_.size())});
            for (int d = 0; d < r.degree; ++d)
                chunkRunSlots_.push_back(runSlots_[static_cast<size_t>(r.slots + d)] + k);
            vertexItemsBefore_.push_back(items);
            items += count;
        }
    vertexItemsBefore_.push_back(items);

    const int looseCount = static_cast<int>(looseVertices_.size() / 3);
    wholeLooseSteps_.clear();
    wholeLooseSteps_.reserve(static_cast<size_t>(looseCount) * 4);
    for (int l = 0; l < looseCount; ++l) {
        const int first = looseVertices_[static_cast<size_t>(l) * 3 + 1],
                  degree = looseVertices_[static_cast<size_t>(l) * 3 + 2];
        wholeLooseSteps_.insert(wholeLooseSteps_.end(),
                                {l, first, first + degree, kernels::kFirstStep | kernels::kLastStep});
    }
}

void MeshShading::PlainWalk(const MeshArrays& mesh, bool wantNormals, bool wantTangents,
                            std::vector<Vector3> (&sums)[3]) {
    const std::vector<Vector3>& v = mesh.vertices;
    const std::vector<Vector2>& w = mesh.uv;
    const std::vector<int>& t = mesh.triangles;
    const size_t n = v.size();
    const int count = static_cast<int>(n);
    if (wantNormals) sums[0].assign(n, Vector3{});
    if (wantTangents) sums[1].assign(n, Vector3{}), sums[2].assign(n, Vector3{});
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
        if (a < 0 || a >= count || b < 0 || b >= count || c < 0 || c >= count) continue;
        const Vector2 none{};
        const kernels::TriangleTerms terms =
            kernels::TermsOf(v[a], v[b], v[c], wantTangents ? w[a] : none, wantTangents ? w[b] : none,
                             wantTangents ? w[c] : none, wantTangents);
        if (wantNormals)
            for (int i : {a, b, c}) sums[0][i] = sums[0][i] + terms.normal;
        if (wantTangents && terms.uvExtent)
            for (int i : {a, b, c}) {
                sums[1][i] = sums[1][i] + terms.u;
                sums[2][i] = sums[2][i] + terms.v;
            }
    }
    if (wantNormals) {
        mesh.normals.resize(n);
        for (size_t i = 0; i < n; ++i) mesh.normals[i] = kernels::NormalizeOrZero(sums[0][i]);
    }
    if (wantTangents) {
        mesh.tangents.resize(n);
        for (size_t i = 0; i < n; ++i) mesh.tangents[i] = kernels::TangentOf(mesh.normals[i], sums[1][i], sums[2][i]);
    }
}

void MeshShading::Recalculate(const MeshArrays& mesh, bool wantNormals, bool wantTangents, kernels::VertexWriter writer,
                              ColumnPointers writerColumns, kernels::LaneBounds* bounds) {
    if (!built_ || builtFor_ != mesh.topologyVersion || vertexCount_ != mesh.vertices.size() ||
        indexCount_ != mesh.triangles.size())
        Build(mesh);
    const size_t n = mesh.vertices.size();
    if (wantNormals) mesh.normals.resize(n);
    if (wantTangents) mesh.tangents.resize(n);
    const auto writeAll = [&] {
        if (!writer.write || n == 0) return;
        writer.write(writer.context, 0, static_cast<int>(n), mesh.vertices.data());
        if (bounds) kernels::AddBounds(*bounds, mesh.vertices.data(), static_cast<int>(n));
    };
    if (!wantNormals && !wantTangents) return writeAll();
#if defined(SQUISH_KERNELS_X86)
    if (kernels::ActiveIsa() == kernels::Isa::Scalar) {
#endif
        // One operation at a time, the walk itself is the quicker way.
        writeAll();
        PlainWalk(mesh, wantNormals, wantTangents, plainSums_);
        return;
#if defined(SQUISH_KERNELS_X86)
    }

    kernels::ShadingWork w;
    w.positions = mesh.vertices.data();
    w.writer = writer;
    // The uv columns are split once per version of the uv (SetUVs() and MarkChanged() bump it).
    const bool splitUv = wantTangents && !uvSplit_;
    w.uv = splitUv ? mesh.uv.data() : nullptr;
    if (splitUv) uvSplit_ = true;
    w.vertexCount = static_cast<int>(n);
    w.writerColumns = writer.write && writerColumns.x;
    w.bounds = writer.write ? bounds : nullptr;
    w.columns.px = w.writerColumns ? writerColumns.x : columns_[0].data();
    w.columns.py = w.writerColumns ? writerColumns.y : columns_[1].data();
    w.columns.pz = w.writerColumns ? writerColumns.z : columns_[2].data();
    w.columns.u = columns_[3].data();
    w.columns.v = columns_[4].data();
    for (int k = 0; k < 9; ++k) w.columns.term[k] = terms_[k].data();
    w.faceRuns = faceRuns_.data();
    w.vertexRuns = vertexRuns_.data();
    w.runSlots = runSlots_.data();
    for (int k = 0; k < 4; ++k) w.looseFaces[k] = looseFaces_[k].data();
    w.looseVertices = looseVertices_.data();
    w.looseSlots = looseSlots_.data();
    w.looseSteps = looseSteps_.data();
    w.looseSums = looseSums_.data();
    w.normals = mesh.normals.data();
    w.tangents = wantTangents ? mesh.tangents.data() : nullptr;
    w.wantNormals = wantNormals;
    w.wantTangents = wantTangents;

    JobPool& pool = JobPool::Shared();
    if (pool.threads() > 1 && n >= static_cast<size_t>(kThreadedVertices)) return RecalculateThreaded(pool, w);
    if (!writer.write || w.uv) kernels::SplitColumns(w);
    kernels::ShadeParts(w, parts_.data(), static_cast<int>(parts_.size()));
#endif
}

#if defined(SQUISH_KERNELS_X86)
void MeshShading::RecalculateThreaded(JobPool& pool, kernels::ShadingWork& w) {
    const size_t n = static_cast<size_t>(w.vertexCount);
    // Each piece bounds its own vertices; folded in piece order afterwards.
    const JobPool::Cut cut = pool.CutFor(n, kPieceVertices);
    kernels::LaneBounds* const bounds = w.bounds;
    if (bounds)
        for (int p = 0; p < cut.pieces; ++p) pieceBounds_[p] = kernels::LaneBounds{};
    pool.ParallelFor(n, kPieceVertices, [&](size_t begin, size_t end) {
        kernels::LaneBounds* own = bounds ? &pieceBounds_[begin / cut.step] : nullptr;
        kernels::PrepareRange(w, static_cast<int>(begin), static_cast<int>(end), own);
    });
    if (bounds)
        for (int p = 0; p < cut.pieces; ++p) FoldBounds(*bounds, pieceBounds_[p]);

    w.faceRuns = chunkFaceRuns_.data();
    const int looseFaces = static_cast<int>(looseFaces_[3].size());
    const size_t faceItems = static_cast<size_t>(faceItemsBefore_.back() + looseFaces);
    pool.ParallelFor(faceItems, kPieceItems, [&](size_t begin, size_t end) {
        kernels::ShadeFaceRange(w, RangeOf(faceItemsBefore_, looseFaces, begin, end));
    });

    w.vertexRuns = chunkVertexRuns_.data();
    w.runSlots = chunkRunSlots_.data();
    w.looseSteps = wholeLooseSteps_.data();
    const int looseVertices = static_cast<int>(wholeLooseSteps_.size() / 4);
    const size_t vertexItems = static_cast<size_t>(vertexItemsBefore_.back() + looseVertices);
    pool.ParallelFor(vertexItems, kPieceItems, [&](size_t begin, size_t end) {
        kernels::ShadeVertexRange(w, RangeOf(vertexItemsBefore_, looseVertices, begin, end));
    });
}
#endif

}  // namespace squish
