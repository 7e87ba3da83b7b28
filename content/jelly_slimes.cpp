/*
 * Turns a fixed table of slime designs into finished slime records with a look, an icon, two
 * sounds and press values. MakeJellySlimes fills the records from that table and from Assets(),
 * which on its first call builds a material, an icon and both clips for each design and keeps them
 * for the rest of the run. Sounds are computed straight away from a seeded random source and a few
 * shared pieces (squelch, bubble), while the icon's pixels wait until they are asked for and then
 * come from RenderSlimePortrait, a small software shader. Records from separate calls share the
 * same materials, icons and clips.
 */
#include "content/jelly_slimes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/pixels.h"
#include "content/scene_kit.h"
#include "content/synth.h"

namespace squish {

namespace {

using synth::FadeOut;
using synth::FilterCircular;
using synth::Finish;
using synth::Frames;
using synth::kPi;
using synth::kRate;
using synth::Pass;
using synth::RaisedCosine;
using synth::RemoveMean;
using synth::Rng;
using synth::Svf;
using synth::Take;

// =============================================================================================
// Sound pieces
// =============================================================================================

// Noise through a resonant band-pass gliding from `fromHz` to `toHz` (easing out), with a little
// low body; `attack` s up, then an exponential decay of `decay` s.
std::vector<double> Squelch(Rng& rng, double seconds, double fromHz, double toHz, double q, double attack,
                            double decay) {
    // The filter is retuned once per 16 frames, not per sample. Frame 0 is one of them, so the
    // band-pass is set before its first sample.
    constexpr int kControlFrames = 16;
    const int n = Frames(seconds);
    std::vector<double> out(static_cast<size_t>(n));
    Svf band;
    const int attackFrames = Frames(attack);
    // Per-sample factor: after `decay` seconds the level is down to 1/e, about 37%.
    const double fall = std::exp(-1.0 / (decay * kRate));
    double env = 1.0;
    for (int i = 0; i < n; ++i) {
        if (i % kControlFrames == 0) {
            const double t = static_cast<double>(i) / kRate;
            // The glide covers about 94% of the way by the end (1 - exp(-1 / 0.35)), most of it
            // early. The pow below moves by equal ratios, so halfway from 420 to 180 Hz is about
            // 275 Hz, not 300. Both frequencies must be above zero.
            const double glide = 1.0 - std::exp(-t / (seconds * 0.35));
            band.Set(fromHz * std::pow(toHz / fromHz, glide), q);
        }
        const Svf::Out o = band.Process(rng.Noise());
        // The decay waits for the attack to finish, so the two do not overlap and the peak does
        // not depend on the attack's length.
        if (i >= attackFrames) env *= fall;
        out[static_cast<size_t>(i)] = (o.band + 0.35 * o.low) * RaisedCosine(i, attackFrames) * env;
    }
    // With a decay of 0.4 of the length the sound still has about 8% of its level here, which
    // would click if it were simply cut off.
    FadeOut(out, Frames(0.012));
    return out;
}

// A closing bubble: a sine rising from `hz` to `hz` * `rise`, decaying with `decay` s.
std::vector<double> Bubble(double hz, double rise, double decay) {
    // Seven decay times bring the level to about 0.1%, so little is lost where the buffer ends.
    const int n = Frames(decay * 7.0);
    std::vector<double> out(static_cast<size_t>(n));
    const int attackFrames = Frames(0.0015);
    const double fall = std::exp(-1.0 / (decay * kRate));
    // The pitch settles a little faster than the sound fades: after one `decay` about 71% of the
    // rise is done, while the level is still 37%.
    const double settle = std::exp(-1.0 / (decay * 0.8 * kRate));
    double env = 1.0, towardRise = 1.0, phase = 0.0;
    for (int i = 0; i < n; ++i) {
        // The phase is summed step by step, because sin(2 * pi * f * t) with a changing f would
        // bend the pitch wrongly. As `towardRise` falls from 1 to 0, a 400 Hz bubble with a rise
        // of 1.5 climbs from 400 towards 600 Hz.
        phase += 2.0 * kPi * hz * (1.0 + (rise - 1.0) * (1.0 - towardRise)) / kRate;
        out[static_cast<size_t>(i)] = std::sin(phase) * RaisedCosine(i, attackFrames) * env;
        env *= fall;
        towardRise *= settle;
    }
    FadeOut(out, Frames(decay));
    return out;
}

// Mixes `event` into a loop, carrying what runs past the end round to the beginning, so a sound
// may lie across the seam. With 1000 frames, a 30-frame event at 990 fills 990 to 999 and then 0
// to 19. `start` must not be negative and `x` must not be empty.
void AddWrapped(std::vector<double>& x, int start, const std::vector<double>& event, double gain) {
    const int n = static_cast<int>(x.size());
    for (size_t i = 0; i < event.size(); ++i)
        x[static_cast<size_t>((start + static_cast<int>(i)) % n)] += event[i] * gain;
}

// Mixes `event` into a one-shot sound; unlike AddWrapped it drops whatever runs past the end.
// `start` must not be negative.
void AddAt(std::vector<double>& x, int start, const std::vector<double>& event, double gain) {
    for (size_t i = 0; i < event.size() && static_cast<size_t>(start) + i < x.size(); ++i)
        x[static_cast<size_t>(start) + i] += event[i] * gain;
}

// =============================================================================================
// The portrait
// =============================================================================================

float ToLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }
// The inverse of ToLinear. The clamp keeps pow away from negative bases, which would give NaN, and
// cuts light brighter than 1.
float ToSrgb(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 1.0f / 2.2f); }

