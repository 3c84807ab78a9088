#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiKit.h"
#include "game/tutorial/BaseHandTutorial.h"
#include "platform/content/TemplateRef.h"

namespace platform {
class Asset;
class Node;
class Sprite;
class TypeRegistry;
}  // namespace platform

/// The tutorials' content: the five hand widget templates (hand picture, hand
/// container, text bubble with its label, canvas group), the eight-slide hand's
/// figure-eight clip, and the tutorial canvas with its overlay and TutorialService.
class TutorialContent {
public:
    /// Writes a file of the content folder; false with a message.
    using WriteFile = std::function<bool(const std::string& path, const std::string& text, std::string& error)>;
    /// Loads an asset of the content folder and keeps it alive; null with a message.
    using LoadAsset = std::function<std::shared_ptr<platform::Asset>(const std::string& path, std::string& error)>;
    using SpriteLookup = std::function<platform::Sprite*(const std::string&)>;

    /// The widget templates, one per kind, in the order the service lists them.
    static const std::vector<std::string>& TemplatePaths();
    static constexpr const char* kEightClip = "clips/EightSlide.json";

    TutorialContent(const platform::TypeRegistry& registry, SpriteLookup sprites);

    /// Writes the clip and the widget templates and loads them back for the service.
    bool Write(const WriteFile& write, const LoadAsset& load, std::string& error);
    /// The tutorial canvas under `root`, drawn above every other canvas, with the
    /// service listing the templates Write loaded and a switched-off dimming overlay.
    platform::Node& BuildCanvas(platform::Node& root) const;

private:
    std::unique_ptr<platform::Node> BuildWidget(const std::string& kind, bool banner) const;
    std::string EightClipText(std::string& error) const;

    const platform::TypeRegistry& registry;
    SpriteLookup sprites;
    UiKit ui;
    std::vector<platform::TemplateRef<Tarnwell::BaseHandTutorial>> templates;
};
