// The renderer's CPU half: which draws a frame lists, in which order, with which matrices, and
// what the interface turns into. No GL needed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/font.h"
#include "content/meshes.h"
#include "frontend/gl/draw_list.h"
#include "frontend/gl/font_atlas.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Builds small scenes and checks the lists that DrawList makes of them: camera passes, mesh draws,
// lights, sprite quads and interface batches. Each test adds its objects inside Build, changes
// their components afterwards where needed, then calls list.Build, which refreshes the lists from
// the engine's present state; nothing read from the list before that call reflects the change. The
// fixture shares one camera, one quad mesh and one DrawList, and the interface fixture adds a
// canvas, images and a way to measure a batch. Tests that draw text pass a font atlas, the others
// pass null.
class DrawListTest : public test::EngineTest {
protected:
    void SetUp() override {
        engine->screen.width = 800;
        engine->screen.height = 600;
        Build([&](Engine& e) {
            GameObject& cam = e.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            // The camera stands at z = -10 and looks along +z, so an object at z has a depth of z
            // + 10 in the tests below.
            cam.transform().localPosition = {0, 0, -10};
            camera = &cam.AddComponent<Camera>();
        });
        // One mesh serves every object a test adds, so draws differ only by transform, material
        // and renderer settings.
        mesh = MakeQuadMesh(1.0f, 1.0f);
    }
    std::shared_ptr<Material> MakeMaterial(const char* name, int queue) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->renderQueue = queue;
        return m;
    }
    // Slot i of the renderer takes materials[i], and a null entry is allowed. The vector is moved
    // inside the lambda, so the lambda must run just once. The returned reference lets a test
    // change the renderer before the list is built.
    MeshRenderer& AddMesh(const char* name, Vector3 at, std::vector<std::shared_ptr<Material>> materials) {
        MeshRenderer* renderer = nullptr;
        Build([&](Engine& e) {
            GameObject& o = e.CreateObject(name);
            o.transform().localPosition = at;
            o.AddComponent<MeshFilter>().sharedMesh = mesh;
            renderer = &o.AddComponent<MeshRenderer>();
            renderer->sharedMaterials = std::move(materials);
        });
        return *renderer;
    }
    // Material names of the first pass's draws, in drawing order.
    std::vector<std::string> Order() {
        // Builds the list afresh, so callers set up everything first and may read list.meshDraws()
        // after this returns.
        list.Build(*engine, 800, 600, nullptr);
        std::vector<std::string> names;
        const CameraPass& pass = list.passes().at(0);
        for (int i = 0; i < pass.itemCount; ++i) {
            const DrawItem& item = list.items()[static_cast<size_t>(pass.firstItem + i)];
            // An item's index points into the array of its own kind, so meshDraws() may be indexed
            // only after the kind is checked.
            if (item.kind == DrawItem::Kind::Mesh)
                names.push_back(list.meshDraws()[static_cast<size_t>(item.index)].material->name);
        }
        return names;
    }

    Camera* camera = nullptr;
    std::shared_ptr<Mesh> mesh;
    DrawList list;
};

TEST_F(DrawListTest, ADecorationLayerInSlotZeroDrawsOverTheBodyInSlotOne) {
    // The transparent material comes first in the slots, so drawing in slot order would give
    // decoration, body; only sorting by render queue gives the expected order.
    AddMesh("Slime", {0, 0, 0},
            {MakeMaterial("decoration", kRenderQueueTransparent), MakeMaterial("body", kRenderQueueGeometry)});
    EXPECT_EQ(Order(), (std::vector<std::string>{"body", "decoration"}));
    // Both layers draw the same mesh with the same matrix, so their depths meet exactly.
    ASSERT_EQ(list.meshDraws().size(), 2u);
    // The mesh is compared by identity and the matrix element by element without a tolerance,
    // because the slightest difference would give the two layers different depths.
    EXPECT_EQ(list.meshDraws()[0].mesh, list.meshDraws()[1].mesh);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(list.meshDraws()[0].model.m[k], list.meshDraws()[1].model.m[k]);
}