// Lighting is summed in linear light, so colours pass through here first. Alpha is dropped.
Vector3 Linear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// Channel by channel, as when coloured light falls on a coloured surface.
Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// What `cube` shows along `d`, in linear light, its brightest texels lifted into highlights.
Vector3 SampleCube(const Cubemap& cube, Vector3 d) {
    // Texel colours end at 1, so a lamp would reflect no brighter than white paper. A peak channel
    // up to 0.86 (linear) is left as it is, and from there the gain climbs to 7 at 1. All three
    // channels get the same gain, which keeps the hue.
    const Color c = cube.Sample(d);
    Vector3 env = Linear(c);
    const float peak = std::max(env.x, std::max(env.y, env.z));
    return env * (1.0f + 6.0f * pixels::Smooth(0.86f, 1.0f, peak));
}

// Lets the portrait draw materials that lack one of the slime shader's properties.
float FloatOr(const Material& m, const char* property, float fallback) {
    return m.HasProperty(property) ? m.GetFloat(property) : fallback;
}

// =============================================================================================
// The slimes
// =============================================================================================

struct JellySlimeDesign {
    // Used for the record and the material, and with " Icon" added for the picture and its sprite.
    const char* name;
    int body;    // predefined body look (content/textures.h)
    int studio;  // predefined reflection studio (content/cubemaps.h)
    Vector2 tiling;
    Color tint;
    // kDesigns fills this struct by position, so two neighbouring floats swapped here or there
    // still compile and quietly change the look or the feel.
    float shininess, reflectivity, rim, subsurface;
    // feel: springs, then the six press values
    float bounceSpeed, stiffness;
    // By pressure / sum, Bubblegum peaks at 0.12 / 0.01 = 12 and the softer Mint Cloud at 0.10 /
    // 0.018, about 5.6. `follow` and `maxFollow` are zero except in Ocean Drift, the one that
    // drags along.
    float pressure, targetElevation, follow, maxFollow, aoe, sum;
    // Recipes for the two synthesizers below, not sounds; an empty SquishVoice{} or ReleaseVoice{}
    // takes the defaults of its struct.
    SquishVoice squish;
    ReleaseVoice release;
};

