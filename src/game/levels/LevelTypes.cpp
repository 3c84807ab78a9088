/*
 * Pairs the names of the level types, their listed fields and their enum values with the C++
 * types, member pointers and values behind them, all in one function that fills the registry it is
 * given. Nothing is kept here: what the registry knows of these types from this code, it knows
 * only once the function has run. The enums and plain records are declared beside the components,
 * so that the field types and the classes that use them are described together.
 */
#include "game/levels/LevelTypes.h"

#include "game/levels/GameMode.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelContentContainer.h"
#include "game/levels/LevelDifficulty.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "platform/content/TypeRegistry.h"

void RegisterLevelTypes(platform::TypeRegistry& r) {
    // Each value is listed by hand, so a value added to the enum has no name in the registry until
    // it is added here too.
    r.Enum<GameMode>("GameMode", {{"ERROR", GameMode::ERROR}, {"TIME", GameMode::TIME}});
    r.Enum<LevelDifficulty>("LevelDifficulty", {{"EASY", LevelDifficulty::EASY},
                                                {"MEDIUM", LevelDifficulty::MEDIUM},
                                                {"HARD", LevelDifficulty::HARD},
                                                {"SUPER_EASY", LevelDifficulty::SUPER_EASY}});
    // The strings stand apart from the C++ identifiers: renaming a member only needs its pointer
    // changed here, while changing a string changes the name the registry knows the field by.
    r.Component<LevelContent>("LevelContent")
        .Field("GameMode", &LevelContent::GameMode)
        .Field("MoveCount", &LevelContent::MoveCount)
        .Field("TargetCrash", &LevelContent::TargetCrash)
        .Field("cameraTarget", &LevelContent::cameraTarget)
        .Field("camStartPos", &LevelContent::camStartPos)
        .Field("camZoom", &LevelContent::camZoom)
        .Field("camFov", &LevelContent::camFov)
        .Field("EnvironmentIndex", &LevelContent::EnvironmentIndex)
        .Field("IncludeIndices", &LevelContent::IncludeIndices)
        .Field("OutIndices", &LevelContent::OutIndices)
        .Field("CarParent", &LevelContent::CarParent)
        .Field("Spawners", &LevelContent::Spawners)
        .Field("TriggerTimePerTap", &LevelContent::TriggerTimePerTap)
        .Field("levelTime", &LevelContent::levelTime)
        .Field("outsideCarCount", &LevelContent::outsideCarCount)
        .Field("maxCarsOnRoad", &LevelContent::maxCarsOnRoad);
    // The catalogue holds its entries by value in LevelListManager::LevelList, so an entry is
    // declared as a record and not as a component.
    r.Record<LevelContentContainer>("LevelContentContainer")
        .Field("LevelContent", &LevelContentContainer::LevelContent)
        .Field("LevelDifficulty", &LevelContentContainer::LevelDifficulty);
    // The spelling of croswalkParent is part of the registered name; altering the string alone
    // would register the field under another name.
    r.Record<LevelGeneratorSetup>("LevelGeneratorSetup")
        .Field("LevelContent", &LevelGeneratorSetup::LevelContent)
        .Field("trafficLightParent", &LevelGeneratorSetup::trafficLightParent)
        .Field("croswalkParent", &LevelGeneratorSetup::croswalkParent)
        .Field("slotParent", &LevelGeneratorSetup::slotParent);
    // GenerateLevel is registered by name next to the fields, so the string has to stay as it is
    // for anything that looks the method up by it.
    r.Component<LevelGenerator>("LevelGenerator")
        .Field("maxCarCount", &LevelGenerator::maxCarCount)
        .Field("maxLightCount", &LevelGenerator::maxLightCount)
        .Field("maxCroswalkCount", &LevelGenerator::maxCroswalkCount)
        .Field("environments", &LevelGenerator::environments)
        .Field("environmentIndex", &LevelGenerator::environmentIndex)
        .Field("screenSize", &LevelGenerator::screenSize)
        .Field("widthRatio", &LevelGenerator::widthRatio)
        .Field("heightRatio", &LevelGenerator::heightRatio)
        .Field("playHeightRatio", &LevelGenerator::playHeightRatio)
        .Field("_camera", &LevelGenerator::_camera)
        .Method("GenerateLevel", &LevelGenerator::GenerateLevel);
}
