// Offscreen rendering (EGL surfaceless on Mesa): what a person would check in a frame. The slime
// is where the camera puts it and shows a highlight, a recorded press dents it where the finger
// is and nowhere else, a drag leaves a wake on the ripple slime, the GLES path draws the same
// picture, meshes upload once per change, and the game can read the screen back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "content/build.h"
#include "content/font.h"
#include "content/meshes.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/frame_driver.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "shell/picture_slime.h"
#include "simulation/jellyfier.h"
#include "simulation/meld_dynamic_ripple.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;

// A rectangle of pixels, in image rows (top down).
struct Window {
    int x0, y0, x1, y1;
};

float MeanDifference(const RgbaImage& a, const RgbaImage& b, Window w) {
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(w.y0, 0); y < std::min(w.y1, a.height); ++y)
        for (int x = std::max(w.x0, 0); x < std::min(w.x1, a.width); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            ++n;
        }
    return n ? static_cast<float>(sum / (3.0 * n)) : 0.0f;  // 0..255 per channel
}

// Pixels of the window where some channel moved by more than `levels` (of 255).
int ChangedPixels(const RgbaImage& a, const RgbaImage& b, Window w, int levels = 12) {
    int count = 0;
    for (int y = std::max(w.y0, 0); y < std::min(w.y1, a.height); ++y)
        for (int x = std::max(w.x0, 0); x < std::min(w.x1, a.width); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            count += std::abs(p[0] - q[0]) > levels || std::abs(p[1] - q[1]) > levels || std::abs(p[2] - q[2]) > levels;
        }
    return count;
}

int NearWhite(const RgbaImage& image, Window w) {
    int count = 0;
    for (int y = std::max(w.y0, 0); y < std::min(w.y1, image.height); ++y)
        for (int x = std::max(w.x0, 0); x < std::min(w.x1, image.width); ++x) {
            const std::uint8_t* p = image.At(x, y);
            count += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
    return count;
}

Window Around(Vector2 imagePoint, int radius) {
    const int x = static_cast<int>(imagePoint.x), y = static_cast<int>(imagePoint.y);
    return {x - radius, y - radius, x + radius, y + radius};
}

class RenderTest : public test::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        EglOffscreenHost::Options options;
        options.width = kWidth;
        options.height = kHeight;
        options.api = api();
        host_ = EglOffscreenHost::Create(options, &error);
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        std::unique_ptr<FontAtlas> font;
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(host_->api(), std::move(font), &error)) << error;
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->SetBuildScenes(BuildScenes());
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };
    }
    void TearDown() override {
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();  // GL objects go while their context is current
        host_.reset();
    }
    [[nodiscard]] virtual gl::Api api() const { return gl::Api::DesktopGL33; }

    RgbaImage Frame() {
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        return image;
    }
    // Screen point (px, y up) of a world point, as an image point (rows top down).
    [[nodiscard]] Vector2 ImagePoint(Vector3 world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(kHeight) - s.y};
    }
    void Replay(InputRecording recording) {
        FrameDriver driver(*engine);
        driver.StartReplay(std::move(recording));
        while (driver.RunFrame(kFrame)) {}
    }

    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(RenderTest, SampleSceneShowsTheGlossySlimeWhereTheCameraPutsIt) {
    engine->LoadSceneNow("SampleScene");
    Step(3);
    const RgbaImage with = Frame();
    GameObject* slime = engine->Find("Slime");
    ASSERT_NE(slime, nullptr);
    const Vector2 centre = ImagePoint(slime->transform().position());
    ASSERT_TRUE(centre.x > 0 && centre.x < kWidth && centre.y > 0 && centre.y < kHeight);

    slime->SetActive(false);
    Step(1);
    const RgbaImage without = Frame();
    // The slime covers its projected centre and a good area around it...
    EXPECT_GT(MeanDifference(with, without, Around(centre, 40)), 30.0f);
    // ...and nothing changes in the corner of the backdrop.
    EXPECT_LT(MeanDifference(with, without, {0, kHeight - 40, 40, kHeight}), 1.0f);
    // The wet highlight: near-white pixels on the slime that are not there without it.
    const Window slimeBox = Around(centre, 110);
    EXPECT_GT(NearWhite(with, slimeBox), 40);
    EXPECT_GT(NearWhite(with, slimeBox), NearWhite(without, slimeBox) + 40);
}