// Feel: bounceSpeed is the spring (how fast the dent springs back and how quick the wobble),
// stiffness the damping (low: long wobble; high: settles at once). The press peaks at
// pressure / sum under the finger; a larger sum makes it broader and softer, targetElevation
// pushes the surface in along +z (the dent's depth). aoe stays 1 or 2: the press's vector loops
// have exact shortcuts for those two.
const JellySlimeDesign kDesigns[kJellySlimeCount] = {
    {"Bubblegum",
     0,
     0,
     {2.0f, 2.0f},
     Color::White(),
     220.0f,
     0.6f,
     0.35f,
     0.55f,  //
     28.0f,
     3.2f,
     0.12f,
     0.012f,
     0.0f,
     0.0f,
     2.0f,
     0.01f,
     SquishVoice{},
     ReleaseVoice{}},
    {"Mint Cloud",
     1,
     1,
     {1.5f, 1.5f},
     {0.96f, 1.0f, 0.98f, 1.0f},
     45.0f,
     0.18f,
     0.55f,
     0.75f,  // fluffy, matte
     14.0f,
     2.4f,
     0.10f,
     0.009f,
     0.0f,
     0.0f,
     2.0f,
     0.018f,
     SquishVoice{21, 1.6, 260.0, 1.1, 9, 140.0, 260.0, 2.2, 2.2, 0.3, 3, 300.0, 520.0, 0.18},
     ReleaseVoice{22, 420.0, 180.0, 0.3, 2.2, 380.0, 1.3, 0.3}},
    {"Lemon Glass",
     2,
     2,
     {2.0f, 2.0f},
     Color::White(),
     520.0f,
     0.95f,
     0.3f,
     0.35f,  // clear, firm, quick
     62.0f,
     5.5f,
     0.09f,
     0.008f,
     0.0f,
     0.0f,
     2.0f,
     0.008f,
     SquishVoice{31, 1.2, 900.0, 0.55, 16, 520.0, 900.0, 2.8, 7.0, 0.12, 14, 1100.0, 2200.0, 0.45},
     ReleaseVoice{32, 700.0, 1900.0, 0.14, 6.0, 1500.0, 1.9, 0.8}},
    {"Lavender Marble",
     3,
     3,
     {1.2f, 1.2f},
     Color::White(),
     300.0f,
     0.7f,
     0.3f,
     0.6f,  // thick, heavy
     20.0f,
     6.5f,
     0.16f,
     0.018f,
     0.0f,
     0.0f,
     2.0f,
     0.012f,
     SquishVoice{41, 1.8, 240.0, 1.0, 8, 120.0, 220.0, 2.0, 3.0, 0.34, 4, 260.0, 420.0, 0.3},
     ReleaseVoice{42, 160.0, 420.0, 0.32, 3.0, 300.0, 1.4, 0.7}},
    {"Peach Bounce",
     4,
     4,
     {2.0f, 2.0f},
     Color::White(),
     260.0f,
     0.55f,
     0.4f,
     0.6f,  // bouncy, long wobble
     36.0f,
     1.1f,
     0.11f,
     0.011f,
     0.0f,
     0.0f,
     2.0f,
     0.01f,
     SquishVoice{51, 1.4, 520.0, 0.7, 11, 300.0, 520.0, 3.4, 5.0, 0.18, 16, 600.0, 1300.0, 0.6},
     ReleaseVoice{52, 300.0, 1200.0, 0.18, 4.5, 900.0, 2.2, 0.9}},
    {"Ocean Drift",
     5,
     5,
     {1.0f, 2.0f},
     Color::White(),
     380.0f,
     0.85f,
     0.4f,
     0.5f,  // stretchy: drags along
     24.0f,
     2.6f,
     0.10f,
     0.010f,
     0.35f,
     0.04f,
     2.0f,
     0.012f,
     SquishVoice{61, 1.7, 380.0, 1.0, 10, 200.0, 360.0, 2.6, 3.0, 0.28, 10, 420.0, 900.0, 0.4},
     ReleaseVoice{62, 260.0, 760.0, 0.26, 3.0, 560.0, 1.5, 0.5}},
    {"Berry Crunch",
     6,
     6,
     {2.5f, 2.5f},
     {1.0f, 0.96f, 0.97f, 1.0f},
     160.0f,
     0.45f,
     0.3f,
     0.45f,  // crunchy
     46.0f,
     4.2f,
     0.13f,
     0.010f,
     0.0f,
     0.0f,
     1.0f,
     0.02f,
     SquishVoice{71, 1.3, 1400.0, 0.5, 24, 700.0, 1500.0, 1.6, 9.0, 0.07, 22, 1500.0, 3000.0, 0.3},
     ReleaseVoice{72, 1100.0, 2400.0, 0.1, 8.0, 2000.0, 1.4, 0.7}},
    {"Galaxy",
     7,
     7,
     {1.5f, 1.5f},
     Color::White(),
     700.0f,
     1.0f,
     0.55f,
     0.4f,  // dark, mirror-glossy
     32.0f,
     3.6f,
     0.12f,
     0.013f,
     0.0f,
     0.0f,
     2.0f,
     0.01f,
     SquishVoice{81, 1.6, 300.0, 0.9, 12, 180.0, 340.0, 3.8, 6.0, 0.24, 9, 260.0, 700.0, 0.5},
     ReleaseVoice{82, 200.0, 1000.0, 0.3, 5.0, 420.0, 2.6, 0.8}},
};

