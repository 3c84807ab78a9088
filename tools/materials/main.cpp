// crashroads-materials: the textures of the materials, and the materials set up.
//
//   crashroads-materials [--content DIR] [--textures]
//
// With --textures it first writes DIR/textures/Sky.png (the sky as a cube map: six
// faces stacked) and DIR/textures/Leaves.png (a foliage mask for cut-out leaves) with
// their texture assets Sky.json and Leaves.json. Then, for every material file under
// DIR/materials, it runs the feature manager of "CustomMobile/Universal" within the
// material's own "_LodLimit" (UpdateMaterialInstance, then SetAllKeywords) and writes
// the material back with its keywords, blend state and queue. Nothing random and no
// time stamps: every run writes the same bytes, and a second run changes nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "game/GameTypes.h"
#include "game/shader/ShaderFeatureManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/services/PngWriter.h"

namespace {

using platform::Color;

constexpr int kSkyFace = 32;
constexpr int kLeaves = 32;

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

void Put(std::vector<std::uint8_t>& rgba, const Color& c) {
    for (float v : {c.r, c.g, c.b, c.a})
        rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
}

// The sky seen along `dir`: deep blue overhead, pale at the horizon, grey ground below.
Color SkyColour(glm::vec3 dir) {
    dir = glm::normalize(dir);
    const Color zenith{0.36f, 0.56f, 0.86f, 1}, horizon{0.86f, 0.91f, 0.96f, 1}, ground{0.42f, 0.44f, 0.43f, 1};
    if (dir.y >= 0) return Mix(horizon, zenith, std::pow(dir.y, 0.6f));
    return Mix(horizon, ground, std::min(1.0f, -dir.y * 4.0f));
}

// Faces +x, -x, +y, -y, +z, -z from the top of the picture, each top row first, in
// the orientation GL reads cube faces in.
std::vector<std::uint8_t> SkyPixels() {
    std::vector<std::uint8_t> rgba;
    for (int face = 0; face < 6; ++face) {
        for (int y = 0; y < kSkyFace; ++y) {
            for (int x = 0; x < kSkyFace; ++x) {
                const float s = 2.0f * (static_cast<float>(x) + 0.5f) / kSkyFace - 1.0f;
                const float t = 2.0f * (static_cast<float>(y) + 0.5f) / kSkyFace - 1.0f;
                const glm::vec3 dirs[6] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
                Put(rgba, SkyColour(dirs[face]));
            }
        }
    }
    return rgba;
}

std::uint32_t Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// White leaves with gaps: round clumps on a coarse grid, jittered, so light shows
// through a canopy cut out at alpha 0.5. Tiles seamlessly.
std::vector<std::uint8_t> LeafPixels() {
    std::vector<std::uint8_t> rgba;
    constexpr int cell = 8;
    for (int y = 0; y < kLeaves; ++y) {
        for (int x = 0; x < kLeaves; ++x) {
            float nearest = 1e9f;
            for (int cy = -1; cy <= kLeaves / cell; ++cy) {
                for (int cx = -1; cx <= kLeaves / cell; ++cx) {
                    const int wx = (cx + kLeaves / cell) % (kLeaves / cell), wy = (cy + kLeaves / cell) % (kLeaves / cell);
                    const std::uint32_t h = Hash(wx, wy);
                    const float px = static_cast<float>(cx * cell) + static_cast<float>(h % cell);
                    const float py = static_cast<float>(cy * cell) + static_cast<float>(h / cell % cell);
                    nearest = std::min(nearest, std::hypot(static_cast<float>(x) - px, static_cast<float>(y) - py));
                }
            }
            const float shade = 0.8f + 0.2f * static_cast<float>(Hash(x, y) % 100) / 100.0f;
            Put(rgba, Color{shade, shade, shade, nearest < 5.6f ? 1.0f : 0.0f});
        }
    }
    return rgba;
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::string error;
    if (!platform::AtomicFile::Write(file, text, error)) {
        std::fprintf(stderr, "crashroads-materials: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::string TextureAsset(const char* file, int width, int height, const char* flag) {
    return std::string("{\n  \"format\": 1,\n  \"asset\": \"Texture\",\n  \"fields\": {\n    \"width\": ") +
           std::to_string(width) + ",\n    \"height\": " + std::to_string(height) + ",\n    \"file\": \"" + file +
           "\",\n    \"" + flag + "\": true\n  }\n}\n";
}

bool WriteTextures(const std::filesystem::path& content) {
    const std::filesystem::path folder = content / "textures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<std::uint8_t> sky = SkyPixels(), leaves = LeafPixels();
    if (!platform::PngWriter::Write(folder / "Sky.png", kSkyFace, 6 * kSkyFace, sky) ||
        !platform::PngWriter::Write(folder / "Leaves.png", kLeaves, kLeaves, leaves))
        return false;
    if (!WriteText(folder / "Sky.json", TextureAsset("textures/Sky.png", kSkyFace, 6 * kSkyFace, "cube")) ||
        !WriteText(folder / "Leaves.json", TextureAsset("textures/Leaves.png", kLeaves, kLeaves, "repeat")))
        return false;
    std::printf("textures/Sky.png: sky cube map, %d px faces\ntextures/Leaves.png: foliage mask\n", kSkyFace);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = platform::DefaultContentFolder();
    bool textures = false;
    platform::CommandLine::ToolAsks asks;
    platform::CommandLine line = platform::CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the content folder (default: the build's)", platform::CommandLine::Value(content));
    line.Add("--textures", {}, "writes the material textures first", platform::CommandLine::Flag(textures));
    if (const auto exit = line.ParseForTool(argc, argv, "crashroads-materials",
                                            "  Writes the material textures (with --textures), then sets up every "
                                            "DIR/materials/*.json\n  with the feature manager of the universal shader "
                                            "within its \"_LodLimit\".\n",
                                            asks))
        return *exit;
    platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    if (textures && !WriteTextures(content)) return 1;

    RegisterGameTypes(platform::TypeRegistry::Global());
    platform::AssetDatabase assets(content);
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(content) / "materials", ec))
        if (entry.path().extension() == ".json") files.push_back("materials/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    auto& manager = UniversalShaderUtility::FeatureManager();
    for (const std::string& file : files) {
        auto material = assets.Load<platform::Material>(file);
        if (!material) return 1;
        if (!UniversalShaderUtility::IsUsingMobileUniversalShader(material.get())) {
            std::printf("%s: shader %s, left as it is\n", file.c_str(), material->shader.c_str());
            continue;
        }
        manager.UpdateMaterialInstance(material.get());
        manager.SetAllKeywords(material.get());
        if (!assets.Save(*material, file)) return 1;
        std::string keywords;
        for (const std::string& k : material->keywords()) keywords += (keywords.empty() ? "" : " ") + k;
        std::printf("%s: cost %d of %d: %s\n", file.c_str(), manager.MaxCurrentLod(), material->GetInt("_LodLimit"),
                    keywords.c_str());
    }
    return 0;
}