TEST_F(RenderTest, ARecordedPressDentsTheSlimeUnderTheFinger) {
    engine->LoadSceneNow("SampleScene");
    Step(2);
    const Vector3 world = engine->Find("Slime")->transform().position() + Vector3{0.35f, 0.1f, 0.0f};
    const Vector3 screen = Camera::main()->WorldToScreenPoint(world);
    const Vector2 finger = ImagePoint(world);
    const RgbaImage before = Frame();

    InputRecording press;
    press.frames.push_back({kFrame, {InputEvent::TouchDown(0, {screen.x, screen.y})}});
    for (int i = 0; i < 12; ++i) press.frames.push_back({kFrame, {}});
    Replay(press);
    const RgbaImage after = Frame();

    const float near = MeanDifference(before, after, Around(finger, 24));
    const float far = MeanDifference(before, after, Around(ImagePoint(world - Vector3{1.15f, 0.25f, 0.0f}), 24));
    EXPECT_GT(near, 6.0f) << "the dent shows under the finger";
    EXPECT_LT(far, near / 4.0f) << "and not on the other side of the slime";
    EXPECT_LT(MeanDifference(before, after, {0, 0, 60, 60}), 0.5f) << "the backdrop stays";
}

TEST_F(RenderTest, TheRippleSlimeShowsAWakeAfterADrag) {
    engine->LoadSceneNow("Scene");
    Step(3);
    MeldDynamicRipple* ripple = engine->FindObjectOfType<MeldDynamicRipple>();
    ASSERT_NE(ripple, nullptr);
    const Vector3 pool = ripple->transform().position();
    const RgbaImage before = Frame();

    // Drag from the left of the pool towards its middle, mouse held.
    const Vector3 from = pool + Vector3{-0.6f, 0.0f, -0.1f}, to = pool + Vector3{0.0f, 0.0f, -0.1f};
    InputRecording drag;
    const Camera* camera = Camera::main();
    for (int i = 0; i <= 8; ++i) {
        const Vector3 s = camera->WorldToScreenPoint(Lerp(from, to, static_cast<float>(i) / 8.0f));
        std::vector<InputEvent> events{InputEvent::MouseMove({s.x, s.y})};
        if (i == 0) events.push_back(InputEvent::MouseButton(0, true));
        drag.frames.push_back({kFrame, events});
    }
    Replay(drag);
    const RgbaImage after = Frame();

    // The wake is a narrow groove: count the pixels it clearly changed around the path.
    const int onPath = ChangedPixels(before, after, Around(ImagePoint(Lerp(from, to, 0.8f)), 18));
    const int acrossPool = ChangedPixels(before, after, Around(ImagePoint(pool + Vector3{0.6f, 0.0f, 0.5f}), 18));
    EXPECT_GT(onPath, 60) << "a wake behind the pointer";
    EXPECT_LT(acrossPool, 5) << "the far side of the pool is calm";
}

TEST_F(RenderTest, MeshesUploadOncePerChange) {
    engine->LoadSceneNow("Scene");
    Step(3);
    const int start = renderer_->meshUploads();
    const int uvs = renderer_->uvUploads();
    // Nothing presses the slimes: the ripple at rest writes its mesh no more, a deformer slime
    // at most once a frame, and the static tub and shadows never again.
    Step(4);
    EXPECT_EQ(renderer_->uvUploads(), uvs) << "a deforming mesh keeps its texture coordinates on the GPU";
    const int perFrame = (renderer_->meshUploads() - start) / 4;
    EXPECT_EQ((renderer_->meshUploads() - start) % 4, 0);
    EXPECT_LE(perFrame, 1);
    const int textures = renderer_->textureUploads();
    Step(2);
    EXPECT_EQ(renderer_->textureUploads(), textures) << "textures upload once";
}

TEST_F(RenderTest, SpriteAndInterfaceVerticesUploadOncePerChange) {
    engine->LoadSceneNow("Scene");  // its interface (buttons, a title) and shadows stand still
    Step(2);
    const int start = renderer_->vertexStreams();
    Step(4);
    EXPECT_EQ(renderer_->vertexStreams(), start) << "unchanged vertices stay in their buffers";
    const RgbaImage still = Frame();
    GameObject* hint = engine->Find("Hint");
    GameObject* shadow = engine->Find("Hint Shadow");
    ASSERT_TRUE(hint && shadow);
    hint->SetActive(false);
    shadow->SetActive(false);
    Step(1);
    EXPECT_EQ(renderer_->vertexStreams(), start + 1) << "the interface without its hint";
    EXPECT_GT(ChangedPixels(still, Frame(), {0, 0, kWidth, 60}), 100) << "and the frame shows it";
}

