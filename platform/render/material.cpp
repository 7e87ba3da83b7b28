/*
 * Reads and writes material properties by name. The main colour and texture names go to their
 * public fields; other names are searched linearly in one list per type, so the same name can
 * exist separately as a colour, a texture and a float.
 */
#include "platform/render/material.h"

namespace squish {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

// The decltype gives the null the same pointer type as a match, for const and non-const lists
// alike; list[0] is not evaluated, so an empty list is fine.
template <class List>
auto* FindIn(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.first == name) return &entry;
    return static_cast<decltype(&list[0])>(nullptr);
}

}  // namespace

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColor) {
        color = value;
        return;
    }
    if (auto* e = FindIn(colors_, property))
        e->second = value;
    else
        colors_.emplace_back(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (auto* e = FindIn(colors_, property)) return e->second;
    return Color::Black();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == kMainTex) {
        // The field holds only a Texture2D, so a texture of another kind leaves it null.
        mainTexture = std::dynamic_pointer_cast<Texture2D>(texture);
        return;
    }
    if (auto* e = FindIn(textures_, property))
        e->second = std::move(texture);
    else
        textures_.emplace_back(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    if (auto* e = FindIn(textures_, property)) return e->second;
    return nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* e = FindIn(floats_, property))
        e->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    if (auto* e = FindIn(floats_, property)) return e->second;
    return 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
    // The two built-in names count as present even when mainTexture is null.
    return property == kColor || property == kMainTex || FindIn(colors_, property) || FindIn(textures_, property) ||
           FindIn(floats_, property);
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    // Copying a copy adds the suffix again: "Body (Instance) (Instance)".
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace squish