TEST_F(DrawListTest, OpaqueSlotsDrawInSlotOrderAndOpaqueBeforeTransparent) {
    // Both slots of A have the same depth, so only the slot order can put a0 before a1.
    AddMesh("A", {0, 0, 0}, {MakeMaterial("a0", kRenderQueueGeometry), MakeMaterial("a1", kRenderQueueGeometry)});
    // B is added before C and must still come last: its queue outranks both its place in the scene
    // and its depth of 15.
    AddMesh("B", {0, 0, 5}, {MakeMaterial("glass", kRenderQueueTransparent)});
    AddMesh("C", {0, 0, 2}, {MakeMaterial("c", kRenderQueueGeometry)});
    // Opaque front to back (A at depth 10, C at 12), then the transparent layer.
    EXPECT_EQ(Order(), (std::vector<std::string>{"a0", "a1", "c", "glass"}));
}

TEST_F(DrawListTest, TransparentLayersDrawBackToFrontWithinASortingOrder) {
    // The depths are 8 for near, 14 for far and 5 for shadow. By depth alone the shadow would be
    // drawn last, so its place at the front shows that sortingOrder is compared before depth.
    AddMesh("Near", {0, 0, -2}, {MakeMaterial("near", kRenderQueueTransparent)});
    AddMesh("Far", {0, 0, 4}, {MakeMaterial("far", kRenderQueueTransparent)});
    MeshRenderer& shadow = AddMesh("Shadow", {0, 0, -5}, {MakeMaterial("shadow", kRenderQueueTransparent)});
    shadow.sortingOrder = -10;  // under every other layer, however near
    EXPECT_EQ(Order(), (std::vector<std::string>{"shadow", "far", "near"}));
}

TEST_F(DrawListTest, LeavesOutWhatTheCameraDoesNotSee) {
    // One object is visible, and each of the others is left out for a single reason: a masked
    // layer, an inactive object, a disabled renderer or a null material. All of them stand at the
    // same place, so position can't explain a missing draw.
    AddMesh("Seen", {0, 0, 0}, {MakeMaterial("seen", kRenderQueueGeometry)});
    MeshRenderer& hidden = AddMesh("Hidden", {0, 0, 0}, {MakeMaterial("hidden", kRenderQueueGeometry)});
    hidden.gameObject().layer = 5;
    // Every bit is set but bit 5, so the camera sees all layers except the hidden object's.
    camera->cullingMask = ~(1 << 5);
    MeshRenderer& off = AddMesh("Off", {0, 0, 0}, {MakeMaterial("off", kRenderQueueGeometry)});
    off.gameObject().SetActive(false);
    MeshRenderer& disabled = AddMesh("Disabled", {0, 0, 0}, {MakeMaterial("disabled", kRenderQueueGeometry)});
    disabled.SetEnabled(false);
    // A null material must be skipped when the list is built, since Order reads the name through
    // each draw's material pointer.
    AddMesh("NoMaterial", {0, 0, 0}, {nullptr});
    EXPECT_EQ(Order(), (std::vector<std::string>{"seen"}));
}

