// Procedural textures and environments: they tile without a visible edge, repeat exactly, and
// cubemap texels face the directions the renderer reads them from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/cubemaps.h"
#include "content/font.h"
#include "content/slime_skins.h"
#include "content/textures.h"

namespace squish {
namespace {

// Takes the largest of the four channel differences, so a seam in a single channel is not averaged
// away by the others.
float ChannelDifference(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

// The mean colour step across the wrap-around edges against the mean step between neighbours
// inside: a texture that tiles shows no seam, so the two are alike.
void ExpectTiles(const Texture2D& tex) {
    const int w = tex.width(), h = tex.height();
    double inside = 0.0, across = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 1; x < w; ++x) inside += ChannelDifference(tex.GetPixel(x - 1, y), tex.GetPixel(x, y));
        across += ChannelDifference(tex.GetPixel(w - 1, y), tex.GetPixel(0, y));
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 1; y < h; ++y) inside += ChannelDifference(tex.GetPixel(x, y - 1), tex.GetPixel(x, y));
        across += ChannelDifference(tex.GetPixel(x, h - 1), tex.GetPixel(x, 0));
    }
    // A 64 by 64 texture has 63 * 64 * 2 = 8064 inside pairs and 128 pairs across the edges.
    inside /= static_cast<double>((w - 1) * h + (h - 1) * w);
    across /= static_cast<double>(w + h);
    // The extra 1 / 255, one 8-bit step, keeps a nearly flat texture from failing on rounding when
    // the inside mean is close to 0.
    EXPECT_LE(across, inside * 2.0 + 1.0 / 255.0) << tex.name;
}

TEST(SlimeTextures, BodyPatternsTileAndRepeat) {
    for (int pattern = 0; pattern < 4; ++pattern) {
        BodyStyle style = PredefinedBodyStyle(pattern);
        // The pattern is set by hand, so the four are covered whatever pattern the predefined look
        // has.
        style.pattern = static_cast<BodyPattern>(pattern);
        auto a = MakeBodyTexture(style, 64);
        auto b = MakeBodyTexture(style, 64);
        SCOPED_TRACE(pattern);
        EXPECT_EQ(a->GetPixels(), b->GetPixels());
        ExpectTiles(*a);
        for (const Color& c : a->GetPixels()) ASSERT_EQ(c.a, 1.0f) << "bodies are opaque";
    }
}

TEST(SlimeTextures, DecorationsAreMostlyClearAndTile) {
    for (DecorationPattern p : {DecorationPattern::Sprinkles, DecorationPattern::Glitter, DecorationPattern::Dots}) {
        auto tex = MakeDecorationTexture(p, 5u, 128);
        SCOPED_TRACE(static_cast<int>(p));
        ExpectTiles(*tex);
        int clear = 0, solid = 0;
        for (const Color& c : tex->GetPixels()) {
            // Clear means exactly 0 and solid means above 0.9; half-transparent pixels between
            // them count as neither.
            clear += c.a == 0.0f;
            solid += c.a > 0.9f;
        }
        const int n = tex->width() * tex->height();
        EXPECT_GT(clear, n / 2) << "a decoration lets the body show";
        EXPECT_GT(solid, 0) << "and has something on it";
    }
}

TEST(SlimeTextures, PredefinedLooksNeverRunOut) {
    // Slime records index these lists with numbers up to 20 and beyond.
    for (int i : {0, 7, 8, 18, 20, 57}) {
        const BodyStyle s = PredefinedBodyStyle(i);
        EXPECT_GT(s.base.r + s.base.g + s.base.b, 0.5f) << i;
    }
    EXPECT_NE(PredefinedBodyStyle(8).seed, PredefinedBodyStyle(9).seed);
}

TEST(StudioCubemap, TexelDirectionsPointIntoTheirFace) {
    constexpr int kSize = 8;
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs, plus before minus: f = 3 gives axis 1 and sign -1, the -y face.
        const int axis = f / 2;
        const float sign = f % 2 == 0 ? 1.0f : -1.0f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Vector3 d = CubemapTexelDirection(static_cast<CubemapFace>(f), x, y, kSize);
                ASSERT_NEAR(d.Magnitude(), 1.0f, 1e-5f);
                for (int other = 0; other < 3; ++other) {
                    if (other == axis) continue;
                    // Strictly larger, because on a face's edge two components would tie and the
                    // texel could belong to either face.
                    ASSERT_GT(std::fabs(d[axis]), std::fabs(d[other])) << "face " << f;
                }
                ASSERT_GT(d[axis] * sign, 0.0f) << "face " << f;
            }
    }
    // GL's layout of the +x face: s runs towards -z, t towards -y.
    const Vector3 first = CubemapTexelDirection(CubemapFace::PositiveX, 0, 0, kSize);
    // Texel (0, 0) is at the start of both s and t, so neither has moved towards minus yet.
    EXPECT_GT(first.z, 0.0f);
    EXPECT_GT(first.y, 0.0f);
}

