// The interface part of the draw list: every visible graphic of every canvas, in drawing order,
// as screen-space triangles batched by texture. Images draw their sprite (or a plain rectangle),
// Sliced images as nine patches, Filled images cut to their fill amount; texts are laid out with
// the font atlas, wrapped to their rectangle and aligned; pressed and disabled controls are
// tinted the usual way.
// Graphics under a RectMask2D are clipped to it on the CPU, so clipping never breaks a batch.
#include <algorithm>
#include <cmath>

#include "frontend/gl/draw_list.h"
#include "frontend/gl/font_atlas.h"

namespace squish {

namespace {

constexpr float kPressedTint = 0.78f;  // colour multiplier of a pressed control's graphic
constexpr float kDisabledTint = 0.6f;  // and of one that is not interactable
constexpr float kDisabledAlpha = 0.5f;
constexpr int kRadialSegments = 48;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

QuadVertex Vertex(float x, float y, float u, float v, Color c) {
    QuadVertex q;
    q.x = x;
    q.y = y;
    q.u = u;
    q.v = v;
    q.r = Byte(c.r);
    q.g = Byte(c.g);
    q.b = Byte(c.b);
    q.a = Byte(c.a);
    return q;
}

// The tint a Selectable puts on its target graphic.
Color Tinted(const Graphic& graphic, Color c) {
    const Selectable* owner = graphic.gameObject().GetComponent<Selectable>();
    if (!owner) {
        // The usual set-up: the control sits on the parent of its background image.
        const Transform* parent = graphic.transform().parent();
        owner = parent ? parent->gameObject().GetComponent<Selectable>() : nullptr;
    }
    if (!owner || owner->targetGraphic.get() != &graphic) return c;
    if (!owner->IsInteractable())
        return {c.r * kDisabledTint, c.g * kDisabledTint, c.b * kDisabledTint, c.a * kDisabledAlpha};
    if (owner->isPressed()) return {c.r * kPressedTint, c.g * kPressedTint, c.b * kPressedTint, c.a};
    return c;
}

}  // namespace

UiBatch& DrawList::UiBatchFor(const std::shared_ptr<Texture2D>& texture, bool text) {
    if (uiBatches_.empty() || uiBatches_.back().text != text || (!text && uiBatches_.back().texture != texture)) {
        UiBatch batch;
        batch.texture = text ? nullptr : texture;
        batch.text = text;
        batch.firstVertex = static_cast<int>(uiVertices_.size());
        uiBatches_.push_back(std::move(batch));
    }
    return uiBatches_.back();
}

void DrawList::AddUiQuad(const std::shared_ptr<Texture2D>& texture, bool text, Rect r, float u0, float v0, float u1,
                         float v1, Color color, const Rect* clip) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
    if (clip) {
        // Cut the quad to the clip rectangle, moving the uv along with the edges.
        const float cx0 = std::max(x0, clip->xMin()), cy0 = std::max(y0, clip->yMin());
        const float cx1 = std::min(x1, clip->xMax()), cy1 = std::min(y1, clip->yMax());
        if (cx0 >= cx1 || cy0 >= cy1) return;
        const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
        const float nu0 = u0 + (cx0 - x0) * du, nu1 = u0 + (cx1 - x0) * du;
        const float nv0 = v0 + (cy0 - y0) * dv, nv1 = v0 + (cy1 - y0) * dv;
        x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1, u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    }
    UiBatch& batch = UiBatchFor(texture, text);
    const QuadVertex a = Vertex(x0, y0, u0, v0, color), b = Vertex(x1, y0, u1, v0, color);
    const QuadVertex c = Vertex(x1, y1, u1, v1, color), d = Vertex(x0, y1, u0, v1, color);
    uiVertices_.insert(uiVertices_.end(), {a, b, c, a, c, d});
    batch.vertexCount += 6;
}

void DrawList::AddUiTriangle(const std::shared_ptr<Texture2D>& texture, const QuadVertex corner[3], const Rect* clip) {
    if (clip) {
        // Radial fills are rare inside scroll views: drop triangles that leave the view.
        for (int k = 0; k < 3; ++k)
            if (corner[k].x < clip->xMin() || corner[k].x > clip->xMax() || corner[k].y < clip->yMin() ||
                corner[k].y > clip->yMax())
                return;
    }
    UiBatch& batch = UiBatchFor(texture, false);
    uiVertices_.insert(uiVertices_.end(), {corner[0], corner[1], corner[2]});
    batch.vertexCount += 3;
}

