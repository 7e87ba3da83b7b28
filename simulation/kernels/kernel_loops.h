// The soft-body loops written once over a lane pack (simd_pack.h) and compiled per flavour.
// Each loop states, next to its code, why it gives the same bits as the plain formula.
//
// Included by kernels_sse2.cpp and kernels_avx2.cpp only, right after simd_pack.h and inside
// the same SQUISH_KERNEL_TARGET; every standard header it needs is included before them.
//
// No include guard: see simd_pack.h.

#ifndef SQUISH_KERNEL_TARGET
#error "include simd_pack.h first"
#endif

namespace squish::kernels::SQUISH_KERNEL_TARGET {

using detail::DeformerPressConstants;
using detail::JellyPressConstants;
using detail::JellyStepConstants;
using detail::PowKind;

// =============================================================================================
// r^aoe per lane, as press_power.h defines it: the shortcut where it is proven to equal powf,
// powf itself in the (rare) lanes where it is not.
// =============================================================================================
template <class P, PowKind kPow>
inline P PowerLanes(P r, float aoe) {
    if constexpr (kPow == PowKind::One) {
        return P::Set(1.0f);
    } else {
        P value, hard;
        if constexpr (kPow == PowKind::R) {
            value = r;
            hard = Unordered(r, r);
        } else if constexpr (kPow == PowKind::RSquared) {
            value = r * r;
            const P inRange = BitAnd(GreaterEqual(r, P::Set(detail::kSquareLow)), Less(r, P::Set(detail::kSquareHigh)));
            // err = r * r - value exactly (in range it is a float): one fused multiply-subtract where
            // the flavour has it, Dekker's split otherwise; both give that same float.
            P err;
            if constexpr (P::kFusedMultiply) {
                err = MultiplySubtract(r, r, value);
            } else {
                const P split = r * P::Set(detail::kSplit);
                const P hi = split - (split - r);
                const P lo = r - hi;
                err = (((hi * hi - value) + hi * lo) + lo * hi) + lo * lo;
            }
            const P halfUlp = SubFromBits(BitAnd(value, P::FromBits(detail::kExponentBits)), detail::kHalfUlpShift);
            const P nearTie = GreaterEqual(BitAnd(err, P::FromBits(0x7FFFFFFF)), halfUlp * P::Set(detail::kNearTie));
            hard = BitOr(BitNot(inRange), nearTie);
        } else {
            value = r;
            hard = P::FromBits(-1);
        }
        const int lanes = LaneBits(hard);
        if (lanes == 0) return value;
        alignas(32) float rs[P::kLanes], out[P::kLanes];
        P::Store(rs, r);
        P::Store(out, value);
        for (int k = 0; k < P::kLanes; ++k)
            if (lanes & (1 << k)) out[k] = detail::LibraryPow(rs[k], aoe);
        return P::Load(out);
    }
}

template <class P>
inline void PressPowersLoop(const float* r, float* out, int n, float aoe) {
    int i = 0;
    alignas(32) float tr[P::kLanes] = {}, to[P::kLanes];
    for (; i < n; i += P::kLanes) {
        const int m = n - i < P::kLanes ? n - i : P::kLanes;
        for (int k = 0; k < m; ++k) tr[k] = r[i + k];
        P v;
        switch (detail::PowKindFor(aoe)) {
            case PowKind::One: v = PowerLanes<P, PowKind::One>(P::Load(tr), aoe); break;
            case PowKind::R: v = PowerLanes<P, PowKind::R>(P::Load(tr), aoe); break;
            case PowKind::RSquared: v = PowerLanes<P, PowKind::RSquared>(P::Load(tr), aoe); break;
            case PowKind::Library: v = PowerLanes<P, PowKind::Library>(P::Load(tr), aoe); break;
        }
        P::Store(to, v);
        for (int k = 0; k < m; ++k) out[i + k] = to[k];
    }
}

// =============================================================================================
// Jelly step: per vertex and component c of x, y, z, all alike:
//   v = v - ((p - rest) * bounceSpeed) * dt;  v = v * damp;  p = p + v * dt;  out = p.
// Lanes are independent vertices, so each lane is exactly the scalar formula.
// =============================================================================================
template <class P>
inline P JellyStepColumn(float* pos, float* vel, const float* rest, P vb, P vdamp, P vdt) {
    const P p = P::Load(pos);
    P v = P::Load(vel);
    v = v - ((p - P::Load(rest)) * vb) * vdt;
    v = v * vdamp;
    const P q = p + v * vdt;
    P::Store(vel, v);
    P::Store(pos, q);
    return q;
}

inline float JellyStepScalar(float& pos, float& vel, float rest, float bounceSpeed, float damp, float dt) {
    float v = vel;
    v = v - ((pos - rest) * bounceSpeed) * dt;
    v = v * damp;
    vel = v;
    pos = pos + v * dt;
    return pos;
}

template <class P>
inline void JellyStepLoop(const JellyState& s, Vector3* out, float bounceSpeed, float damp, float dt) {
    const P vb = P::Set(bounceSpeed), vdamp = P::Set(damp), vdt = P::Set(dt);
    const int n = s.count;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) {
        const P qx = JellyStepColumn<P>(s.position.x + i, s.velocity.x + i, s.rest.x + i, vb, vdamp, vdt);
        const P qy = JellyStepColumn<P>(s.position.y + i, s.velocity.y + i, s.rest.y + i, vb, vdamp, vdt);
        const P qz = JellyStepColumn<P>(s.position.z + i, s.velocity.z + i, s.rest.z + i, vb, vdamp, vdt);
        P::Store3(out + i, qx, qy, qz);
    }
    for (; i < n; ++i) {
        out[i].x = JellyStepScalar(s.position.x[i], s.velocity.x[i], s.rest.x[i], bounceSpeed, damp, dt);
        out[i].y = JellyStepScalar(s.position.y[i], s.velocity.y[i], s.rest.y[i], bounceSpeed, damp, dt);
        out[i].z = JellyStepScalar(s.position.z[i], s.velocity.z[i], s.rest.z[i], bounceSpeed, damp, dt);
    }
}

