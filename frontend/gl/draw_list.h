// The CPU half of the renderer: walks the scene once per frame and turns cameras, lights, mesh
// renderers, sprites, particle systems and the user interface into flat, sorted lists of draws
// and vertices. No GL here, so benchmarks and tests can build a frame without a GPU; the GL
// half (renderer.h) only binds and draws what this lists.
//
// Order within one camera: opaque queues first (front to back), then transparent queues
// (sorting order, then back to front), each renderer's material slots in slot order as a
// tie-break, so a decoration layer in slot 0 draws over an opaque body in slot 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gl/font_atlas.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

struct MeshDraw {
    std::shared_ptr<Mesh> mesh;  // kept for the frame (GPU cache entries check it is alive)
    const Material* material = nullptr;
    Matrix4x4 model;
    float normalMatrix[9] = {};  // inverse transpose of the model's upper 3x3, column-major
    bool mirrored = false;       // negative scale: the winding flips
};

// Vertex of sprites and particles (world space) and of the interface (pixels, z unused).
struct QuadVertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct QuadBatch {
    std::shared_ptr<Texture2D> texture;  // none: a soft round dot (particles without a texture)
    const Material* material = nullptr;  // none: white, unlit
    int firstVertex = 0;                 // into DrawList::quadVertices(), six per quad
    int vertexCount = 0;
};

struct DrawItem {
    enum class Kind : std::uint8_t { Mesh, Quads } kind = Kind::Mesh;
    int index = 0;  // into meshDraws() or quadBatches()
    int queue = kRenderQueueGeometry;
    int sortingOrder = 0;
    float depth = 0.0f;          // view distance of the object's centre
    std::uint32_t sequence = 0;  // scene order then slot: the final tie-break
    [[nodiscard]] bool transparent() const { return queue >= kRenderQueueTransparent; }
};

struct CameraPass {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    int firstItem = 0;
    int itemCount = 0;
};

struct LightSetup {
    static constexpr int kMaxLights = 2;
    Vector3 towardsLight[kMaxLights] = {{0, 1, 0}, {0, 1, 0}};   // unit
    Color color[kMaxLights] = {Color::Black(), Color::Black()};  // sRGB
    float intensity[kMaxLights] = {0.0f, 0.0f};
    int count = 0;
};

struct UiBatch {
    std::shared_ptr<Texture2D> texture;  // none: white (or the font atlas when `text`)
    bool text = false;                   // drawn with the font atlas's coverage
    int firstVertex = 0;                 // into uiVertices()
    int vertexCount = 0;
};

class DrawList {
public:
    // Rebuilds every list for one frame drawn at `width` x `height` px. `font` lays out texts
    // (none: texts are skipped). The lists keep their storage between frames, so a frame of an
    // unchanged scene allocates nothing.
    void Build(Engine& engine, int width, int height, const FontAtlas* font);

    [[nodiscard]] const std::vector<CameraPass>& passes() const { return passes_; }
    [[nodiscard]] const std::vector<DrawItem>& items() const { return items_; }
    [[nodiscard]] const std::vector<MeshDraw>& meshDraws() const { return meshDraws_; }
    [[nodiscard]] const std::vector<QuadBatch>& quadBatches() const { return quadBatches_; }
    [[nodiscard]] const std::vector<QuadVertex>& quadVertices() const { return quadVertices_; }
    [[nodiscard]] const std::vector<UiBatch>& uiBatches() const { return uiBatches_; }
    [[nodiscard]] const std::vector<QuadVertex>& uiVertices() const { return uiVertices_; }
    [[nodiscard]] const LightSetup& lights() const { return lights_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    void CollectLights(Engine& engine);
    void BuildPass(Camera& camera);
    void AddMeshRenderer(MeshRenderer& renderer, const CameraPass& pass, std::uint32_t sequence);
    void AddSprite(SpriteRenderer& renderer, const CameraPass& pass, std::uint32_t sequence);
    void AddParticles(ParticleSystem& system, const CameraPass& pass, std::uint32_t sequence);
    void BuildInterface(Engine& engine, const FontAtlas* font);
    void AddUiQuad(const std::shared_ptr<Texture2D>& texture, bool text, Rect rect, float u0, float v0, float u1,
                   float v1, Color color, const Rect* clip);
    void AddUiTriangle(const std::shared_ptr<Texture2D>& texture, const QuadVertex corner[3], const Rect* clip);
    void AddImage(const Image& image, Color color, const Rect* clip);
    void AddText(const Text& text, Color color, const FontAtlas& font, const Rect* clip);
    // Wraps and aligns `text` in `r` at `px`: its glyphs' screen rectangles (both passes of bold).
    void LayOutText(const Text& text, const FontAtlas& font, Rect r, float px, std::vector<GlyphQuad>& out);
    UiBatch& UiBatchFor(const std::shared_ptr<Texture2D>& texture, bool text);

    int width_ = 0, height_ = 0;
    std::vector<CameraPass> passes_;
    std::vector<DrawItem> items_;
    std::vector<MeshDraw> meshDraws_;
    std::vector<QuadBatch> quadBatches_;
    std::vector<QuadVertex> quadVertices_;
    std::vector<UiBatch> uiBatches_;
    std::vector<QuadVertex> uiVertices_;
    LightSetup lights_;
    // Scene walks, kept between frames.
    std::vector<Camera*> cameras_;
    std::vector<Light*> sceneLights_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Graphic*> graphics_;
    std::vector<GlyphQuad> glyphs_;                 // scratch of one text
    std::vector<std::pair<size_t, size_t>> lines_;  // scratch: [begin, end) of each wrapped line
    // A text's glyphs as last laid out, with what the layout was made from.
    struct TextLayout {
        const Text* text = nullptr;
        const FontAtlas* font = nullptr;
        std::string string;
        float px = 0.0f;
        Rect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool bold = false;
        float lineSpacing = 1.0f;
        bool valid = false;
        int usedInFrame = 0;  // the Build that last drew it
        std::vector<GlyphQuad> quads;
    };
    static constexpr int kKeptLayoutBuilds = 120;  // about 2 s at 60 frames per second
    std::vector<TextLayout> textLayouts_;          // the texts drawn in the last kKeptLayoutBuilds
    int layoutFrame_ = 0;                          // Builds so far
    long long textLayoutsMade_ = 0;

public:
    // Texts laid out since this list was made (a cache miss each): for tests and benchmarks.
    [[nodiscard]] long long textLayoutsMade() const { return textLayoutsMade_; }
};

}  // namespace squish
