#include <gtest/gtest.h>

#include <functional>

#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

void ExpectColor(Color a, Color b, float eps = 1e-6f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

// 2 x 2: black, white (bottom row); red, blue (top row).
Texture2D MakeChecker(TextureFormat format) {
    Texture2D t(2, 2, format);
    t.SetPixel(0, 0, Color::Black());
    t.SetPixel(1, 0, Color::White());
    t.SetPixel(0, 1, Color::Red());
    t.SetPixel(1, 1, Color::Blue());
    return t;
}

struct FormatCase {
    const char* name;
    TextureFormat format;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class TextureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextureFormats, PixelsAreClampedToTheImage) {
    const Texture2D t = MakeChecker(GetParam().format);
    ExpectColor(t.GetPixel(1, 0), Color::White());
    ExpectColor(t.GetPixel(5, -3), Color::White());
    ExpectColor(t.GetPixel(-1, 9), Color::Red());
}

TEST_P(TextureFormats, BilinearHitsPixelCentresAndBlendsBetween) {
    Texture2D t = MakeChecker(GetParam().format);
    t.wrapMode = TextureWrapMode::Clamp;
    ExpectColor(t.GetPixelBilinear(0.25f, 0.25f), Color::Black());
    ExpectColor(t.GetPixelBilinear(0.75f, 0.75f), Color::Blue());
    // Centre of the image: the mean of the four.
    ExpectColor(t.GetPixelBilinear(0.5f, 0.5f), {0.5f, 0.25f, 0.5f, 1.0f});
    // Halfway along the bottom row.
    ExpectColor(t.GetPixelBilinear(0.5f, 0.25f), {0.5f, 0.5f, 0.5f, 1.0f});
    // Clamped beyond the edge; repeated it wraps to the other side.
    ExpectColor(t.GetPixelBilinear(0.0f, 0.25f), Color::Black());
    t.wrapMode = TextureWrapMode::Repeat;
    ExpectColor(t.GetPixelBilinear(0.0f, 0.25f), {0.5f, 0.5f, 0.5f, 1.0f});
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureFormats,
                         ::testing::Values(FormatCase{"RGBA32", TextureFormat::RGBA32},
                                           FormatCase{"RGB24", TextureFormat::RGB24},
                                           FormatCase{"RGBAFloat", TextureFormat::RGBAFloat}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Texture2DStorage, EightBitChannelsRoundAndRgbIsOpaque) {
    Texture2D rgba(1, 1, TextureFormat::RGBA32);
    rgba.SetPixel(0, 0, {0.5f, 2.0f, -1.0f, 0.25f});
    EXPECT_EQ(rgba.pixels32()[0], (Color32{128, 255, 0, 64}));
    Texture2D rgb(1, 1, TextureFormat::RGB24, true);
    EXPECT_EQ(rgb.GetPixel(0, 0), Color::Black());
    rgb.SetPixel(0, 0, {1, 0, 0, 0});
    EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.0f);
    EXPECT_TRUE(rgb.mipChain());
    const auto before = rgb.version();
    rgb.Apply();
    EXPECT_NE(rgb.version(), before);
}

TEST(CubemapFaces, FacesAreSeparate) {
    Cubemap c(3);
    c.SetPixel(CubemapFace::PositiveY, 1, 2, Color::Red());
    EXPECT_EQ(c.GetPixel(CubemapFace::PositiveY, 1, 2), Color::Red());
    EXPECT_EQ(c.GetPixel(CubemapFace::NegativeY, 1, 2), Color::Black());
    EXPECT_EQ(c.facePixels(CubemapFace::PositiveY)[2 * 3 + 1], (Color32{255, 0, 0, 255}));
}

// Each face one colour, with one marked texel: a direction finds its face, the face's orientation
// is the renderer's (on +x, the texel at (0, 0) lies towards +z and +y), and between texels the
// colour blends.
TEST(CubemapSample, FindsTheFaceItsOrientationAndBlends) {
    Cubemap c(2);
    const Color colours[6] = {
        Color::Red(),   Color{0.0f, 1.0f, 0.0f, 1.0f}, Color{0.0f, 0.0f, 1.0f, 1.0f}, Color::White(),
        Color::Black(), Color{0.5f, 0.5f, 0.5f, 1.0f}};
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) c.SetPixel(static_cast<CubemapFace>(f), x, y, colours[f]);
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(c.Sample(axes[f] * 3.0f), c.GetPixel(static_cast<CubemapFace>(f), 0, 0)) << "face " << f;

    c.SetPixel(CubemapFace::PositiveX, 0, 0, Color::Black());
    EXPECT_EQ(c.Sample({1.0f, 0.99f, 0.99f}), Color::Black()) << "texel (0, 0) of +x: towards +y and +z";
    EXPECT_EQ(c.Sample({1.0f, -0.99f, -0.99f}), Color::Red());
    const Color halfway = c.Sample({1.0f, 0.99f, 0.0f});  // between texels (0, 0) and (1, 0)
    EXPECT_NEAR(halfway.r, 0.5f, 0.02f);
}

