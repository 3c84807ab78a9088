#pragma once

#include <functional>
#include <memory>

#include "app/web/SolutionTaps.h"
#include "platform/input/InputSource.h"

namespace app {

/// The input of a shared solution's playback: the link's taps on the cars, and of the
/// viewer's own input only what leaves or pauses the playback: keys (Escape pauses)
/// and presses on a button (PAUSE, the pause panel's RESUME and MENU). A press of the
/// viewer's that meets no button is dropped, so no finger spoils the solution.
class PlaybackInput : public platform::InputSource {
public:
    /// `onButton` says whether a window point lies on a button the viewer may press.
    PlaybackInput(std::shared_ptr<SolutionInput> link, std::shared_ptr<platform::InputSource> own,
                  std::function<bool(glm::vec2)> isButton)
        : solution(std::move(link)), viewer(std::move(own)), onButton(std::move(isButton)) {}

    void Poll(platform::InputEvents& events) override;
    const SolutionInput& taps() const { return *solution; }

private:
    std::shared_ptr<SolutionInput> solution;
    std::shared_ptr<platform::InputSource> viewer;
    std::function<bool(glm::vec2)> onButton;
    /// The viewer's press on a button is under way: its release is the viewer's too.
    bool holding = false;
};

}  // namespace app