constexpr int kPortraitSize = 128;  // px, the list's icons

// What is built from one design. The records hold the same pointers, so a change to a material
// here shows in each record that uses it.
struct JellySlimeAssets {
    std::shared_ptr<Material> material;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<AudioClip> loop, release;
};

// Built on the first call and kept in a function-local static, which C++ initializes once even if
// several threads arrive together. Entry i belongs to kDesigns[i].
const std::array<JellySlimeAssets, kJellySlimeCount>& Assets() {
    static const std::array<JellySlimeAssets, kJellySlimeCount> made = [] {
        ContentAssets& assets = ContentAssets::Get();
        std::array<JellySlimeAssets, kJellySlimeCount> out;
        for (int i = 0; i < kJellySlimeCount; ++i) {
            const JellySlimeDesign& d = kDesigns[i];
            SlimeLook look;
            look.body = assets.BodyTexture(d.body);
            look.tiling = d.tiling;
            look.tint = d.tint;
            look.environment = assets.Studio(d.studio);
            look.shininess = d.shininess;
            look.reflectivity = d.reflectivity;
            look.rim = d.rim;
            look.subsurface = d.subsurface;
            JellySlimeAssets& a = out[static_cast<size_t>(i)];
            a.material = MakeSlimeMaterial(look);
            a.material->name = d.name;
            // Drawn when the list first shows it: a copy of the material, so the picture is the
            // one of the slime as made here.
            auto pictured = std::make_shared<Material>(*a.material);
            // The callback holds its own reference to the copied material, so it can run long
            // after this loop has ended.
            auto picture = pixels::MakeDeferredTexture(
                kPortraitSize, kPortraitSize,
                [pictured] {
                    // The pixels returned must fill the size declared above, so both use
                    // kPortraitSize.
                    const auto portrait = RenderSlimePortrait(*pictured, kPortraitSize);
                    return std::vector<Color32>(portrait->pixels32().begin(), portrait->pixels32().end());
                },
                "Slime Portrait", TextureWrapMode::Clamp);
            picture->name = std::string(d.name) + " Icon";
            a.icon = Sprite::Create(
                picture, Rect{0.0f, 0.0f, static_cast<float>(picture->width()), static_cast<float>(picture->height())});
            a.icon->name = picture->name;
            // Unlike the picture, both clips are synthesized here, so the first call to Assets()
            // bears the cost of all the sounds.
            a.loop = MakeJellySquishLoop(d.squish);
            a.release = MakeJellyReleaseSound(d.release);
        }
        return out;
    }();
    return made;
}

}  // namespace

// =============================================================================================
// Sounds
// =============================================================================================

