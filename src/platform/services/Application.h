#pragma once

#include <filesystem>

namespace platform {

/// Where the game keeps its files, and the frame rate the frontend aims for.
class Application {
public:
    /// `$XDG_DATA_HOME/crashroads/data`, else `~/.local/share/crashroads/data`,
    /// unless overridden. Not created until something writes there.
    static std::filesystem::path dataFolder();
    /// Overrides the data folder (tests, a command-line option); empty restores the default.
    static void SetDataFolder(const std::filesystem::path& folder);
    /// The default data folder, ignoring any override.
    static std::filesystem::path DefaultDataFolder();

    /// Creates `folder` and its missing parents. True when it exists afterwards as a
    /// folder; otherwise logs an error naming the folder and the reason.
    static bool CreateFolder(const std::filesystem::path& folder);

    /// Frames per second the frontend paces the window run to; 0 or less means uncapped.
    static int targetFrameRate() { return frameRate; }
    static void setTargetFrameRate(int fps) { frameRate = fps; }
    static constexpr int defaultFrameRate = 60;

    /// Whether the run can end at the player's wish (a desktop window); false by default.
    static bool canQuit() { return quitAllowed; }
    static void setCanQuit(bool value) { quitAllowed = value; }
    /// Asks the run to end after the current frame; ignored unless canQuit.
    static void Quit() { quitAsked = quitAsked || quitAllowed; }
    static bool quitRequested() { return quitAsked; }
    /// Forgets a quit asked for (a static reset does it too).
    static void ClearQuitRequest() { quitAsked = false; }

private:
    static inline int frameRate = defaultFrameRate;
    static inline bool quitAllowed = false;
    static inline bool quitAsked = false;
};

}  // namespace platform