// =============================================================================================
// Jelly press on P::kLanes vertices from index i. Lane by lane this is the plain press:
//   d = pos - L;  r = sqrtf((d.x*d.x + d.y*d.y) + d.z*d.z);  f = pressure / (pow(r) + sum);
//   g = f * dt;  v.x += d.x*g + (0*te)*f;  v.y += d.y*g + (0*te)*f;  v.z += d.z*g + (1*te)*f;
// then the follow term, with two exact rewrites (only taken for a finite `follow`):
//   * F.z = (0*follow) / r. Where the test can pass, r > 0 (r = 0 makes F.x or F.y an infinity
//     or NaN, r NaN makes them NaN, and then |F| < bound fails), so F.z = 0*follow = +-0 and
//     F.z*F.z = +0, and s = (F.x*F.x + F.y*F.y) + 0 = F.x*F.x + F.y*F.y (a sum of squares is
//     never -0). So F.z's division and square are dropped, and v.z += +-0 as the formula adds.
//   * |F| < maxFollow  <=>  s < followBound (SqrtLessThreshold): no square root.
// =============================================================================================
template <class P, PowKind kPow, bool kFollow>
inline void PressLanes(const JellyPressConstants& c, P cx, P cy, P cz, P rx, P ry, P& vx, P& vy, P& vz) {
    const P dx = cx - P::Set(c.point.x);
    const P dy = cy - P::Set(c.point.y);
    const P dz = cz - P::Set(c.point.z);
    const P r = Sqrt((dx * dx + dy * dy) + dz * dz);
    const P power = PowerLanes<P, kPow>(r, c.aoe);
    const P f = P::Set(c.pressure) / (power + P::Set(c.sum));
    const P g = f * P::Set(c.dt);
    const P exy = P::Set(c.elevationXY) * f;
    vx = vx + (dx * g + exy);
    vy = vy + (dy * g + exy);
    vz = vz + (dz * g + P::Set(c.elevationZ) * f);
    if constexpr (kFollow) {
        const P follow = P::Set(c.follow);
        const P fx = ((cx - rx) * follow) / r;
        const P fy = ((cy - ry) * follow) / r;
        const P pass = Less(fx * fx + fy * fy, P::Set(c.followBound));
        vx = Select(pass, vx + fx, vx);
        vy = Select(pass, vy + fy, vy);
        vz = Select(pass, vz + P::Set(c.followZ), vz);
    }
}