std::shared_ptr<AudioClip> MakeJellySquishLoop(const SquishVoice& voice) {
    // The quarter-second floor also keeps `n` above zero, which the divisions and the % n below
    // rely on.
    const int n = std::max(Frames(voice.seconds), Frames(0.25));
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    // The seed fixes the whole sound. All random parts draw from this one sequence, so adding,
    // removing or reordering a draw changes everything after it.
    Rng rng(voice.seed);

    // The bed: dark noise swelling with whole cycles per loop, so it loops as it is.
    std::vector<double> bed(static_cast<size_t>(n));
    for (double& v : bed) v = rng.Noise();
    // The filtering runs round the buffer, so the last sample leads into the first. The second
    // pass, at 2.1 times the cutoff, takes off more of the top.
    FilterCircular(bed, Pass::Low, voice.bedCutoff, 0.9);
    FilterCircular(bed, Pass::Low, voice.bedCutoff * 2.1);
    const double p0 = rng.Range(0.0, 2.0 * kPi), p1 = rng.Range(0.0, 2.0 * kPi);
    for (int i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        // Two and three whole cycles per loop give the same value at both ends. The sum stays
        // within -1..1, so the bed's level moves between 0.2 and 1 times `bedLevel` and does not
        // drop out.
        const double swell = 0.6 * std::sin(2.0 * kPi * 2.0 * u + p0) + 0.4 * std::sin(2.0 * kPi * 3.0 * u + p1);
        x[static_cast<size_t>(i)] += bed[static_cast<size_t>(i)] * voice.bedLevel * (0.6 + 0.4 * swell);
    }

    // Squelches and bubbles round the loop, jittered so the cycle does not tick.
    const double spacing = static_cast<double>(n) / std::max(voice.squelches, 1);
    for (int k = 0; k < voice.squelches; ++k) {
        const double jitter = rng.Range(-0.3, 0.3);
        // Adding `n` keeps the value positive before the %, since the first squelch may be
        // jittered to before the loop's start. With n = 48000 and a spacing of 4000, k = 0 and a
        // jitter of -0.3 give -1200, which becomes 46800. Jitter of at most 0.3 either way leaves
        // neighbouring starts at least 0.4 of a spacing apart.
        const int start = static_cast<int>(std::lround(spacing * (k + jitter) + n)) % n;
        const double from = rng.Range(voice.squelchLow, voice.squelchHigh);
        const double length = voice.squelchLength * rng.Range(0.7, 1.3);
        const double gain = rng.Range(0.5, 1.0);
        AddWrapped(x, start, Squelch(rng, length, from, from * voice.glide, voice.q, 0.012, length * 0.4), gain);
    }
    // Bubbles fall anywhere, with no even spacing. Their decay of 8 to 20 ms makes each last 56 to
    // 140 ms.
    for (int k = 0; k < voice.bubbles; ++k) {
        const int start = static_cast<int>(rng.Range(0.0, static_cast<double>(n)));
        const double hz = rng.Range(voice.bubbleLow, voice.bubbleHigh);
        const double decay = rng.Range(0.008, 0.02);
        const double gain = voice.bubbleLevel * rng.Range(0.5, 1.0);
        AddWrapped(x, start, Bubble(hz, rng.Range(1.2, 1.8), decay), gain);
    }
    // Taking off one constant is harmless in a loop, as both sides of the seam move together. The
    // release sound needs another way.
    RemoveMean(x);
    return Finish("Squish Loop " + std::to_string(voice.seed), x);
}