TEST_F(DrawListTest, CamerasDrawByDepthWithTheirMatrices) {
    Camera* overlay = nullptr;
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Overlay Camera");
        // Off the origin, so that the position check below can tell which camera the second pass
        // belongs to.
        o.transform().localPosition = {3, 0, 0};
        overlay = &o.AddComponent<Camera>();
        overlay->depth = 5.0f;
        overlay->clearFlags = CameraClearFlags::Depth;
    });
    // The main camera gets the lower depth, -1 against 5, so it must come first. The differing
    // clear flags identify each pass.
    camera->depth = -1.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.passes().size(), 2u);
    EXPECT_EQ(list.passes()[0].clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(list.passes()[1].clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(list.passes()[1].position, (Vector3{3, 0, 0}));
    // A point in front of the main camera lands in GL clip space inside the frustum.
    const Vector4 clip = list.passes()[0].viewProjection.Multiply({0.0f, 0.0f, 0.0f, 1.0f});
    // The origin lies 10 units ahead of the camera. Dividing by w means something only when w is
    // positive, as it is for points in front, so this is checked before the quotients.
    EXPECT_GT(clip.w, 0.0f);
    // The point is on the camera's axis, so it lands in the middle horizontally whatever the
    // aspect ratio.
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_LT(std::fabs(clip.z / clip.w), 1.0f);
}

TEST_F(DrawListTest, MirroredObjectsFlipTheirWindingAndKeepOutwardNormals) {
    MeshRenderer& r = AddMesh("Mirror", {0, 0, 0}, {MakeMaterial("m", kRenderQueueGeometry)});
    // One negative factor makes the determinant negative, which turns the triangles' winding
    // round. Two negative factors would cancel out and leave it as it was.
    r.transform().localScale = {-2.0f, 1.0f, 1.0f};
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.meshDraws().size(), 1u);
    const MeshDraw& d = list.meshDraws()[0];
    EXPECT_TRUE(d.mirrored);
    // The normal matrix is the inverse transpose: x normals flip sign and shrink by the scale.
    EXPECT_FLOAT_EQ(d.normalMatrix[0], -0.5f);
    // The normal matrix has nine elements, so index 4 is the middle of its diagonal: the y scale
    // of 1 leaves y normals alone, while the x scale of -2 gives 1 / -2 = -0.5 at index 0.
    EXPECT_FLOAT_EQ(d.normalMatrix[4], 1.0f);
}

TEST_F(DrawListTest, TheTwoStrongestDirectionalLightsLightTheScene) {
    // Of the four lights, the point light is the strongest at 9.0 but isn't directional, and 0.2
    // is the weakest directional one. That leaves 1.5 and 0.7.
    Build([&](Engine& e) {
        auto add = [&](float intensity, LightType type, Quaternion rotation) {
            GameObject& o = e.CreateObject("Light");
            o.transform().localRotation = rotation;
            Light& l = o.AddComponent<Light>();
            l.intensity = intensity;
            l.type = type;
        };
        add(0.2f, LightType::Directional, Quaternion::Identity());
        add(1.5f, LightType::Directional, Quaternion::Euler(90.0f, 0.0f, 0.0f));  // shining straight down
        add(9.0f, LightType::Point, Quaternion::Identity());
        add(0.7f, LightType::Directional, Quaternion::Identity());
    });
    list.Build(*engine, 800, 600, nullptr);
    const LightSetup& lights = list.lights();
    ASSERT_EQ(lights.count, 2);
    // The order of the two lights isn't part of what is checked, so the stronger one is looked up
    // first.
    const int strong = lights.intensity[0] > lights.intensity[1] ? 0 : 1;
    EXPECT_FLOAT_EQ(lights.intensity[strong], 1.5f);
    EXPECT_FLOAT_EQ(lights.intensity[1 - strong], 0.7f);
    // The light shines along its forward axis, which the 90 degree turn about x points to -y. The
    // list stores the opposite direction, hence +1.
    EXPECT_NEAR(lights.towardsLight[strong].y, 1.0f, 1e-5f) << "towards the light: up";
}

