#include "game/flow/UndoPlayback.h"

#include "game/flow/OrbitalCamera.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void UndoPlayback::BeginLevel() {
    undo.BeginLevel();
    requested = false;
}

bool UndoPlayback::TakeRequest() {
    const bool was = requested;
    requested = false;
    return was;
}

void UndoPlayback::Play(const std::function<void()>& restart, const std::function<bool()>& goesOn,
                        const std::function<void(float)>& runFrame, float frameTime) {
    // The view the player has now stays: the replayed level frames the camera afresh.
    OrbitalCamera* orbit = OrbitalCamera::Instance();
    const float yaw = orbit ? orbit->yaw : 0, pitch = orbit ? orbit->pitch : 0, distance = orbit ? orbit->distance : 0;
    const float volume = platform::Audio::masterVolume();
    const double lastTapTime = undo.BeginReplay();
    restart();
    platform::Input::SetSuspended(true);
    platform::Audio::SetMasterVolume(0);
    // The level's own clock, at full speed whatever a pause had set; bounded, so no
    // frame that fails to move the clock can hold the game here.
    const float timeScale = platform::Time::timeScale();
    platform::Time::setTimeScale(1);
    const double frameLimit = lastTapTime / static_cast<double>(frameTime) + 2;
    // Up to the frame before the taken-back tap; the next frame is the player's again.
    for (double replayed = 0;
         replayed < frameLimit && goesOn() && undo.LevelTime() < lastTapTime - 1.5 * static_cast<double>(frameTime);
         ++replayed)
        runFrame(frameTime);
    platform::Time::setTimeScale(timeScale);
    platform::Audio::SetMasterVolume(volume);
    platform::Input::SetSuspended(false);
    undo.EndReplay();
    if (orbit && OrbitalCamera::Instance() == orbit) {
        orbit->yaw = yaw;
        orbit->pitch = pitch;
        orbit->distance = distance;
    }
    ++count;
}

void UndoPlayback::Record(const LevelContent* level, const CarWithAI& car, bool replayable) {
    if (!replayable) undo.Spoil();
    if (level) undo.Record(*level, car);
}

CarWithAI* UndoPlayback::DueCar(const LevelContent* level) { return level ? undo.DueCar(*level) : nullptr; }