// A slurp from the first frame, with a pop laid over it at 55% of the slurp's length.
std::shared_ptr<AudioClip> MakeJellyReleaseSound(const ReleaseVoice& voice) {
    // The extra 0.2 s holds the pop, which lasts 0.126 s (seven decays of 0.018 s). For a 0.3 s
    // slurp it runs from 0.165 to 0.291 s in a clip of 0.5 s.
    const int n = Frames(std::max(voice.slurpLength, 0.05) + 0.2);
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    Rng rng(voice.seed);
    AddAt(x, 0,
          Squelch(rng, voice.slurpLength, voice.slurpFrom, voice.slurpTo, voice.q, 0.006, voice.slurpLength * 0.3),
          1.0);
    AddAt(x, Frames(voice.slurpLength * 0.55), Bubble(voice.popHz, voice.popRise, 0.018), voice.popLevel);
    // The ends stay at zero: the window that takes the mean out is smooth and zero at both ends.
    double sum = 0.0, windowSum = 0.0;
    // A raised-cosine window: 0 at the first and last sample, 1 in the middle.
    std::vector<double> w(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        w[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(x.size() - 1));
        sum += x[i];
        windowSum += w[i];
    }
    // Scaling the window by sum / windowSum makes the amount removed add up to exactly `sum`. A
    // plain constant would lift the silent ends off zero and click at the start and stop.
    for (size_t i = 0; i < x.size(); ++i) x[i] -= sum / windowSum * w[i];
    FadeOut(x, Frames(0.02));
    return Finish("Release " + std::to_string(voice.seed), x);
}

// =============================================================================================
// Portrait
// =============================================================================================