void DrawList::AddImage(const Image& image, Color color, const Rect* clip) {
    const Rect r = image.DrawRect();
    std::shared_ptr<Texture2D> texture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (image.sprite && image.sprite->texture) {
        texture = image.sprite->texture;
        const float tw = static_cast<float>(std::max(1, texture->width()));
        const float th = static_cast<float>(std::max(1, texture->height()));
        u0 = image.sprite->rect.xMin() / tw;
        u1 = image.sprite->rect.xMax() / tw;
        v0 = image.sprite->rect.yMin() / th;
        v1 = image.sprite->rect.yMax() / th;
    }
    if (image.type == ImageType::Sliced && texture) {
        // Nine patches: the corners keep their size, the edges and the middle stretch. Sprites
        // carry no border, so a sliced sprite's corner is half its shorter side (rounded bars
        // and panels), drawn at one canvas unit per sprite pixel.
        const float bs = std::min(image.sprite->rect.width, image.sprite->rect.height) * 0.5f;
        const Vector2 scale = image.rectTransform() ? image.rectTransform()->ScreenScale() : Vector2{1, 1};
        const float bx = std::min(bs * scale.x, r.width * 0.5f), by = std::min(bs * scale.y, r.height * 0.5f);
        const float bu = bs / static_cast<float>(std::max(1, texture->width()));
        const float bv = bs / static_cast<float>(std::max(1, texture->height()));
        const float xs[4] = {r.x, r.x + bx, r.xMax() - bx, r.xMax()};
        const float ys[4] = {r.y, r.y + by, r.yMax() - by, r.yMax()};
        const float us[4] = {u0, u0 + bu, u1 - bu, u1};
        const float vs[4] = {v0, v0 + bv, v1 - bv, v1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                AddUiQuad(texture, false, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1],
                          vs[j + 1], color, clip);
        return;
    }
    if (image.type != ImageType::Filled) {
        AddUiQuad(texture, false, r, u0, v0, u1, v1, color, clip);
        return;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            AddUiQuad(texture, false, {r.x, r.y, r.width * fill, r.height}, u0, v0, u0 + (u1 - u0) * fill, v1, color,
                      clip);
            break;
        case FillMethod::Vertical:
            AddUiQuad(texture, false, {r.x, r.y, r.width, r.height * fill}, u0, v0, u1, v0 + (v1 - v0) * fill, color,
                      clip);
            break;
        case FillMethod::Radial360: {
            // A fan from the centre, clockwise from the top, its rim on the rectangle's edge.
            const Vector2 c = r.center();
            auto rim = [&](float angle) {
                const float dx = std::sin(angle), dy = std::cos(angle);
                const float sx = std::fabs(dx) > 1e-6f ? (r.width * 0.5f) / std::fabs(dx) : 1e9f;
                const float sy = std::fabs(dy) > 1e-6f ? (r.height * 0.5f) / std::fabs(dy) : 1e9f;
                const float s = std::min(sx, sy);
                const float x = c.x + dx * s, y = c.y + dy * s;
                const float fu = (x - r.x) / r.width, fv = (y - r.y) / r.height;
                return Vertex(x, y, u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv, color);
            };
            const QuadVertex centre = Vertex(c.x, c.y, (u0 + u1) * 0.5f, (v0 + v1) * 0.5f, color);
            const int segments = std::max(1, static_cast<int>(std::ceil(fill * kRadialSegments)));
            const float total = fill * 6.28318530718f;
            for (int k = 0; k < segments; ++k) {
                const float a0 = total * static_cast<float>(k) / static_cast<float>(segments);
                const float a1 = total * static_cast<float>(k + 1) / static_cast<float>(segments);
                const QuadVertex tri[3] = {centre, rim(a0), rim(a1)};
                AddUiTriangle(texture, tri, clip);
            }
            break;
        }
    }
}

