#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace platform {

class TypeRegistry;

/// A shader name with the values it is drawn with: float, colour and texture
/// properties by name, keywords switched on, string tags and a render queue.
/// Copying makes an independent material (a new object with equal values), which is
/// how a renderer gets an instance of its own to recolour.
class Material : public Asset {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    Material(const Material& other);
    /// Takes over every value of `other`; this material keeps its identity.
    Material& operator=(const Material& other);

    std::string shader;
    /// Draw order bucket; -1 means the shader's own queue.
    int renderQueue = -1;

    // Properties. A missing property reads as 0, clear, or no texture: the shader's
    // own defaults are the frontend's business.
    bool HasProperty(std::string_view property) const;
    bool HasFloat(std::string_view property) const { return floats.count(std::string(property)) != 0; }
    bool HasColor(std::string_view property) const { return colors.count(std::string(property)) != 0; }
    bool HasTexture(std::string_view property) const { return textures.count(std::string(property)) != 0; }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    /// Integers are stored as floats and read back truncated toward zero.
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value) { colors[std::string(property)] = value; }
    /// The texture set under `property`, or null (also when it was set to null).
    Texture* GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, Texture* texture) { textures[std::string(property)] = Ref<Texture>(texture); }
    /// The main tint, "_Color".
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, float, std::less<>>& floatProperties() const { return floats; }
    const std::map<std::string, Color, std::less<>>& colorProperties() const { return colors; }
    const std::map<std::string, Ref<Texture>, std::less<>>& textureProperties() const { return textures; }

    // Keywords select shader variants.
    void EnableKeyword(std::string_view keyword) { keywordSet.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool on) { on ? EnableKeyword(keyword) : DisableKeyword(keyword); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywordSet.count(std::string(keyword)) != 0; }
    /// The keywords switched on, sorted.
    const std::set<std::string, std::less<>>& keywords() const { return keywordSet; }

    // Tags ("RenderType" and the like). Setting an empty value removes the tag.
    void SetOverrideTag(std::string_view tag, std::string_view value);
    std::string GetTag(std::string_view tag, std::string_view defaultValue = "") const;
    const std::map<std::string, std::string, std::less<>>& tags() const { return tagMap; }

    /// Takes over the properties, keywords, tags and queue of `other`, not its shader or name.
    void CopyPropertiesFrom(const Material& other);

private:
    // Content files hold the whole property tables, read straight into place.
    friend void RegisterRenderTypes(TypeRegistry& registry);

    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Ref<Texture>, std::less<>> textures;
    std::set<std::string, std::less<>> keywordSet;
    std::map<std::string, std::string, std::less<>> tagMap;
};

}  // namespace platform