std::shared_ptr<Texture2D> RenderSlimePortrait(const Material& material, int size) {
    // A squashed dome sitting on the picture's lower part, seen from the front; lights as in
    // the jelly scene (a warm key from the upper left, a soft fill from the right).
    constexpr float kRadiusX = 0.80f, kRadiusY = 0.62f, kRadiusZ = 0.70f;  // of the half-picture
    // With kRadiusY this puts the dome between -0.74 and 0.50, leaving room below for its shadow.
    constexpr float kCentreY = -0.12f;
    // Light directions point from the surface towards the light, with +z towards the viewer.
    const Vector3 key = Vector3{-0.45f, 0.62f, 0.65f}.Normalized();
    const Vector3 fill = Vector3{0.7f, 0.15f, 0.5f}.Normalized();
    const Vector3 keyColor{1.05f, 1.0f, 0.96f}, fillColor{0.32f, 0.32f, 0.36f};
    const Vector3 sky{0.42f, 0.42f, 0.46f}, ground{0.2f, 0.16f, 0.18f};
    // One view direction for every pixel: the picture has no perspective.
    const Vector3 view{0.0f, 0.0f, 1.0f};

    const Texture2D* body = material.mainTexture.get();
    const std::shared_ptr<Texture> cubeTexture = material.HasProperty("_Cube") ? material.GetTexture("_Cube") : nullptr;
    // Null if there is no texture or it is not a cubemap; reflections then use a plain sky colour.
    // `cubeTexture` must stay in scope, as it keeps the cubemap alive for this raw pointer.
    const auto* cube = dynamic_cast<const Cubemap*>(cubeTexture.get());
    const Vector3 tint = Linear(material.color);
    const Vector3 specColor =
        material.HasProperty("_SpecColor") ? Linear(material.GetColor("_SpecColor")) : Vector3{1.0f, 1.0f, 1.0f};
    // The four fallbacks equal Bubblegum's values in kDesigns.
    const float shininess = FloatOr(material, "_Shininess", 220.0f);
    const float reflectivity = FloatOr(material, "_Reflectivity", 0.6f);
    const float rimStrength = FloatOr(material, "_Rim", 0.35f);
    const float subsurface = FloatOr(material, "_Subsurface", 0.55f);
    const Vector2 tiling = material.mainTextureScale;

    // The sources' pixels are made here, before the rows run on the pool's threads.
    if (body) (void)body->pixels32();
    if (cube) (void)cube->facePixels(CubemapFace::PositiveX);
    std::vector<Color32> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float pixel = 2.0f / static_cast<float>(size);
    // Each row writes only its own pixels in `out` and only reads the rest, so the rows need no
    // lock. Keep it so when adding to this body.
    pixels::ForRows(size, [&](int py) {
        for (int px = 0; px < size; ++px) {
            // Picture coordinates in -1..1, y up (rows run from the bottom).
            const float x = (static_cast<float>(px) + 0.5f) * pixel - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) * pixel - 1.0f;
            // In units of the dome's radii the outline is the circle e = 1.
            const float ex = x / kRadiusX, ey = (y - kCentreY) / kRadiusY;
            const float e = ex * ex + ey * ey;
            // The contact shadow: a soft ellipse under the dome.
            const float sx = x / (kRadiusX * 1.05f), sy = (y - (kCentreY - kRadiusY * 0.92f)) / (kRadiusY * 0.22f);
            const float shadow = 0.32f * (1.0f - pixels::Smooth(0.2f, 1.0f, sx * sx + sy * sy));
            const float edge = std::sqrt(e);
            // The edge softens over 1.6 pixel steps in radius units: at size 128 from about 0.981
            // to 1.006, which is roughly one pixel on screen.
            const float coverage = 1.0f - pixels::Smooth(1.0f - pixel * 1.2f, 1.0f + pixel * 0.4f, edge);
            Color32& dst = out[static_cast<size_t>(py * size + px)];
            if (coverage <= 0.0f) {
                // Beyond the dome only the shadow remains: a dark plum whose alpha, at most 0.32,
                // carries its strength.
                dst = {40, 20, 40, pixels::Byte(shadow)};
                continue;
            }
            // The soft edge reaches slightly past e = 1, where the root of a negative number would
            // give NaN.
            const float ez = std::sqrt(std::max(0.0f, 1.0f - std::min(e, 1.0f)));
            // An ellipsoid's normal needs each unit-sphere coordinate divided by its radius;
            // without that the flattened dome would be lit like a ball.
            const Vector3 n = Vector3{ex / kRadiusX, ey / kRadiusY, ez / kRadiusZ}.Normalized();
            // The body texture wraps round the dome as on the slime's sphere-like mesh.
            Vector3 albedo = tint;
            if (body) {
                // `ez` is not negative, so the angle spans a quarter turn to each side and the
                // front shows half the texture's way round: 0.25 to 0.75 before tiling. With a
                // tiling of 2 that is 0.5 to 1.5, and the floor below wraps 1.3 to 0.3.
                float u = (std::atan2(ex, ez) / (2.0f * static_cast<float>(kPi)) + 0.5f) * tiling.x;
                float v = (std::asin(std::clamp(ey, -1.0f, 1.0f)) / static_cast<float>(kPi) + 0.5f) * tiling.y;
                u -= std::floor(u);
                v -= std::floor(v);
                albedo = Mul(albedo, Linear(body->GetPixelBilinear(u, v)));
            }
            const float ndv = std::clamp(Dot(n, view), 0.0f, 1.0f);
            // Blends each channel from a towards 1.6 * a * a, which deepens the colour as if light
            // had passed through the jelly. At a subsurface of 0.55, 0.5 drops to 0.445 while 0.9
            // rises to about 1.12; 0.625 stays put.
            const Vector3 deep{albedo.x * (1.0f + (albedo.x * 1.6f - 1.0f) * subsurface),
                               albedo.y * (1.0f + (albedo.y * 1.6f - 1.0f) * subsurface),
                               albedo.z * (1.0f + (albedo.z * 1.6f - 1.0f) * subsurface)};
            // 0 for a surface facing down and 1 for one facing up, to blend ground light into sky
            // light.
            const float up = n.y * 0.5f + 0.5f;
            Vector3 ambient = ground + (sky - ground) * up;
            Vector3 colour = Mul(deep, ambient);
            Vector3 specular{};
            const Vector3 lights[2] = {key, fill};
            const Vector3 lightColors[2] = {keyColor, fillColor};
            for (int i = 0; i < 2; ++i) {
                const float ndl = Dot(n, lights[i]);
                // Light wraps past the shadow line: a surface edge-on to the light (ndl = 0) still
                // gets 0.4 / 1.4, about 0.29, and darkness comes only at -0.4.
                const float wrapped = std::clamp((ndl + 0.4f) / 1.4f, 0.0f, 1.0f);
                const float lit = std::clamp(ndl * 1.5f, 0.0f, 1.0f);
                // Where light strikes directly the plain albedo shows; towards the shadow side the
                // deeper colour takes over.
                colour = colour + Mul(deep + (albedo - deep) * lit, lightColors[i]) * wrapped;
                const Vector3 h = (lights[i] + view).Normalized();
                const float ndh = std::max(Dot(n, h), 0.0f);
                // The factor makes tighter highlights brighter: about 4.56 at a shininess of 220,
                // but 1.06 at 45. The sheen below uses 6% of the exponent for a wide, faint glow.
                const float glint = std::pow(ndh, shininess) * (shininess + 8.0f) / 50.0f;
                const float sheen = std::pow(ndh, shininess * 0.06f) * 0.08f;
                // Fades highlights out where the surface turns from the light, as the half vector
                // alone could still give one there.
                specular = specular + lightColors[i] * ((glint + sheen) * pixels::Smooth(-0.05f, 0.15f, ndl));
            }
            // Schlick's approximation: 4% reflection seen head-on, rising to 100% at a grazing
            // angle.
            const float fresnel = 0.04f + 0.96f * std::pow(1.0f - ndv, 5.0f);
            const Vector3 r = n * (2.0f * Dot(n, view)) - view;
            const Vector3 env = cube ? SampleCube(*cube, r) : sky * 1.6f;
            // At a reflectivity of 0.6 the dome's middle reflects about 6% of the surroundings and
            // its outline 60%.
            const Vector3 reflection = env * ((0.07f + (1.0f - 0.07f) * fresnel) * reflectivity);
            const Vector3 rim = (sky * 1.5f + albedo) * (std::pow(1.0f - ndv, 3.0f) * rimStrength);
            // The body colour gives way as reflection grows, so the outline does not add up to
            // plain white. At full reflectivity 40% of it is left at the very edge.
            Vector3 c = colour * (1.0f - fresnel * reflectivity * 0.6f) + Mul(specular, specColor) + reflection + rim;
            // Values up to 0.6 pass unchanged and brighter ones are pressed down: 1 becomes about
            // 0.78. Clipping in ToSrgb then starts only near 1.93, so highlights keep some
            // shading.
            const auto shoulder = [](float v) { return v / (1.0f + std::max(v - 0.6f, 0.0f) * 0.7f); };
            // The dome laid over its shadow: a coverage of 0.5 and a shadow of 0.2 give 0.6.
            const float alpha = coverage + shadow * (1.0f - coverage);
            dst = pixels::To32({ToSrgb(shoulder(c.x)), ToSrgb(shoulder(c.y)), ToSrgb(shoulder(c.z)), alpha});
        }
    });
    return pixels::MakeTexture(size, size, out, "Slime Portrait", TextureWrapMode::Clamp);
}

// =============================================================================================
// Records
// =============================================================================================

std::vector<Slime> MakeJellySlimes() {
    const auto& assets = Assets();
    std::vector<Slime> slimes;
    slimes.reserve(kJellySlimeCount);
    for (int i = 0; i < kJellySlimeCount; ++i) {
        const JellySlimeDesign& d = kDesigns[i];
        // The table and the assets are matched by index alone.
        const JellySlimeAssets& a = assets[static_cast<size_t>(i)];
        Slime s;
        s.name = d.name;
        s.icon = a.icon;
        // The pointer is copied, not the material, so records from an earlier call see the same
        // one.
        s.material = a.material;
        s.bounceSpeed = d.bounceSpeed;
        s.stiffness = d.stiffness;
        s.pressure = d.pressure;
        s.targetElevation = d.targetElevation;
        s.follow = d.follow;
        s.maxFollow = d.maxFollow;
        s.aoe = d.aoe;
        s.sum = d.sum;
        s.loop = a.loop;
        s.release = a.release;
        slimes.push_back(std::move(s));
    }
    return slimes;
}

}  // namespace squish
