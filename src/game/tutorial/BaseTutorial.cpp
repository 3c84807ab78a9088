/*
 * Shows a tutorial's two texts as header banners created through the tutorial service, keeping a
 * reference to the latest one so that hiding acts on it. The state number gates the mid phase and
 * the end, while the level-end callback and destruction only hide the banner.
 */
#include "game/tutorial/BaseTutorial.h"

#include "game/flow/UIManager.h"
#include "platform/core/Log.h"

std::string BaseTutorial::DisplayText(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds check keeps a lone trailing backslash as it is. "Hit\nit" ends up as "HIt", a
        // line break, "It".
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            lines += '\n';
            ++i;
        } else {
            lines += text[i];
        }
    }
    for (char& c : lines)
        if (c == 'i') c = 'I';
    return lines;
}

Tarnwell::TutorialService* BaseTutorial::Service() {
    if (!tutorialService) tutorialService = Tarnwell::TutorialService::Instance();
    return tutorialService.get();
}

void BaseTutorial::Awake() {
    levelEndSubscription = UIManager::OnLevelEnd.Add([this] { OnExit(); });
}

void BaseTutorial::OnDestroy() {
    // The callback captures this component, so it has to leave the list before the component goes.
    UIManager::OnLevelEnd.Remove(levelEndSubscription);
    levelEndSubscription = 0;
    OnExit();
}

void BaseTutorial::StartTutorial() { StartText1(); }

void BaseTutorial::StartMidPhase() {
    if (state != 0) return;
    state = 1;
    // Hide first: showing the second text replaces the reference, and the first banner could no
    // longer be reached.
    HideBanner();
    StartText2();
}

void BaseTutorial::EndTutorial() {
    if (state != 1) return;
    state = 2;
    HideBanner();
}

void BaseTutorial::OnExit() { HideBanner(); }

void BaseTutorial::HideBanner() {
    if (headerTextTutorial) headerTextTutorial->Disappear();
}

void BaseTutorial::StartText1() { ShowBanner(text1); }

void BaseTutorial::StartText2() { ShowBanner(text2); }

void BaseTutorial::ShowBanner(const std::string& text) {
    Tarnwell::TutorialService* service = Service();
    Tarnwell::HeaderTextTutorial* banner = service ? service->Create<Tarnwell::HeaderTextTutorial>() : nullptr;
    // Stored before the null check, so a failed creation also clears the old reference.
    headerTextTutorial = banner;
    if (!banner) return;
    std::string oneLine = DisplayText(text);
    for (char& c : oneLine)
        if (c == '\n') c = ' ';
    platform::Log::Info("Tutorial text: " + oneLine, this);
    banner->SetAppearPosition({0, 500});
    banner->SetText(DisplayText(text));
    banner->SetMovementType(Tarnwell::MovementType::WhileAnchor);
    banner->Appear();
}