template <class P, PowKind kPow, bool kFollow>
inline void JellyPressBlock(const JellyState& s, int i, const JellyPressConstants& c) {
    const P cx = P::Load(s.position.x + i), cy = P::Load(s.position.y + i), cz = P::Load(s.position.z + i);
    const P rx = kFollow ? P::Load(s.rest.x + i) : P::Zero();
    const P ry = kFollow ? P::Load(s.rest.y + i) : P::Zero();
    P vx = P::Load(s.velocity.x + i), vy = P::Load(s.velocity.y + i), vz = P::Load(s.velocity.z + i);
    PressLanes<P, kPow, kFollow>(c, cx, cy, cz, rx, ry, vx, vy, vz);
    P::Store(s.velocity.x + i, vx);
    P::Store(s.velocity.y + i, vy);
    P::Store(s.velocity.z + i, vz);
}

// The last few vertices of a loop go through the same lane code in a zero-padded block of
// their own columns; the padding lanes' results are dropped.
template <class P>
struct TailBlock {
    alignas(32) float px[P::kLanes] = {}, py[P::kLanes] = {}, pz[P::kLanes] = {};
    alignas(32) float vx[P::kLanes] = {}, vy[P::kLanes] = {}, vz[P::kLanes] = {};
    alignas(32) float rx[P::kLanes] = {}, ry[P::kLanes] = {}, rz[P::kLanes] = {};

    void LoadPosition(ColumnPointers pos, int from, int count) {
        for (int k = 0; k < count; ++k) px[k] = pos.x[from + k], py[k] = pos.y[from + k], pz[k] = pos.z[from + k];
    }
    void LoadVelocity(ColumnPointers vel, int from, int count) {
        for (int k = 0; k < count; ++k) vx[k] = vel.x[from + k], vy[k] = vel.y[from + k], vz[k] = vel.z[from + k];
    }
    void LoadRest(ConstColumnPointers rest, int from, int count) {
        for (int k = 0; k < count; ++k) rx[k] = rest.x[from + k], ry[k] = rest.y[from + k], rz[k] = rest.z[from + k];
    }
    void StoreVelocity(ColumnPointers vel, int from, int count) const {
        for (int k = 0; k < count; ++k) vel.x[from + k] = vx[k], vel.y[from + k] = vy[k], vel.z[from + k] = vz[k];
    }
    ColumnPointers position() { return {px, py, pz}; }
    ColumnPointers velocity() { return {vx, vy, vz}; }
    ConstColumnPointers rest() const { return {rx, ry, rz}; }
};

template <class P, PowKind kPow, bool kFollow>
inline void JellyPressLoop(const JellyState& s, const JellyPressConstants& c) {
    const int n = s.count;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) JellyPressBlock<P, kPow, kFollow>(s, i, c);
    if (i == n) return;
    TailBlock<P> tail;
    tail.LoadPosition(s.position, i, n - i);
    tail.LoadVelocity(s.velocity, i, n - i);
    tail.LoadRest(s.rest, i, n - i);
    const JellyState t{tail.position(), tail.velocity(), tail.rest(), P::kLanes};
    JellyPressBlock<P, kPow, kFollow>(t, 0, c);
    tail.StoreVelocity(s.velocity, i, n - i);
}

template <class P>
inline void JellyPressDispatch(const JellyState& s, const JellyPressConstants& c) {
    switch (c.pow) {
        case PowKind::One:
            return c.followOn ? JellyPressLoop<P, PowKind::One, true>(s, c)
                              : JellyPressLoop<P, PowKind::One, false>(s, c);
        case PowKind::R:
            return c.followOn ? JellyPressLoop<P, PowKind::R, true>(s, c) : JellyPressLoop<P, PowKind::R, false>(s, c);
        case PowKind::RSquared:
            return c.followOn ? JellyPressLoop<P, PowKind::RSquared, true>(s, c)
                              : JellyPressLoop<P, PowKind::RSquared, false>(s, c);
        case PowKind::Library:
            return c.followOn ? JellyPressLoop<P, PowKind::Library, true>(s, c)
                              : JellyPressLoop<P, PowKind::Library, false>(s, c);
    }
}