TEST_F(DrawListTest, SpritesBecomeQuadsCutFromTheirTexture) {
    auto texture = std::make_shared<Texture2D>(64, 32);
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Sprite");
        o.transform().localPosition = {1, 2, 0};
        SpriteRenderer& sr = o.AddComponent<SpriteRenderer>();
        // The cut is 32 x 16 pixels from (16, 8) in a 64 x 32 texture: u runs from 16/64 = 0.25 to
        // 48/64 = 0.75, and v from 8/32 = 0.25 to 24/32 = 0.75.
        sr.sprite = Sprite::Create(texture, Rect{16, 8, 32, 16}, {0.0f, 0.0f}, 16.0f);
        sr.color = {1.0f, 0.0f, 0.0f, 0.5f};
    });
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.quadBatches().size(), 1u);
    ASSERT_EQ(list.quadVertices().size(), 6u);
    // Each minimum starts far above and each maximum far below any expected value, so the first
    // vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minU = 1e9f, maxU = -1e9f, minV = 1e9f, maxV = -1e9f;
    for (const QuadVertex& v : list.quadVertices()) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minU = std::min(minU, v.u), maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v), maxV = std::max(maxV, v.v);
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 0);
        // An alpha of 0.5 is 127.5 out of 255 and is rounded up rather than cut off.
        EXPECT_EQ(v.a, 128);
    }
    // Pivot at the lower left: 32 px / 16 px per unit = 2 units wide from x = 1.
    EXPECT_FLOAT_EQ(minX, 1.0f);
    EXPECT_FLOAT_EQ(maxX, 3.0f);
    EXPECT_FLOAT_EQ(minU, 0.25f);
    EXPECT_FLOAT_EQ(maxU, 0.75f);
    EXPECT_FLOAT_EQ(minV, 0.25f);
    EXPECT_FLOAT_EQ(maxV, 0.75f);
    EXPECT_TRUE(list.items().back().transparent());
}

// Adds what interface tests need on top of the scene fixture. Its canvas scales by two, so sizes
// given in canvas units come out doubled in the vertices, which are in screen pixels.
class InterfaceDrawListTest : public DrawListTest {
protected:
    // The parent may be the canvas or a panel inside it. Position and size are in canvas units,
    // and tests place images relative to the middle of the parent.
    Image& AddImage(Transform& parent, Vector2 position, Vector2 size) {
        Image* image = nullptr;
        Build([&](Engine& e) {
            GameObject& o = e.CreateObject("Image", &parent);
            RectTransform& rt = o.AddComponent<RectTransform>();
            rt.anchoredPosition = position;
            rt.sizeDelta = size;
            image = &o.AddComponent<Image>();
        });
        return *image;
    }
    Canvas& AddCanvas() {
        Canvas* canvas = nullptr;
        Build([&](Engine& e) {
            GameObject& o = e.CreateObject("Canvas");
            o.AddComponent<RectTransform>();
            canvas = &o.AddComponent<Canvas>();
            canvas->referenceResolution = {400.0f, 300.0f};  // the 800 x 600 screen doubles it
        });
        return *canvas;
    }
    // Bounds of the interface vertices of batch `b`.
    Rect BatchBounds(size_t b) const {
        // Needs a built list. at() throws for a batch that doesn't exist, so a test checks the
        // number of batches first to fail with a clearer message.
        const UiBatch& batch = list.uiBatches().at(b);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < batch.vertexCount; ++i) {
            const QuadVertex& v = list.uiVertices()[static_cast<size_t>(batch.firstVertex + i)];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        // Returned as lower corner and size, the form of the expected Rect values.
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(InterfaceDrawListTest, ImagesFillTheirScreenRectangleScaledByTheCanvas) {
    Canvas& canvas = AddCanvas();
    // The centre is at 400 + 2 * 50 = 500 and the width is 200, so x runs from 400 to 600.
    // Vertically, 300 - 40 = 260 is the lower edge of the 80 pixels.
    Image& image = AddImage(canvas.transform(), {50.0f, 0.0f}, {100.0f, 40.0f});
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.uiBatches().size(), 1u);
    EXPECT_EQ(list.uiBatches()[0].vertexCount, 6);
    // Centre of the screen plus 50 canvas units (100 px) to the right; 200 x 80 px.
    EXPECT_EQ(BatchBounds(0), (Rect{400.0f, 260.0f, 200.0f, 80.0f}));
    EXPECT_EQ(list.uiVertices()[0].g, 255);
}

TEST_F(InterfaceDrawListTest, GroupsFadeAndMasksClip) {
    Canvas& canvas = AddCanvas();
    RectTransform* panel = nullptr;
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Panel", &canvas.transform());
        panel = &o.AddComponent<RectTransform>();
        panel->sizeDelta = {50.0f, 50.0f};  // 100 x 100 px around the centre
        o.AddComponent<RectMask2D>();
        o.AddComponent<CanvasGroup>().alpha = 0.5f;
    });
    // This image is 400 x 40 pixels, and the mask spans x from 350 to 450. Clipping leaves 100 x
    // 40 pixels from (350, 280), with the height untouched.
    AddImage(panel->transform(), {0.0f, 0.0f}, {200.0f, 20.0f});   // wider than the mask
    // Its centre is 200 pixels from the panel's, while the mask ends after 50, so no part of it
    // remains.
    AddImage(panel->transform(), {0.0f, 100.0f}, {20.0f, 20.0f});  // wholly outside it
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.uiBatches().size(), 1u);
    EXPECT_EQ(list.uiBatches()[0].vertexCount, 6) << "the image outside the mask is dropped";
    EXPECT_EQ(BatchBounds(0), (Rect{350.0f, 280.0f, 100.0f, 40.0f}));
    // The image's own alpha is left alone, so the halved value comes from the group on its parent.
    EXPECT_EQ(list.uiVertices()[0].a, 128);
}

