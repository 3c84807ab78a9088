/*
 * Simulates several styles of play behind one input source. StartLevel clears what was kept from
 * the last level and sets the first tap time; Poll checks that the game takes taps, asks Choose
 * for a screen point, then records the tap and reports it. Choose branches on the model and keeps
 * the pace through `nextTap`. The junction reader also relies on `before`, the car positions
 * stored at the end of the previous poll, to see which cars are closing in.
 */
#include "dev/PanelPlayer.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "dev/Bot.h"
#include "game/flow/UIManager.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRaycaster.h"

namespace dev {

const char* PanelPlayer::Name(Model model) {
    switch (model) {
        case Model::RandomPoints: return "random points";
        case Model::Eager: return "eager";
        case Model::Patient: return "patient";
        case Model::JunctionReader: return "junction reader";
    }
    return "?";
}

const char* PanelPlayer::Key(Model model) {
    switch (model) {
        case Model::RandomPoints: return "random";
        case Model::Eager: return "eager";
        case Model::Patient: return "patient";
        case Model::JunctionReader: return "reader";
    }
    return "?";
}

double PanelPlayer::LastTap(Model model, int budget) {
    // Allows one wait more than the moves, and counts a negative budget as 0. With 2 moves the
    // eager model gets 3 * 2.5 = 7.5 s, the patient one 25 + 7.5 = 32.5 s and the reader 3 * 10.5
    // = 31.5 s.
    const double moves = static_cast<double>(std::max(budget, 0) + 1);
    switch (model) {
        case Model::RandomPoints: return kRandomPlay;
        case Model::Eager: return moves * kLongestWait;  // the cars it waits for come within that
        case Model::Patient: return kPatientLongest + moves * kLongestWait;
        case Model::JunctionReader: return moves * (kReaderBored + kReaderSettle);
    }
    return 0;
}

PanelPlayer::PanelPlayer(Model theModel, std::uint64_t seed) : model(theModel), dice(seed) {}

// The dice are not seeded again, so a second level with the same player goes on with the sequence
// where the first left it.
void PanelPlayer::StartLevel(double now) {
    playing = true;
    made.clear();
    before.clear();
    tutorialMisses = 0;
    // Counting the start as a tap makes the reader's 10 s of boredom run from the start of the
    // level.
    levelStart = lastTap = now;
    switch (model) {
        case Model::RandomPoints: nextTap = now + dice.Between(kRandomShortest, kRandomLongest); break;
        case Model::Eager: nextTap = now; break;
        case Model::Patient: nextTap = now + dice.Between(kPatientShortest, kPatientLongest); break;
        case Model::JunctionReader: nextTap = now + kReaderSettle; break;
    }
}

// Walks back along the line, searching from the car found last. With followers 6, 12 and 30 units
// behind the lead, the first two are 6 apart and count; the third is 18 behind the second, over
// the limit of 8, so the result is 2.
int PanelPlayer::CarsBehind(const CarWithAI& lead, const std::vector<Bot::Candidate>& cars) {
    int count = 0;
    const CarWithAI* front = &lead;
    // Only the lead and the current car are skipped below, so the cap of 8 also ends a walk that
    // comes back to a car already counted.
    for (bool found = true; found && count < 8;) {
        found = false;
        const glm::vec3 at = front->node().position();
        const glm::vec3 heading = front->node().forward();
        for (const Bot::Candidate& other : cars) {
            const CarWithAI* car = other.vehicle;
            if (!car || car == front || car == &lead || car->IsCrashed) continue;
            if (glm::dot(car->node().forward(), heading) < 0.8f) continue;
            const glm::vec3 gap = at - car->node().position();
            // Splits the gap into a part along the heading and a rest across it. A gap of 6 along
            // and 1 across is a follower; a negative part along means the other car is in front.
            const float ahead = glm::dot(gap, heading);
            if (ahead <= 0 || ahead > kReaderFollow) continue;
            if (glm::length(gap - ahead * heading) > kReaderLane) continue;
            front = car;
            found = true;
            ++count;
            // Takes the first car that fits in the order of the list, which need not be the
            // nearest.
            break;
        }
    }
    return count;
}

// Tries the leader of a line first and a standing car second; `point` has meaning only when this
// returns true. Scene and camera are used unchecked, as Poll has tested them before calling
// Choose.
bool PanelPlayer::ReadJunctions(glm::vec2& point) {
    const platform::Scene* scene = platform::Scene::Active();
    const platform::Camera* camera = platform::Camera::main();
    const std::vector<Bot::Candidate> cars = Bot::InView(*scene, *camera);
    // A moving car that leads a line: braked, the line runs into it.
    int longest = 0;
    for (const Bot::Candidate& lead : cars) {
        if (lead.standing || !lead.vehicle || lead.vehicle->IsCrashed || lead.vehicle->CurrentSpeed() <= 0) continue;
        const int behind = CarsBehind(*lead.vehicle, cars);
        // A leader needs at least one car behind it, and on a tie the one found first stays.
        if (behind > longest) {
            longest = behind;
            point = lead.point;
        }
    }
    if (longest > 0) return true;
    // Starts at the reach of 12 and shrinks with each match, so the closest threatening pair
    // decides.
    float nearest = kReaderReach;
    bool found = false;
    for (const Bot::Candidate& standing : cars) {
        if (!standing.standing || !standing.vehicle) continue;
        const glm::vec3 at = standing.vehicle->node().position();
        const glm::vec3 heading = standing.vehicle->node().forward();
        // Empty at the first poll of a level, and a car that has just appeared is first considered
        // one poll later.
        for (const auto& [ref, was] : before) {
            const CarWithAI* moving = ref.get();
            if (!moving || moving == standing.vehicle || moving->IsCrashed || moving->CurrentSpeed() <= 0) continue;
            // A car in the same lane, behind or ahead, only queues; one across the junction hits.
            if (glm::dot(moving->node().forward(), heading) > 0.5f) continue;
            if (!Bot::InPlayArea(*camera, moving->node().position())) continue;
            const float gap = glm::length(moving->node().position() - at);
            // Both distances are taken to where the standing car is now, so only the other car's
            // movement counts: 9.2 before and 9.0 now is closing in, the reverse is leaving.
            if (gap >= nearest || gap >= glm::length(was - at)) continue;
            nearest = gap;
            point = standing.point;
            found = true;
        }
    }
    return found;
}

// Stores all active cars, in view or not; ReadJunctions applies the play area test to their
// current positions.
void PanelPlayer::Remember() {
    before.clear();
    if (const platform::Scene* scene = platform::Scene::Active())
        for (CarWithAI* car : scene->FindObjectsOfType<CarWithAI>())
            if (!car->node().isDestroyed() && car->node().activeInHierarchy())
                before.emplace_back(platform::Ref<CarWithAI>(car), car->node().position());
}

bool PanelPlayer::Choose(double now, glm::vec2& point) {
    const platform::Scene* scene = platform::Scene::Active();
    const platform::Camera* camera = platform::Camera::main();
    if (model == Model::RandomPoints) {
        if (now < nextTap || now - levelStart > kRandomPlay) return false;
        // Drawn before a point is found, so a turn that ends without a tap still uses up its wait.
        nextTap = now + dice.Between(kRandomShortest, kRandomLongest);
        // A tutorial's hand that pulses at every miss gets through to a masher too: after
        // two misses it taps where the hand points.
        if (CarTutorial::IsCarTutorialActive && CarTutorial::IsReadyToTap) {
            const CarTutorial* tutorial = CarTutorial::Instance();
            // The count rises only while the hand is ready and has a car: turns one and two go on
            // to a random point, the third taps the car and starts the count again.
            if (const CarWithAI* car = tutorial ? tutorial->CurrentCar() : nullptr; car && ++tutorialMisses > 2) {
                tutorialMisses = 0;
                const glm::vec3 screen = camera->WorldToScreenPoint(car->node().TransformPoint({0, 0.75f, 0}));
                point = {screen.x, screen.y};
                return true;
            }
        }
        // Anywhere on the road between the bars; a point on a button is aimed again.
        const glm::vec2 band = Bot::PlayBand();
        // The band gives its lower and upper edge as fractions of the screen height: 0.2 to 0.8 on
        // a height of 1000 aims between 200 and 800.
        const float width = static_cast<float>(platform::Screen::width());
        const float height = static_cast<float>(platform::Screen::height());
        for (int attempt = 0; attempt < 8; ++attempt) {
            point = {static_cast<float>(dice.Uniform()) * width,
                     static_cast<float>(dice.Between(band.x, band.y)) * height};
            if (!platform::UiRaycaster::Raycast(*scene, point).graphic) return true;
        }
        // Eight points in a row hit the interface, so this turn passes without a tap.
        return false;
    }
    // A tutorial's hand shows the one car it takes: anyone who taps cars taps that one.
    if (CarTutorial::IsCarTutorialActive) {
        const CarTutorial* tutorial = CarTutorial::Instance();
        const CarWithAI* car = tutorial ? tutorial->CurrentCar() : nullptr;
        // Returns instead of falling through, so that no other car is tapped while the tutorial is
        // active.
        if (now < nextTap || !CarTutorial::IsReadyToTap || !car) return false;
        const glm::vec3 screen = camera->WorldToScreenPoint(car->node().TransformPoint({0, 0.75f, 0}));
        point = {screen.x, screen.y};
        nextTap = now + (model == Model::Eager ? kEagerReflex : kReaderSettle);
        return true;
    }
    if (model == Model::JunctionReader) {
        if (now < nextTap) return false;
        // A successful read sets a wait of 2 s. A failed one leaves `nextTap` alone, so the reader
        // looks again at the next poll until boredom allows a random car.
        if (ReadJunctions(point)) {
            nextTap = now + kReaderWatch;
            return true;
        }
        if (now - lastTap < kReaderBored) return false;
    } else if (now < nextTap) {
        return false;
    }
    const std::vector<Bot::Candidate> cars = Bot::InView(*scene, *camera);
    // `nextTap` stays in the past, so the first car to show up is tapped at once.
    if (cars.empty()) return false;
    point = cars[dice.Pick(cars.size())].point;
    // Only the patient model draws its wait from the dice; the other two have fixed ones.
    nextTap = now + (model == Model::Eager            ? kEagerReflex
                     : model == Model::JunctionReader ? kReaderSettle
                                                      : dice.Between(kShortestWait, kLongestWait));
    return true;
}

void PanelPlayer::Poll(platform::InputEvents& events) {
    if (!playing) return;
    const UIManager* flow = UIManager::Instance();
    // Choose uses the scene and the camera without testing them, so it must run only when this
    // holds.
    const bool looking = !TrafficController::IsInputsBlocked && !UIManager::IsLevelEnded && flow &&
                         platform::Scene::Active() && platform::Camera::main() && flow->MoveCount > 0;
    const double now = platform::Time::unscaledTimeAsDouble();
    glm::vec2 point{0, 0};
    const bool tap = looking && Choose(now, point);
    // Has to follow Choose, which compares the cars with the previous poll; stored earlier, no car
    // would seem to move. It also runs while taps are blocked, so the positions are never older
    // than one poll.
    if (model == Model::JunctionReader) Remember();
    if (!tap) return;
    lastTap = now;
    TapScript::Tap record;
    // Stored relative to the start of the level, the form a replay uses.
    record.time = now - levelStart;
    record.point = point;
    made.push_back(record);
    events.pointerPresses = 1;
    events.pointerReleases = 1;
    events.hasPosition = true;
    events.pointerPosition = point;
}

}  // namespace dev
