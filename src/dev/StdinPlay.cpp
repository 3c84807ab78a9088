/*
 * Lets another process play a level through standard input and output. RunStdinPlay loads the
 * level and gives a Session to it; the session's AfterFrame runs after each frame and, when a
 * state is due, prints it and blocks until a command is accepted. An accepted tap is parked in
 * CommandTap, which hands it to the game as input, and every accepted command but quit sets the
 * frame of the next state. Tapping a car by id uses the points of the last printed state, so the
 * player acts on exactly what it was shown.
 */
#include "dev/StdinPlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dev/Bot.h"
#include "dev/LevelRun.h"
#include "platform/core/Printable.h"
#include "dev/TapScript.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/road/CarSlot.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/InputSource.h"
#include "platform/render/Camera.h"

namespace dev {

namespace {

constexpr int kLongestWait = 36000;           // frames one wait may skip (ten minutes at 60 fps)
constexpr std::size_t kLongestCommand = 200;  // bytes of a command line; the rest is dropped

/// The tap asked for, pressed in the next frame through the same input path as a finger's.
class CommandTap : public platform::InputSource {
public:
    // Holds one tap at most: a second Press before the next Poll would replace the first.
    void Press(glm::vec2 point) {
        pending = true;
        at = point;
    }
    void Poll(platform::InputEvents& events) override {
        if (!pending) return;
        // Cleared before the tap is handed over, so each Press is delivered in one poll only.
        // Press and release arrive together, as a tap within a single frame.
        pending = false;
        events.pointerPresses = 1;
        events.pointerReleases = 1;
        events.hasPosition = true;
        events.pointerPosition = at;
    }

private:
    bool pending = false;
    glm::vec2 at{0, 0};
};

/// One line of standard input, without its newline; false at the end of the input.
/// A line too long keeps its first kLongestCommand bytes and says so.
bool ReadCommand(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // An int and not a char, so that the end of the input can be told from a byte of value 255.
    int c = 0;
    // Tells an empty line, which returns true, from the end of the input. A last line without a
    // newline still counts as a line.
    bool any = false;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n') break;
        // The surplus is read and dropped up to the newline, so the next call starts on a fresh
        // line: of 250 bytes the first 200 are kept and 50 are lost.
        if (line.size() < kLongestCommand) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    // Takes off the carriage return of a Windows line end, which would otherwise stick to the last
    // word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Splits on runs of spaces and tabs, so no word is ever empty: "tap  12 30" gives three words.
// After the last word `at` is npos, and the next search from there ends the loop.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

// The whole word must be a finite number: "12px", "nan" and "inf" are refused.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// Digits only, so a sign is refused. Twelve digits at most keep atoll far inside the range of long
// long. On false `out` is left as it was.
bool WholeNumber(const std::string& text, long long& out) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::atoll(text.c_str());
    return true;
}

struct SeenCar {
    int id = 0;
    glm::vec2 point{0, 0};
};

/// Ids that stay with their car for the whole run; a car spawned later gets a new one.
class CarIds {
public:
    // Numbers start at 1, which leaves 0 free for "no car" in the state's tutorial field. The
    // const_cast is there only to make the Ref; the car is not changed through it.
    int Of(const CarWithAI& car) {
        for (const auto& [ref, id] : known)
            if (ref.get() == &car) return id;
        known.emplace_back(platform::Ref<CarWithAI>(const_cast<CarWithAI*>(&car)), next);
        return next++;
    }
    /// A destroyed car's entry goes, so a new car at its address cannot take its id.
    void Forget() {
        std::erase_if(known, [](const auto& entry) { return !entry.first.get(); });
    }

private:
    std::vector<std::pair<platform::Ref<CarWithAI>, int>> known;
    int next = 1;
};

/// One outside player's session over a loaded level: the state written every `observe`
/// frames and one command read after each.
class Session {
public:
    // Takes the game flow from the run here, so the run must be loaded before a session is made,
    // and must outlive it.
    Session(LevelRun& theRun, int level, int theObserve)
        : run(theRun), flow(theRun.flow()), levelIndex(level), observe(theObserve) {}