TEST_F(InterfaceDrawListTest, FilledImagesShowTheirFillAmount) {
    Canvas& canvas = AddCanvas();
    // The bar is 200 pixels wide from x = 300, so a fill of 0.25 leaves 50 pixels and its right
    // edge is at 350.
    Image& bar = AddImage(canvas.transform(), {0.0f, 0.0f}, {100.0f, 10.0f});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    // The dial is centred on x = 400. It is added after the bar, so its vertices follow the bar's
    // in the shared batch.
    Image& dial = AddImage(canvas.transform(), {0.0f, 50.0f}, {40.0f, 40.0f});
    dial.type = ImageType::Filled;
    dial.fillMethod = FillMethod::Radial360;
    dial.fillAmount = 0.5f;
    list.Build(*engine, 800, 600, nullptr);
    ASSERT_EQ(list.uiBatches().size(), 1u);
    ASSERT_GE(list.uiVertices().size(), 6u);
    float right = -1e9f;
    // The first six vertices are the bar's single quad; all later ones belong to the dial.
    for (int i = 0; i < 6; ++i) right = std::max(right, list.uiVertices()[static_cast<size_t>(i)].x);
    EXPECT_FLOAT_EQ(right, 300.0f + 200.0f * 0.25f);
    // Half a dial: the fan covers only the right half (clockwise from the top).
    for (size_t i = 6; i < list.uiVertices().size(); ++i) EXPECT_GE(list.uiVertices()[i].x, 400.0f - 1e-3f);
}

