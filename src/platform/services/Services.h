#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class KeyValueStore;
class AnalyticsSdk;
class Haptics;
class ScreenCapture;

/// The backends the game's services talk to. Until something else is installed (and
/// after every static reset) they are the test backends: an in-memory store, an
/// in-memory analytics SDK, counting haptics and a capture with no frame, so tests
/// never touch the player's files.
class Services {
public:
    static KeyValueStore& store();
    static AnalyticsSdk& analytics();
    static Haptics& haptics();
    static ScreenCapture& screenCapture();

    static void SetStore(std::shared_ptr<KeyValueStore> backend);
    static void SetAnalytics(std::shared_ptr<AnalyticsSdk> backend);
    static void SetHaptics(std::shared_ptr<Haptics> backend);
    static void SetScreenCapture(std::shared_ptr<ScreenCapture> backend);

    /// Installs the file backends of a real run in `dataFolder`: the SQLite save store
    /// (the in-memory one, with an error logged, when it cannot be opened) and the
    /// analytics client with its queue there, sending to `collector` (an http:// or
    /// https:// address; empty: the one stored under `collectorKey`, else none).
    static void UseFileBackends(const std::filesystem::path& dataFolder, const std::string& collector = "");
    /// The save store's key of the collector address, a JSON string.
    static constexpr const char* collectorKey = "settings.Collector";
    /// The collector address stored under `collectorKey` in `saved`; empty when none or
    /// when the stored value is not a string.
    static std::string StoredCollector(KeyValueStore& saved);

    /// Once a frame: moves analytics deliveries on (nothing before a backend is set).
    static void PollAnalytics();
    /// At the end of a run: gives the analytics client up to `seconds` to send.
    static void FlushAnalytics(double seconds);
};

}  // namespace platform