    // The second callback's answer decides whether the run goes on. Without a false from it, play
    // is bounded by kLongestLevel.
    LevelRun::Result Play() {
        return run.Play(
            input, TapScript::kLongestLevel, [this](double) { PrintLevel(); },
            [this](double levelTime) { return AfterFrame(levelTime); });
    }
    bool stopped() const { return stop; }

private:
    void PrintLevel() const {
        const LevelContent* content = flow->levelContent.get();
        const glm::vec2 band = Bot::PlayBand();
        std::printf(
            "level index=%d difficulty=%s moves=%d target=%d timed=%d screen=%dx%d play=%.0f,%.0f "
            "observe=%d\n",
            levelIndex, run.DifficultyName(levelIndex).c_str(), flow->MoveCount, flow->crashTarget,
            content && content->GameMode == ::GameMode::TIME ? 1 : 0, width, height,
            static_cast<double>(band.x) * height, static_cast<double>(band.y) * height, observe);
    }

    bool AfterFrame(double levelTime) {
        ++frame;
        // The final state is printed even when none is due, and no command is read after it.
        if (UIManager::IsLevelEnded) {
            PrintState(levelTime);
            return false;
        }
        // Frames before the due one pass without touching the input. With `observe` at 6 and taps
        // or plain waits as commands, states come at frames 1, 7, 13 and so on.
        if (frame < nextState) return true;
        PrintState(levelTime);
        ReadCommand();
        return !stop;
    }

    // Gathers the car lines first, because the line above them carries their count. `seen` is
    // rebuilt here and holds just the cars printed, which are the ones that "tap car" accepts.
    void PrintState(double levelTime) {
        ids.Forget();
        seen.clear();
        std::string cars;
        const platform::Camera* camera = platform::Camera::main();
        for (const CarWithAI* car : run.scene().FindObjectsOfType<CarWithAI>()) {
            if (car->node().isDestroyed() || !car->node().activeInHierarchy()) continue;
            // The id is given before the view check, so a car still out of view uses up a number,
            // and the ids printed may have gaps.
            const int id = ids.Of(*car);
            glm::vec2 point{0, 0};
            // Measured 0.75 above the car's origin. A car outside the play area, or a scene
            // without a main camera, yields no line.
            if (!camera || !Bot::InPlayArea(*camera, car->node().TransformPoint({0, 0.75f, 0}), &point)) continue;
            const CarSlot* slot = car->CurrentSlot();
            const float speed = car->CurrentSpeed();
            char line[256];
            std::snprintf(line, sizeof line,
                          "car id=%d x=%.1f y=%.1f speed=%.2f waiting=%d junction=%d tapped=%d wrecked=%d\n", id,
                          static_cast<double>(point.x), static_cast<double>(point.y), static_cast<double>(speed),
                          !car->IsCrashed && speed <= 0, slot ? slot->IntersectionNo : -1,
                          car->IsEffectedFromTap() && !car->IsCrashed, car->IsCrashed ? 1 : 0);
            cars += line;
            seen.push_back({id, point});
        }
        // A tutorial's hand waits on one car and takes no other tap.
        int hand = 0;
        if (const CarTutorial* tutorial = CarTutorial::Instance();
            tutorial && CarTutorial::IsCarTutorialActive && CarTutorial::IsReadyToTap && tutorial->CurrentCar())
            hand = ids.Of(*tutorial->CurrentCar());
        // `hand` is the id of the car the tutorial waits for, or 0. That car need not be among the
        // printed ones, since its id is looked up without a view check.
        std::printf("state frame=%d time=%.3f moves=%d crashes=%d target=%d ended=%d tutorial=%d cars=%zu\n%s", frame,
                    levelTime, flow->MoveCount, flow->CrashCount, flow->crashTarget, UIManager::IsLevelEnded ? 1 : 0,
                    hand, seen.size(), cars.c_str());
        // Output to a pipe is buffered: without the flush the player would wait for a state while
        // the game waits for its command.
        std::fflush(stdout);
    }

    // Errors go to standard output, in the same stream as the states, so the player reads them in
    // order.
    static void Fail(const std::string& line, const std::string& why) {
        std::printf("error %s: %s\n", platform::Quoted(line).c_str(), why.c_str());
        std::fflush(stdout);
    }