// =============================================================================================
// A frame of presses and the step, fused: each block of P::kLanes vertices is loaded once, takes
// every press in order with its velocity in registers, then the step, and is stored once.
// Per vertex this is the same operations in the same order as pressing press after press over
// all vertices and then stepping (a vertex's press and step read only that vertex), so the bits
// are those of JellyPressLoop for each press followed by JellyStepLoop. Every press must have
// vector constants (see JellyPressBatch). With meshOut null the step is left out.
// =============================================================================================
template <class P>
inline void PressLanesAny(const JellyPressConstants& c, P cx, P cy, P cz, P rx, P ry, P& vx, P& vy, P& vz) {
    switch (c.pow) {
        case PowKind::One:
            return c.followOn ? PressLanes<P, PowKind::One, true>(c, cx, cy, cz, rx, ry, vx, vy, vz)
                              : PressLanes<P, PowKind::One, false>(c, cx, cy, cz, rx, ry, vx, vy, vz);
        case PowKind::R:
            return c.followOn ? PressLanes<P, PowKind::R, true>(c, cx, cy, cz, rx, ry, vx, vy, vz)
                              : PressLanes<P, PowKind::R, false>(c, cx, cy, cz, rx, ry, vx, vy, vz);
        case PowKind::RSquared:
            return c.followOn ? PressLanes<P, PowKind::RSquared, true>(c, cx, cy, cz, rx, ry, vx, vy, vz)
                              : PressLanes<P, PowKind::RSquared, false>(c, cx, cy, cz, rx, ry, vx, vy, vz);
        case PowKind::Library:
            return c.followOn ? PressLanes<P, PowKind::Library, true>(c, cx, cy, cz, rx, ry, vx, vy, vz)
                              : PressLanes<P, PowKind::Library, false>(c, cx, cy, cz, rx, ry, vx, vy, vz);
    }
}

template <class P>
inline void PressesAndStepBlock(const JellyState& s, int i, const JellyPressConstants* presses, int pressCount,
                                const JellyStepConstants* step, Vector3* meshOut) {
    const P cx = P::Load(s.position.x + i), cy = P::Load(s.position.y + i), cz = P::Load(s.position.z + i);
    const P rx = P::Load(s.rest.x + i), ry = P::Load(s.rest.y + i);
    P vx = P::Load(s.velocity.x + i), vy = P::Load(s.velocity.y + i), vz = P::Load(s.velocity.z + i);
    for (int k = 0; k < pressCount; ++k) PressLanesAny<P>(presses[k], cx, cy, cz, rx, ry, vx, vy, vz);
    if (!step) {
        P::Store(s.velocity.x + i, vx);
        P::Store(s.velocity.y + i, vy);
        P::Store(s.velocity.z + i, vz);
        return;
    }
    // The step of JellyStepColumn, with the velocity the presses left.
    const P vb = P::Set(step->bounceSpeed), vdamp = P::Set(step->damp), vdt = P::Set(step->dt);
    const P rz = P::Load(s.rest.z + i);
    vx = (vx - ((cx - rx) * vb) * vdt) * vdamp;
    vy = (vy - ((cy - ry) * vb) * vdt) * vdamp;
    vz = (vz - ((cz - rz) * vb) * vdt) * vdamp;
    const P qx = cx + vx * vdt, qy = cy + vy * vdt, qz = cz + vz * vdt;
    P::Store(s.velocity.x + i, vx);
    P::Store(s.velocity.y + i, vy);
    P::Store(s.velocity.z + i, vz);
    P::Store(s.position.x + i, qx);
    P::Store(s.position.y + i, qy);
    P::Store(s.position.z + i, qz);
    P::Store3(meshOut + i, qx, qy, qz);
}

template <class P>
inline void JellyPressesAndStepLoop(const JellyState& s, const JellyPressConstants* presses, int pressCount,
                                    const JellyStepConstants* step, Vector3* meshOut) {
    const int n = s.count;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) PressesAndStepBlock<P>(s, i, presses, pressCount, step, meshOut);
    if (i == n) return;
    TailBlock<P> tail;
    tail.LoadPosition(s.position, i, n - i);
    tail.LoadVelocity(s.velocity, i, n - i);
    tail.LoadRest(s.rest, i, n - i);
    Vector3 tailOut[P::kLanes];
    const JellyState t{tail.position(), tail.velocity(), tail.rest(), P::kLanes};
    PressesAndStepBlock<P>(t, 0, presses, pressCount, step, tailOut);
    tail.StoreVelocity(s.velocity, i, n - i);
    if (!step) return;
    for (int k = 0; k < n - i; ++k) {
        s.position.x[i + k] = tail.px[k];
        s.position.y[i + k] = tail.py[k];
        s.position.z[i + k] = tail.pz[k];
        meshOut[i + k] = tailOut[k];
    }
}