void DrawList::AddText(const Text& text, Color color, const FontAtlas& font, const Rect* clip) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    const Rect r = rt->ScreenRect();
    const float px = static_cast<float>(text.fontSize) * rt->ScreenScale().y;
    if (px < 1.0f) return;
    // A text is laid out again only when what its layout depends on changed: the string, the
    // pixel size, the rectangle, the alignment, the spacing, boldness or the font.
    TextLayout* layout = nullptr;
    for (TextLayout& l : textLayouts_)
        if (l.text == &text) {
            layout = &l;
            break;
        }
    if (!layout) {
        textLayouts_.push_back(TextLayout{});
        layout = &textLayouts_.back();
        layout->text = &text;
    }
    layout->usedInFrame = layoutFrame_;
    if (!layout->valid || layout->font != &font || layout->string != text.text || layout->px != px ||
        layout->rect != r || layout->alignment != text.alignment || layout->bold != text.bold ||
        layout->lineSpacing != text.lineSpacing) {
        layout->font = &font;
        layout->string = text.text;
        layout->px = px;
        layout->rect = r;
        layout->alignment = text.alignment;
        layout->bold = text.bold;
        layout->lineSpacing = text.lineSpacing;
        LayOutText(text, font, r, px, layout->quads);
        layout->valid = true;
        ++textLayoutsMade_;
    }
    for (const GlyphQuad& g : layout->quads)
        AddUiQuad(nullptr, true, {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.u0, g.v0, g.u1, g.v1, color, clip);
}

void DrawList::LayOutText(const Text& text, const FontAtlas& font, Rect r, float px, std::vector<GlyphQuad>& out) {
    out.clear();
    const float lineHeight = font.LineHeight(px) * text.lineSpacing;
    const float maxWidth = r.width;
    const std::string_view s = text.text;

    // Wrap into lines at spaces (a word longer than the rectangle gets a line of its own).
    lines_.clear();
    size_t lineStart = 0;
    while (lineStart <= s.size()) {
        const size_t newline = std::min(s.find('\n', lineStart), s.size());
        size_t begin = lineStart;
        while (true) {
            size_t end = newline, lastBreak = std::string_view::npos;
            float width = 0.0f;
            for (size_t i = begin; i < newline;) {
                const size_t at = i;
                const std::uint32_t cp = NextCodepoint(s, i);
                width += font.MeasureLine(s.substr(at, i - at), px);
                if (cp == ' ') lastBreak = at;
                if (width > maxWidth && lastBreak != std::string_view::npos && lastBreak > begin) {
                    end = lastBreak;
                    break;
                }
            }
            lines_.emplace_back(begin, end);
            if (end >= newline) break;
            begin = end + 1;  // skip the space the line broke at
        }
        if (newline >= s.size()) break;
        lineStart = newline + 1;
    }

    const int column = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(text.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    float top = r.yMax();
    if (row == 1) top = r.y + (r.height + blockHeight) * 0.5f;
    if (row == 2) top = r.y + blockHeight;
    const float ascent = font.Ascent(px);
    // Half the line gap above the first line keeps the block centred on its glyphs.
    const float lead = (lineHeight - (font.Ascent(px) - font.Descent(px))) * 0.5f;
    for (size_t k = 0; k < lines_.size(); ++k) {
        const std::string_view line = s.substr(lines_[k].first, lines_[k].second - lines_[k].first);
        const float width = font.MeasureLine(line, px);
        float x = r.x;
        if (column == 1) x = r.x + (r.width - width) * 0.5f;
        if (column == 2) x = r.xMax() - width;
        const float baseline = top - lead - ascent - lineHeight * static_cast<float>(k);
        glyphs_.clear();
        font.LayoutLine(line, px, {std::round(x), std::round(baseline)}, glyphs_);
        const int passes = text.bold ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const float dx = pass == 0 ? 0.0f : std::max(1.0f, px / 28.0f);
            for (const GlyphQuad& g : glyphs_)
                out.push_back({g.x0 + dx, g.y0, g.x1 + dx, g.y1, g.u0, g.v0, g.u1, g.v1});
        }
    }
}

void DrawList::BuildInterface(Engine& engine, const FontAtlas* font) {
    const UiEventSystem* ui = engine.FindSystem<UiEventSystem>();
    if (!ui) return;
    ui->CollectGraphics(graphics_);
    // Layouts of texts not drawn for kKeptLayoutBuilds go; one that comes back sooner (a pop-up
    // shown again) is not laid out again. A text gone and another at its address are told apart
    // by comparing everything the layout depends on.
    std::erase_if(textLayouts_,
                  [this](const TextLayout& l) { return l.usedInFrame + kKeptLayoutBuilds < layoutFrame_; });
    ++layoutFrame_;
    for (const Graphic* g : graphics_) {
        Color color = g->color;
        color.a = g->EffectiveAlpha();
        color = Tinted(*g, color);
        if (color.a <= 0.0f) continue;
        Rect clipRect;
        const Rect* clip = ClipRectOf(g->gameObject(), clipRect) ? &clipRect : nullptr;
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            AddImage(*image, color, clip);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (font) AddText(*text, color, *font, clip);
        }
    }
}

}  // namespace squish