TEST_F(RenderTest, NewTextureCoordinatesAndTrianglesReachTheGpu) {
    // A quad whose picture is only in its texture coordinates and its triangles: both change
    // without the vertex count or the triangle count changing, and the frame shows each change.
    auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGBA32, false);
    texture->filterMode = FilterMode::Point;
    texture->SetPixel(0, 0, Color{1, 0, 0, 1});
    texture->SetPixel(1, 0, Color{0, 0, 1, 1});
    texture->Apply();
    auto mesh = MakeQuadMesh(8.0f, 8.0f);
    const std::vector<Vector2> red(4, Vector2{0.25f, 0.5f}), blue(4, Vector2{0.75f, 0.5f});
    mesh->SetUVs(red);
    const std::vector<int> none = {0, 3, 3, 0, 2, 2};  // as many triangles, all of them empty
    Build([&](Engine& e) {
        GameObject& camera = e.CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.transform().localPosition = {0, 0, -10};
        Camera& lens = camera.AddComponent<Camera>();
        lens.clearFlags = CameraClearFlags::SolidColor;
        lens.backgroundColor = Color{0, 0, 0, 1};
        GameObject& quad = e.CreateObject("Quad");
        quad.AddComponent<MeshFilter>().sharedMesh = mesh;
        auto& renderer = quad.AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>("Unlit/Texture");
        material->mainTexture = texture;
        renderer.sharedMaterials = {material};
    });
    auto centre = [&] {
        Step();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        const std::uint8_t* p = image.At(kWidth / 2, kHeight / 2);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto first = centre();
    EXPECT_GT(first[0], 200) << "red from the first coordinates";
    mesh->SetUVs(blue);
    const auto second = centre();
    EXPECT_GT(second[2], 200) << "blue from the new coordinates";
    EXPECT_LT(second[0], 50);
    mesh->SetTriangles(none);
    const auto third = centre();
    EXPECT_LT(third[2], 50) << "no triangle left over the centre";
}

TEST_F(RenderTest, TheGameReadsTheScreenItDrew) {
    engine->LoadSceneNow("SampleScene");
    Step(2);
    ScreenReaderInstall screen(*host_);
    auto grab = std::make_shared<Texture2D>(64, 32, TextureFormat::RGB24, false);
    bool read = false;
    engine->render = [&] {
        renderer_->RenderFrame(*engine, *host_);
        read = grab->ReadPixels(Rect{300, 150, 64, 32}, 0, 0);
    };
    Step(1);
    ASSERT_TRUE(read);
    const RgbaImage image = Frame();
    for (int y = 0; y < 32; y += 7)
        for (int x = 0; x < 64; x += 9) {
            const Color c = grab->GetPixel(x, y);
            const std::uint8_t* p = image.At(300 + x, kHeight - 1 - (150 + y));
            EXPECT_NEAR(c.r * 255.0f, p[0], 1.0f) << x << "," << y;
            EXPECT_NEAR(c.b * 255.0f, p[2], 1.0f) << x << "," << y;
        }
}

// The picture scene's capture: after its camera button, the image is the whole screen as drawn
// with the share panel already gone.
TEST_F(RenderTest, ThePictureSceneCapturesTheScreenItDrew) {
    engine->LoadSceneNow("Picture Slime");
    Step(2);
    ScreenReaderInstall screen(*host_);
    PictureSlime* controller = engine->FindObjectOfType<PictureSlime>();
    ASSERT_NE(controller, nullptr);
    controller->picturesFolder.clear();  // keep the picture in memory: no file in the player's folder
    controller->OnScreenShotClick();
    controller->CaptureScreen();
    Step(1);
    ASSERT_NE(controller->image, nullptr);
    const Texture2D& image = *controller->image;
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    const RgbaImage drawn = Frame();
    int checked = 0, colourful = 0;
    for (int y = 0; y < kHeight; y += 23)
        for (int x = 0; x < kWidth; x += 31) {
            const Color c = image.GetPixel(x, y);
            const std::uint8_t* p = drawn.At(x, kHeight - 1 - y);
            EXPECT_NEAR(c.r * 255.0f, p[0], 1.0f) << x << "," << y;
            EXPECT_NEAR(c.g * 255.0f, p[1], 1.0f) << x << "," << y;
            EXPECT_NEAR(c.b * 255.0f, p[2], 1.0f) << x << "," << y;
            ++checked;
            colourful += std::fabs(c.r - c.b) > 0.1f;
        }
    EXPECT_GT(colourful, checked / 10) << "the slime and the backdrop, not a blank screen";
    EXPECT_FALSE(controller->ShareImagePanel->activeSelf());
}