// Pictures made on first use: whatever touches the pixels first (the uploader's raw view, a read,
// a write) sees the filled picture, the fill runs once, and the version stays the one the
// renderer has not uploaded yet.
TEST(DeferredPixels, TheFirstTouchMakesThemOnceAndKeepsTheVersion) {
    struct Touch {
        const char* name;
        std::function<Color(Texture2D&)> touch;  // returns pixel (1, 0) as the touch left it
    };
    const Touch touches[] = {
        {"pixels32",
         [](Texture2D& t) {
             const Color32 p = t.pixels32()[1];
             return Color{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
         }},
        {"GetPixel", [](Texture2D& t) { return t.GetPixel(1, 0); }},
        {"GetPixelBilinear", [](Texture2D& t) { return t.GetPixelBilinear(0.75f, 0.25f); }},
        {"GetPixels", [](Texture2D& t) { return t.GetPixels()[1]; }},
        {"SetPixel elsewhere",
         [](Texture2D& t) {
             t.SetPixel(0, 1, Color::Blue());
             return t.GetPixel(1, 0);
         }},
    };
    for (const Touch& c : touches) {
        Texture2D t(2, 2);
        int fills = 0;
        t.DeferPixels([&fills](Texture2D& self) {
            ++fills;
            // The fill's own writes and reads must not run it again.
            self.SetPixel(1, 0, Color::Red());
            EXPECT_EQ(self.GetPixel(1, 0), Color::Red());
        });
        const std::uint64_t version = t.version();
        EXPECT_TRUE(t.pixelsDeferred()) << c.name;
        EXPECT_EQ(fills, 0) << c.name << ": nothing is made before the first touch";
        EXPECT_EQ(c.touch(t), Color::Red()) << c.name;
        EXPECT_EQ(fills, 1) << c.name;
        EXPECT_FALSE(t.pixelsDeferred()) << c.name;
        EXPECT_EQ(t.version(), version) << c.name << ": the first pixels are not a change to upload again";
        (void)t.GetPixel(0, 0);
        EXPECT_EQ(fills, 1) << c.name << ": made once";
    }
}

TEST(DeferredPixels, AWholeNewPictureStillReplacesTheFilledOne) {
    Texture2D t(1, 2);
    t.DeferPixels([](Texture2D& self) { self.SetPixel(0, 0, Color::Red()); });
    const Color32 blue[2] = {{0, 0, 255, 255}, {0, 0, 255, 255}};
    t.SetPixels32(blue);
    EXPECT_EQ(t.GetPixel(0, 0), Color::Blue()) << "the later write wins over the deferred fill";
}

TEST(DeferredPixels, ACubemapsFacesComeFromItsFill) {
    Cubemap c(2);
    c.DeferPixels([](Cubemap& self) { self.SetPixel(CubemapFace::NegativeZ, 1, 1, Color::Red()); });
    EXPECT_TRUE(c.pixelsDeferred());
    EXPECT_EQ(c.facePixels(CubemapFace::NegativeZ)[3], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(c.Sample({0.0f, 0.0f, 1.0f}), Color::Black());
    EXPECT_FALSE(c.pixelsDeferred());
}

TEST(SpriteCut, WorldSizeFromPixelsPerUnit) {
    auto tex = std::make_shared<Texture2D>(400, 200);
    auto sprite = Sprite::Create(tex, {0, 0, 400, 200}, {0.5f, 0.5f}, 200.0f);
    EXPECT_EQ(sprite->texture, tex);
    EXPECT_EQ(sprite->worldSize(), (Vector2{2.0f, 1.0f}));
}

class ScreenCapture : public test::EngineTest {
protected:
    ~ScreenCapture() override { SetScreenPixelReader({}); }
};

TEST_F(ScreenCapture, ReadsTheOnScreenPartIntoTheImage) {
    engine->screen.width = 4;
    engine->screen.height = 3;
    std::vector<Rect> asked;
    // Each screen pixel encodes its own position.
    SetScreenPixelReader([&](int x, int y, int w, int h, std::span<Color32> out) {
        asked.push_back({float(x), float(y), float(w), float(h)});
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                out[static_cast<size_t>(row * w + col)] = {std::uint8_t(x + col), std::uint8_t(y + row), 0, 7};
        return true;
    });
    Texture2D image(6, 6, TextureFormat::RGB24);
    ASSERT_TRUE(image.ReadPixels({0, 0, 6, 6}, 0, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (Rect{0, 0, 4, 3}));  // only what is on the screen
    EXPECT_EQ(image.pixels32()[2 * 6 + 3], (Color32{3, 2, 0, 255}));
    EXPECT_EQ(image.pixels32()[5 * 6 + 5], (Color32{0, 0, 0, 255}));  // off screen: untouched

    // A 1 x 1 capture reads the lower left pixel; an offset destination shifts it.
    Texture2D one(2, 2);
    ASSERT_TRUE(one.ReadPixels({0, 0, 1, 1}, 1, 1));
    EXPECT_EQ(one.pixels32()[3], (Color32{0, 0, 0, 7}));
}

TEST_F(ScreenCapture, WithoutAScreenNothingIsReadAndALineSaysSo) {
    Texture2D image(2, 2);
    image.name = "Shot";
    EXPECT_FALSE(image.ReadPixels({0, 0, 2, 2}, 0, 0));
    EXPECT_TRUE(Log::Contains("Shot"));
}

}  // namespace
}  // namespace squish
