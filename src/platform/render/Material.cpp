/*
 * Copies materials and looks up their values by name. Assignment takes the path, name and shader,
 * then leaves the rest to CopyPropertiesFrom(), so a new field must be added to one of the two or
 * copies will lack it. Lookups use find(), so reading a missing name adds no entry.
 */
#include "platform/render/Material.h"

namespace platform {

// The base starts as a fresh Asset, so the copy does not take the identity of `other`.
Material::Material(const Material& other) : Asset() { *this = other; }

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    path = other.path;
    name = other.name;
    shader = other.shader;
    CopyPropertiesFrom(other);
    return *this;
}

void Material::CopyPropertiesFrom(const Material& other) {
    if (this == &other) return;
    renderQueue = other.renderQueue;
    // Whole tables are replaced: a property set only on this material is gone afterwards. Textures
    // are shared with `other`, not duplicated.
    floats = other.floats;
    colors = other.colors;
    textures = other.textures;
    keywordSet = other.keywordSet;
    tagMap = other.tagMap;
}

bool Material::HasProperty(std::string_view property) const {
    // Each kind has its own table, so one name can hold a float, a colour and a texture at once.
    return HasFloat(property) || HasColor(property) || HasTexture(property);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? Color::clear() : it->second;
}

Texture* Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.get();
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywordSet.find(keyword);
    if (it != keywordSet.end()) keywordSet.erase(it);
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    if (value.empty()) {
        auto it = tagMap.find(tag);
        if (it != tagMap.end()) tagMap.erase(it);
        return;
    }
    tagMap[std::string(tag)] = std::string(value);
}

std::string Material::GetTag(std::string_view tag, std::string_view defaultValue) const {
    auto it = tagMap.find(tag);
    return it == tagMap.end() ? std::string(defaultValue) : it->second;
}

}  // namespace platform