TEST_F(RenderTest, TheInterfaceDrawsOverTheScene) {
    engine->LoadSceneNow("SampleScene");
    Step(2);
    const RgbaImage with = Frame();
    engine->Find("Canvas")->SetActive(false);
    Step(1);
    const RgbaImage without = Frame();
    // The volume bar sits at the bottom centre, the hint at the top centre.
    EXPECT_GT(MeanDifference(with, without, {kWidth / 2 - 100, kHeight - 40, kWidth / 2 + 100, kHeight - 15}), 10.0f);
    if (renderer_->font()) {
        EXPECT_GT(NearWhite(with, {kWidth / 2 - 80, 15, kWidth / 2 + 80, 45}), 20) << "the hint's white letters";
    }
}

TEST_F(RenderTest, SpritesAndParticlesDrawWhereTheyAre) {
    Build([&](Engine& e) {
        GameObject& cam = e.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        Camera& camera = cam.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color::Black();
        auto texture = std::make_shared<Texture2D>(8, 8);
        std::vector<Color> red(64, Color{1, 0, 0, 1});
        texture->SetPixels(red);
        texture->Apply();
        GameObject& sprite = e.CreateObject("Sprite");
        sprite.transform().localPosition = {-3, 0, 0};
        sprite.AddComponent<SpriteRenderer>().sprite = Sprite::Create(texture, Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 4.0f);
        GameObject& sparks = e.CreateObject("Sparks");
        sparks.transform().localPosition = {3, 0, 0};
        ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.startSpeed = 0.0f;
        ps.startSize = 1.5f;
        ps.shapeRadius = 0.0f;
        ps.startColor = {0, 1, 0, 1};
        ps.rateOverTime = 0.0f;
        ps.Emit(3);
    });
    Step(1);
    const RgbaImage image = Frame();
    auto at = [&](Vector3 world) {
        const Vector2 p = ImagePoint(world);
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const std::uint8_t* sprite = at({-3, 0, 0});
    EXPECT_GT(sprite[0], 200);
    EXPECT_LT(sprite[1], 40);
    const std::uint8_t* particle = at({3, 0, 0});
    EXPECT_GT(particle[1], 100) << "a soft green dot";
    EXPECT_LT(particle[0], 40);
    const std::uint8_t* between = at({0, 0, 0});
    EXPECT_LT(between[0] + between[1] + between[2], 10);
}

// The same scene through a GLES 3.0 context: the shaders' GLSL ES path.
class GlesRenderTest : public RenderTest {
protected:
    [[nodiscard]] gl::Api api() const override { return gl::Api::GLES30; }
};

TEST_F(GlesRenderTest, DrawsTheSamePictureAsDesktopGl) {
    engine->LoadSceneNow("SampleScene");
    Step(2);
    const RgbaImage es = Frame();
    EXPECT_EQ(host_->api(), gl::Api::GLES30);

    // The desktop picture of the same frame, from a second engine and context.
    test::TempDir folder;
    Engine other(folder.path());
    other.screen = engine->screen;
    other.SetBuildScenes(BuildScenes());
    other.LoadSceneNow("SampleScene");
    std::string error;
    EglOffscreenHost::Options options;
    options.width = kWidth;
    options.height = kHeight;
    auto desktopHost = EglOffscreenHost::Create(options, &error);
    ASSERT_TRUE(desktopHost) << error;
    std::unique_ptr<FontAtlas> font;
    if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
    GlRenderer desktop;
    ASSERT_TRUE(desktop.Init(gl::Api::DesktopGL33, std::move(font), &error)) << error;
    other.render = [&] { desktop.RenderFrame(other, *desktopHost); };
    other.RunFrame(kFrame);
    other.RunFrame(kFrame);
    desktopHost->Present();
    RgbaImage gl;
    ASSERT_TRUE(desktopHost->ReadPixels(gl));
    other.render = nullptr;
    EXPECT_LT(MeanDifference(es, gl, {0, 0, kWidth, kHeight}), 2.0f);
}

}  // namespace
}  // namespace squish