TEST_F(InterfaceDrawListTest, TextsAreLaidOutInsideTheirRectangle) {
    const auto path = FindFontPath();
    if (!path) GTEST_SKIP() << "no interface font installed";
    auto font = FontAtlas::Load(*path);
    ASSERT_TRUE(font);
    Canvas& canvas = AddCanvas();
    Text* text = nullptr;
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Label", &canvas.transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {150.0f, 60.0f};  // 300 x 120 px around the centre
        text = &o.AddComponent<Text>();
        // The words have 7 + 3 + 5 + 5 + 6 = 26 letters, which gives the 26 quads of six vertices
        // expected below.
        text->text = "Squeeze the jelly slime gently";
        text->fontSize = 16;  // 32 px
        text->alignment = TextAnchor::MiddleCenter;
    });
    list.Build(*engine, 800, 600, font.get());
    ASSERT_EQ(list.uiBatches().size(), 1u);
    EXPECT_TRUE(list.uiBatches()[0].text);
    const Rect bounds = BatchBounds(0);
    EXPECT_GE(bounds.xMin(), 250.0f);
    EXPECT_LE(bounds.xMax(), 550.0f);
    // One line at 32 pixels would stay below 40 pixels in height, so a greater height shows that
    // there are at least two.
    EXPECT_GT(bounds.height, 40.0f) << "too wide for one line: it wraps";
    // The centre is allowed 30 pixels of play, since the bounds are those of the visible glyphs
    // and not of the lines they stand on.
    EXPECT_NEAR(bounds.center().x, 400.0f, 30.0f);
    EXPECT_NEAR(bounds.center().y, 300.0f, 30.0f);
    // Five words, no spaces drawn.
    EXPECT_EQ(list.uiBatches()[0].vertexCount, 6 * 26);
}

// A text is laid out once and drawn from its layout until what the layout depends on changes;
// a change of each shows at once, and a colour change needs no new layout.
TEST_F(InterfaceDrawListTest, TextsAreLaidOutAgainOnlyWhenTheirTextSizeOrRectangleChange) {
    const auto path = FindFontPath();
    if (!path) GTEST_SKIP() << "no interface font installed";
    auto font = FontAtlas::Load(*path);
    ASSERT_TRUE(font);
    Canvas& canvas = AddCanvas();
    Text* text = nullptr;
    RectTransform* rect = nullptr;
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Label", &canvas.transform());
        rect = &o.AddComponent<RectTransform>();
        rect->sizeDelta = {150.0f, 60.0f};
        text = &o.AddComponent<Text>();
        text->text = "Watch";
        text->fontSize = 16;
    });
    // Builds the list and gives the vertex count of the first batch, or 0 when nothing was drawn.
    // Layouts are made during this call, so textLayoutsMade() and BatchBounds must be read after
    // it.
    auto draw = [&] {
        list.Build(*engine, 800, 600, font.get());
        return list.uiBatches().empty() ? 0 : list.uiBatches()[0].vertexCount;
    };
    // Five letters, one quad of six vertices each.
    EXPECT_EQ(draw(), 6 * 5);
    EXPECT_EQ(list.textLayoutsMade(), 1);
    const Rect before = BatchBounds(0);
    text->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(draw(), 6 * 5);
    EXPECT_EQ(list.textLayoutsMade(), 1) << "drawn again unchanged: no new layout";
    EXPECT_EQ(list.uiVertices()[0].g, 0) << "the colour is applied to the kept layout";

    // One change to the label and the vertex count expected once it is drawn again.
    struct Change {
        const char* what;
        std::function<void()> apply;
        int vertices;
    };
    // The changes add up: the text stays "Watch it", with seven visible letters, for the size and
    // rectangle cases too.
    const Change changes[] = {
        {"text", [&] { text->text = "Watch it"; }, 6 * 7},
        {"size", [&] { text->fontSize = 20; }, 6 * 7},
        {"rectangle",
         [&] {
             // Only the position changes here, not the size, and a new layout is still expected.
             rect->anchoredPosition = {40.0f, 0.0f};
         },
         6 * 7},
    };
    long long made = list.textLayoutsMade();
    for (const Change& c : changes) {
        // Read before the change is applied. The bounds come from the previous build, so they are
        // those of the last drawing.
        const Rect last = BatchBounds(0);
        c.apply();
        EXPECT_EQ(draw(), c.vertices) << c.what;
        // The counter must rise by exactly one for each change; raising made here carries the
        // expected total to the next round.
        EXPECT_EQ(list.textLayoutsMade(), ++made) << c.what;
        EXPECT_NE(BatchBounds(0), last) << c.what << ": the glyphs follow the change";
    }
    EXPECT_NE(BatchBounds(0), before);
}

}  // namespace
}  // namespace squish