    /// One command per state; a bad one is answered and the next line read, with no time passing.
    void ReadCommand() {
        std::string line;
        bool tooLong = false;
        // The dev:: is needed: inside the class the plain name means this method, which hides the
        // free function.
        while (dev::ReadCommand(line, tooLong)) {
            if (tooLong) {
                // A cut line is never obeyed, since what is left of it could still look like a
                // valid command with other numbers.
                Fail(line, "longer than " + std::to_string(kLongestCommand) + " bytes");
                continue;
            }
            if (Obey(line)) return;
        }
        stop = true;  // the end of the input
    }

    /// True when the command is taken and the game plays on; false (answered) to read another.
    bool Obey(const std::string& line) {
        const std::vector<std::string> words = Words(line);
        // Blank lines and comments are passed over without an error line, so a player must not
        // wait for an answer to them.
        if (words.empty() || words[0][0] == '#') return false;
        const std::string& verb = words[0];
        if (verb == "quit" && words.size() == 1) {
            stop = true;
            return true;
        }
        if (verb == "wait" && words.size() <= 2) {
            // A plain "wait" skips `observe` frames. At frame 7 "wait 30" puts the next state at
            // frame 37.
            long long n = observe;
            if (words.size() == 2 && (!WholeNumber(words[1], n) || n < 1 || n > kLongestWait)) {
                Fail(line, "wait takes a number of frames from 1 to " + std::to_string(kLongestWait));
                return false;
            }
            nextState = frame + static_cast<int>(n);
            return true;
        }
        // Has to come before the point form, which also has three words and would try to read
        // "car" as a number.
        if (verb == "tap" && words.size() == 3 && words[1] == "car") return TapCar(line, words[2]);
        if (verb == "tap" && words.size() == 3) return TapPoint(line, words[1], words[2]);
        Fail(line, "a command is tap X Y, tap car ID, wait, wait N or quit");
        return false;
    }

    bool TapCar(const std::string& line, const std::string& word) {
        long long id = 0;
        const SeenCar* target = nullptr;
        if (WholeNumber(word, id))
            for (const SeenCar& car : seen)
                if (car.id == id) target = &car;
        if (!target) {
            Fail(line, "no car " + platform::Quoted(word) + " in view");
            return false;
        }
        // No frame has passed since the state was printed, so the stored point is still where the
        // car stands.
        input.Press(target->point);
        nextState = frame + observe;
        return true;
    }

    bool TapPoint(const std::string& line, const std::string& xText, const std::string& yText) {
        double x = 0, y = 0;
        if (!Number(xText, x) || !Number(yText, y)) {
            Fail(line, "tap takes a screen point X Y in pixels, or car ID");
            return false;
        }
        // The far edges count as on the screen: x may equal the width and y the height, as in
        // TapScript::OnScreen.
        if (x < 0 || y < 0 || x > width || y > height) {
            Fail(line, "the point is off the " + std::to_string(width) + "x" + std::to_string(height) + " screen");
            return false;
        }
        input.Press({static_cast<float>(x), static_cast<float>(y)});
        nextState = frame + observe;
        return true;
    }

    LevelRun& run;
    const UIManager* flow;
    const int levelIndex;
    const int observe;
    const int width = platform::Screen::width(), height = platform::Screen::height();
    CommandTap input;
    CarIds ids;
    std::vector<SeenCar> seen;
    int frame = 0;
    // Makes the first state due at the very first frame, whatever `observe` is.
    int nextState = 1;
    bool stop = false;
};

}  // namespace

int RunStdinPlay(const LevelRun::Setup& setup, int observe) {
    LevelRun run;
    std::string error;
    if (!run.Load(setup, error)) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        return 2;
    }
    Session session(run, setup.level, observe);
    const LevelRun::Result result = session.Play();
    // A run that did not end was halted either by the session, through quit or the end of the
    // input, or by the time limit.
    std::printf("end result=%s moves-used=%d crashes=%d target=%d time=%.3f\n",
                !result.ended ? (session.stopped() ? "stopped" : "limit")
                : result.won  ? "win"
                              : "loss",
                result.movesUsed, result.crashes, result.target, result.time);
    return 0;
}

}  // namespace dev
