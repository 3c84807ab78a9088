#pragma once

#include <cstdint>

class LevelListManager;

/// Prepares a level while a screen waits for the player's tap: its file is read and
/// prepared on its template (roads, models, the physics world) a part a frame, then
/// (the first time in a game) the cars' meshes are built, so that neither the tap
/// which starts the level nor its first frame pays for them.
class LevelReadAhead {
public:
    /// Reading starts from the frame after this one, when the screen has shown.
    void Start(std::int32_t level);
    /// A level starts: whatever was left waits for the next screen.
    void Cancel();
    /// Once a frame: does the next part, at most one a frame.
    void Service(LevelListManager* catalogue);

private:
    void BuildCarMeshes();

    std::int32_t level = 0;
    int nextPart = -1;  // the next part of preparing the level; -1: none to do
    bool carMeshesDue = false;
    int afterFrame = 0;
};
