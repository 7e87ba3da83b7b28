// Materials: a shader name, a main colour and texture with tiling, and named properties.
// Held by std::shared_ptr; a renderer's own instances are plain copies (see renderer.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/texture.h"

namespace squish {

// Render queues: opaque geometry first, then transparent layers back to front.
inline constexpr int kRenderQueueGeometry = 2000;
inline constexpr int kRenderQueueTransparent = 3000;

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string name;
    std::string shader = "Standard";         // which program the renderer draws with
    Color color = Color::White();            // main colour, also the property "_Color"
    std::shared_ptr<Texture2D> mainTexture;  // also the property "_MainTex"
    Vector2 mainTextureScale{1.0f, 1.0f};    // tiling of the main texture
    Vector2 mainTextureOffset{0.0f, 0.0f};
    // Draw order; kRenderQueueTransparent and above blend over what is behind (a decoration
    // layer drawn over the body).
    int renderQueue = kRenderQueueGeometry;
    [[nodiscard]] bool transparent() const { return renderQueue >= kRenderQueueTransparent; }

    // Named properties. "_Color" and "_MainTex" are the fields above. Setting a property that
    // is not there yet adds it; reading a missing one gives black / none / 0.
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    // Every named property, for the renderer to bind.
    [[nodiscard]] const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    [[nodiscard]] const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const {
        return textures_;
    }
    [[nodiscard]] const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

    // A copy named "<name> (Instance)"; textures are shared, not copied.
    [[nodiscard]] std::shared_ptr<Material> Instantiate() const;

private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace squish
