/*
 * Checks how the tutorial entry of a catalogue level becomes a working tutorial in that level. The
 * fixture builds a level with two placed cars, writes the event files and splices a given entry
 * into a catalogue text. A good entry goes through the parser and then the wiring, and the tests
 * look at what was added under the level. A bad one must make the parser or the wiring return
 * false and name the fault in the error text.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "game/catalogue/LevelTutorialWiring.h"
#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "game/services/GameEventRaiser.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/TapTutorial.h"
#include "game/tutorial/TapTutorialUI.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/TypeRegistry.h"
#include "support/ContentFixture.h"

namespace {

class LevelTutorialWiringTest : public testing_support::ContentFixture {
protected:
    // The level member is initialised before this body runs, although it is declared last, so the
    // cars can be parented to it. Car A is made first and Car B second, which gives them indices 0
    // and 1 in an entry's cars list.
    LevelTutorialWiringTest() {
        RegisterGameTypes(platform::TypeRegistry::Global());
        for (const char* name : {"OnLevelStart", "OnStop", "OnMove"})
            WriteFile(std::string("events/") + name + ".json", R"({"format": 1, "asset": "GameEvent"})");
        for (const char* name : {"Car A", "Car B"}) {
            platform::Node& car = CreateNode(name, &level);
            car.SetActive(false);  // placed cars, not driving here
            car.AddComponent<CarWithAI>();
        }
    }
    /// The first level's description, with its tutorial entry as given.
    bool Parse(const std::string& tutorial, LevelCatalogueDescription& out, std::string& error) {
        // The entry is spliced in as the value of the last key, without quotes, so it must be a
        // complete JSON object. The rest has to stay valid, or the refusal test would see some
        // other error.
        const std::string text = R"({"environments": [{"name": "City", "general": "general/City.json",
          "scenery": "environments/City.json"}], "levels": [{"file": "levels/Level01.json", "environment": 0,
          "difficulty": "EASY", "camera": {"target": [0, 0, 0], "zoom": 40, "fov": 55}, "cars": 4, "lights": 0,
          "croswalks": 0, "seed": 1, "MoveCount": 3, "TargetCrash": 1, "GameMode": "ERROR", "levelTime": 60,
          "IncludeIndices": [], "OutIndices": [], "tutorial": )" +
                                 tutorial + "}]}";
        return LevelCatalogueDescription::Parse(text, "levels/Catalogue.json", platform::TypeRegistry::Global(), out,
                                                error);
    }
    platform::Node& level = CreateNode("Level");
};

TEST_F(LevelTutorialWiringTest, TheCarTutorialTakesItsTargetsByIndex) {
    LevelCatalogueDescription description;
    std::string error;
    // In this raw string the JSON has two backslashes before the n, which parse to one backslash
    // and an n, not to a line break. The check of text1 below spells the same two characters.
    ASSERT_TRUE(Parse(R"({"kind": "CarTutorial", "cars": [1, 0], "timeStopTime": 2, "secondPhaseTime": 1,
                          "text1": "one\\ntwo", "text2": "three"})",
                      description, error))
        << error;
    const auto& tutorial = description.levels[0].tutorial;
    EXPECT_FLOAT_EQ(tutorial.appearTime, 4) << "the default";
    ASSERT_TRUE(LevelTutorialWiring::Add(level, tutorial, *assets, error)) << error;
    auto* car = level.GetComponentInChildren<CarTutorial>();
    auto* tap = level.GetComponentInChildren<TapTutorial>();
    ASSERT_TRUE(car && tap);
    // With cars as [1, 0] the first target is index 1, Car B, and the second index 0, Car A. The
    // reversed order would expose wiring that ignored the indices.
    EXPECT_EQ(&car->targetCar1->node(), level.Find("Car B"));
    EXPECT_EQ(&car->targetCar2->node(), level.Find("Car A"));
    EXPECT_EQ(tap->targetCar1.get(), level.Find("Car B"));
    EXPECT_EQ(tap->text1, "one\\ntwo");
    EXPECT_EQ(car->tapTutorial.get(), tap);
    EXPECT_FLOAT_EQ(car->timeStopTime, 2);

    // A copy, so the parsed entry stays as it was. Index 2 is the first out of range, because the
    // limit is the 2 cars placed under the level and not the 4 in the catalogue text.
    LevelCatalogueDescription::Tutorial far = tutorial;
    far.cars = {0, 2};
    EXPECT_FALSE(LevelTutorialWiring::Add(level, far, *assets, error));
    EXPECT_NE(error.find("car 2 is not among the level's 2 cars"), std::string::npos) << error;
}

TEST_F(LevelTutorialWiringTest, ALevelTutorialIsRunByListenersOfItsChannels) {
    LevelCatalogueDescription description;
    std::string error;
    ASSERT_TRUE(Parse(R"({"kind": "TapTutorialUI", "start": "events/OnLevelStart.json", "mid": "events/OnStop.json",
                          "text1": "a", "text2": "b"})",
                      description, error))
        << error;
    ASSERT_TRUE(LevelTutorialWiring::Add(level, description.levels[0].tutorial, *assets, error)) << error;
    auto* tutorial = level.GetComponentInChildren<TapTutorialUI>();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(level.Find("Tutorial")->GetComponents<GameEventListener>().size(), 2u) << "no end wired";
    ASSERT_TRUE(level.GetComponentInChildren<GameEventRaiser>()) << "the level raises its start";
    // Loading the path again must give the same channel the listener holds, or the raise would not
    // reach the tutorial and state would not become 1.
    assets->Load<GameEvent>("events/OnStop.json")->Raise();
    EXPECT_EQ(tutorial->state, 1);
}

TEST_F(LevelTutorialWiringTest, BadTutorialEntriesAreRefusedWithTheirKey) {
    struct Case {
        const char* entry;
        const char* message;
    };
    // The third entry lacks secondPhaseTime as well, so its message also fixes which missing key
    // is reported first.
    for (const Case& c :
         {Case{R"({"kind": "Tutorial", "text1": "", "text2": ""})", "'kind' must be CarTutorial"},
          Case{R"({"kind": "CarTutorial", "text1": "", "text2": "", "cars": [],
                                  "timeStopTime": 1, "secondPhaseTime": 1})",
               "'cars' must name the first target car"},
          Case{R"({"kind": "CarTutorial", "text1": "", "text2": "", "cars": [0]})", "'timeStopTime' is missing"},
          Case{R"({"kind": "SwipeTutorial", "text1": "", "text2": "", "mid": "events/OnStop"})",
               "'mid' must name a .json file"}}) {
        LevelCatalogueDescription description;
        std::string error;
        EXPECT_FALSE(Parse(c.entry, description, error)) << c.entry;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The message counts levels from 1, so levels[0] is reported as level 1.
        EXPECT_NE(error.find("level 1 (levels/Level01.json): tutorial: "), std::string::npos) << error;
    }
}

}  // namespace