// =============================================================================================
// Deformer step, per vertex and component (as the jelly step):
//   v = v - ((p - original) * springForce) * dt;  v = v * damp;  p = p + v * (dt / uniformScale).
// =============================================================================================
template <class P>
inline P DeformerStepColumn(float* pos, float* vel, const float* original, P vk, P vdamp, P vdt, P vstep) {
    const P p = P::Load(pos);
    P v = P::Load(vel);
    v = v - ((p - P::Load(original)) * vk) * vdt;
    v = v * vdamp;
    P::Store(vel, v);
    const P q = p + v * vstep;
    P::Store(pos, q);
    return q;
}

inline float DeformerStepScalar(float& pos, float& vel, float original, float springForce, float damp, float dt,
                                float dtOverScale) {
    float v = vel;
    v = v - ((pos - original) * springForce) * dt;
    v = v * damp;
    vel = v;
    pos = pos + v * dtOverScale;
    return pos;
}

template <class P>
inline void DeformerStepLoop(const DeformerState& s, float springForce, float damp, float dt, float dtOverScale,
                             Vector3* meshOut) {
    const P vk = P::Set(springForce), vdamp = P::Set(damp), vdt = P::Set(dt), vstep = P::Set(dtOverScale);
    const int n = s.count;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) {
        const P px =
            DeformerStepColumn<P>(s.displaced.x + i, s.velocity.x + i, s.original.x + i, vk, vdamp, vdt, vstep);
        const P py =
            DeformerStepColumn<P>(s.displaced.y + i, s.velocity.y + i, s.original.y + i, vk, vdamp, vdt, vstep);
        const P pz =
            DeformerStepColumn<P>(s.displaced.z + i, s.velocity.z + i, s.original.z + i, vk, vdamp, vdt, vstep);
        if (meshOut) P::Store3(meshOut + i, px, py, pz);
    }
    for (; i < n; ++i) {
        const float x =
            DeformerStepScalar(s.displaced.x[i], s.velocity.x[i], s.original.x[i], springForce, damp, dt, dtOverScale);
        const float y =
            DeformerStepScalar(s.displaced.y[i], s.velocity.y[i], s.original.y[i], springForce, damp, dt, dtOverScale);
        const float z =
            DeformerStepScalar(s.displaced.z[i], s.velocity.z[i], s.original.z[i], springForce, damp, dt, dtOverScale);
        if (meshOut) meshOut[i] = {x, y, z};
    }
}

// =============================================================================================
// Deformer press on P::kLanes vertices from index i, lane by lane the plain formula:
//   q = (p - L) * s;  qq = (q.x*q.x + q.y*q.y) + q.z*q.z;  f = dt * (force / (qq + 1));
//   m = sqrtf(qq) (the same sum as |q|);  u = m > 1e-5 ? q / m : (0, 0, 0);  v += u * f.
// =============================================================================================
template <class P>
inline void DeformerPressBlock(const DeformerState& st, int i, const DeformerPressConstants& c) {
    const P s = P::Set(c.uniformScale);
    const P px = P::Load(st.displaced.x + i), py = P::Load(st.displaced.y + i), pz = P::Load(st.displaced.z + i);
    const P qx = (px - P::Set(c.point.x)) * s;
    const P qy = (py - P::Set(c.point.y)) * s;
    const P qz = (pz - P::Set(c.point.z)) * s;
    const P qq = (qx * qx + qy * qy) + qz * qz;
    const P f = P::Set(c.dt) * (P::Set(c.force) / (qq + P::Set(1.0f)));
    const P m = Sqrt(qq);
    const P far = Greater(m, P::Set(1e-5f));
    const P zero = P::Zero();
    P::Store(st.velocity.x + i, P::Load(st.velocity.x + i) + Select(far, qx / m, zero) * f);
    P::Store(st.velocity.y + i, P::Load(st.velocity.y + i) + Select(far, qy / m, zero) * f);
    P::Store(st.velocity.z + i, P::Load(st.velocity.z + i) + Select(far, qz / m, zero) * f);
}

template <class P>
inline void DeformerPressLoop(const DeformerState& s, const DeformerPressConstants& c) {
    const int n = s.count;
    int i = 0;
    for (; i + P::kLanes <= n; i += P::kLanes) DeformerPressBlock<P>(s, i, c);
    if (i == n) return;
    TailBlock<P> tail;
    tail.LoadPosition(s.displaced, i, n - i);
    tail.LoadVelocity(s.velocity, i, n - i);
    const DeformerState t{tail.position(), tail.velocity(), tail.rest(), P::kLanes};
    DeformerPressBlock<P>(t, 0, c);
    tail.StoreVelocity(s.velocity, i, n - i);
}

}  // namespace squish::kernels::SQUISH_KERNEL_TARGET