TEST(StudioCubemap, LampsAreTheOnlyWhite) {
    auto cube = MakeStudioCubemap(StudioStyle{}, 32);
    int white = 0, total = 0;
    for (int f = 0; f < 6; ++f)
        for (const Color32& c : cube->facePixels(static_cast<CubemapFace>(f))) {
            white += c.r > 245 && c.g > 245 && c.b > 245;
            ++total;
        }
    // The renderer reads near-white as lamps: they must exist, and cover only a small part.
    EXPECT_GT(white, 0);
    // Six faces of 32 by 32 give 6144 texels, so fewer than 768 may be white.
    EXPECT_LT(white, total / 8);
}

// The variable belongs to the whole process, so its value is put back for later tests. hadValue_
// tells an unset variable from one set to an empty text, which must be restored as set.
class FontPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("SQUISH_FONT")) {
            // Copied at once, since the pointer from getenv may not outlast the next setenv.
            saved_ = v;
            hadValue_ = true;
        }
    }
    void TearDown() override {
        if (hadValue_)
            setenv("SQUISH_FONT", saved_.c_str(), 1);
        else
            unsetenv("SQUISH_FONT");
    }
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(FontPathTest, SettingNamesTheFontOrSaysWhatIsMissing) {
    setenv("SQUISH_FONT", "/no/such/font.ttf", 1);
    std::string error;
    // A setting that points nowhere must fail and not fall back to the default font; the message
    // has to give both the variable and the path.
    EXPECT_FALSE(FindFontPath(&error).has_value());
    EXPECT_NE(error.find("SQUISH_FONT"), std::string::npos) << error;
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;

    unsetenv("SQUISH_FONT");
    const auto found = FindFontPath(&error);
    // Without the font the message is still checked before the skip. GTEST_SKIP leaves the test,
    // so the lines below run only where the default font is found.
    if (!found) {
        EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << "names the package to install: " << error;
        GTEST_SKIP() << error;
    }
    EXPECT_EQ(*found, kDefaultFontPath);
    setenv("SQUISH_FONT", kDefaultFontPath, 1);
    EXPECT_EQ(FindFontPath().value_or(""), kDefaultFontPath);
}

// Every picture is made row by row on the job pool's threads: one thread or several give the
// same pixels, skins' reliefs and studios' faces included.
TEST(PicturesOnThreads, AnyNumberOfThreadsGivesTheSamePixels) {
    auto pixelsOf = [](int threads) {
        JobPool::SetSharedThreads(threads);
        std::vector<std::vector<Color32>> out;
        // Copies the pixels, because the span points into a texture that is gone once its
        // expression or this lambda ends.
        auto add = [&out](std::span<const Color32> p) { out.emplace_back(p.begin(), p.end()); };
        const auto skin = MakeSkinTexture(PredefinedSkin(2), 64);
        add(skin->pixels32());
        add(skin->normalMap->pixels32());
        add(MakeBodyTexture(PredefinedBodyStyle(3), 64)->pixels32());
        add(MakeDecorationTexture(DecorationPattern::Sprinkles, 7u, 64)->pixels32());
        const auto studio = MakeStudioCubemap(PredefinedStudioStyle(1), 32);
        for (int f = 0; f < 6; ++f) add(studio->facePixels(static_cast<CubemapFace>(f)));
        return out;
    };
    const auto one = pixelsOf(1);
    const auto four = pixelsOf(4);
    // Reset before the assertions, as a failed ASSERT would return and leave later tests on four
    // threads.
    JobPool::SetSharedThreads(JobPool::DefaultThreads());
    ASSERT_EQ(one.size(), four.size());
    // A plain comparison reports only the picture's number; EXPECT_EQ would try to print the pixel
    // lists.
    for (size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(one[i] == four[i]) << "picture " << i;
}

}  // namespace
}  // namespace squish
