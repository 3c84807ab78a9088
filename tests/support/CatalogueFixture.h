#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/AssetDatabase.h"
#include "support/SceneFixture.h"

class LevelCatalogueDescription;
class LevelListManager;

namespace testing_support {

/// A game on the portrait screen whose levels are created one after the other through
/// the scene's LevelListManager, as the game flow creates them, and played untouched.
class CatalogueFixture : public SceneFixture {
protected:
    CatalogueFixture();
    ~CatalogueFixture() override;

    /// Loads the game scene `scene` of `contentFolder`; its LevelListManager is the catalogue.
    bool OpenGameScene(const std::string& contentFolder, const std::string& scene, std::string& error);
    /// Builds the parts of a game scene that levels need from a catalogue description:
    /// its camera template, the catalogue with its levels, scenery and decoration, the
    /// flow's car template (templates/Car.json) and the body catalogue (bodies/*.json).
    bool OpenDescription(const std::string& contentFolder, const LevelCatalogueDescription& description,
                         std::string& error);

    struct LevelRun {
        std::string file;
        bool created = false;
        /// Cars inside the main camera's view once the level is framed.
        std::size_t carsOnScreen = 0;
        std::size_t spawners = 0;
        /// Game time the level ran for.
        double seconds = 0;
        /// The shortest car seen in the play area over the run, in screen pixels from
        /// its trigger volume's back to its front (0 when none was seen), and that
        /// car's node name.
        float smallestCarLength = 0;
        std::string smallestCarBody;
        /// Error lines logged from its creation to the end of its run, with their node.
        std::vector<std::string> errors;
    };
    /// Creates level `index` and runs it for `seconds` of game time (or four times as
    /// many frames, should a frozen clock hold the game time back).
    LevelRun PlayLevel(std::size_t index, double seconds = 60);
    /// Cars in the active part of the scene that project inside the main camera's view.
    std::size_t CarsOnScreen() const;
    /// Lowers `run`'s smallest car length by every unwrecked car in the play area now.
    void MeasureCars(LevelRun& run) const;

    std::unique_ptr<platform::AssetDatabase> assets;
    LevelListManager* catalogue = nullptr;

private:
    int oldWidth, oldHeight;
};

}  // namespace testing_support
