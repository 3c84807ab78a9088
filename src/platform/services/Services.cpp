/*
 * Holds the process-wide backends behind Services. Each accessor creates an in-memory or counting
 * default when its pointer is empty, and the setters replace the pointer. UseFileBackends installs
 * the save store before the analytics client, because the collector address may have to be read
 * from that store.
 */
#include "platform/services/Services.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/PixelBufferCapture.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace platform {

namespace {

// Made on first use, so a reset never races static initialisation order.
std::shared_ptr<KeyValueStore> storeBackend;
std::shared_ptr<AnalyticsSdk> analyticsBackend;
std::shared_ptr<Haptics> hapticsBackend;
std::shared_ptr<ScreenCapture> captureBackend;

// After this the accessors make fresh defaults. A reference obtained earlier dangles unless
// something else still shares the backend.
StaticReset reset([] {
    storeBackend.reset();
    analyticsBackend.reset();
    hapticsBackend.reset();
    captureBackend.reset();
});

}  // namespace

KeyValueStore& Services::store() {
    if (!storeBackend) storeBackend = std::make_shared<MemoryKeyValueStore>();
    return *storeBackend;
}

AnalyticsSdk& Services::analytics() {
    if (!analyticsBackend) analyticsBackend = std::make_shared<MemoryAnalyticsSdk>();
    return *analyticsBackend;
}

Haptics& Services::haptics() {
    if (!hapticsBackend) hapticsBackend = std::make_shared<CountingHaptics>();
    return *hapticsBackend;
}

ScreenCapture& Services::screenCapture() {
    if (!captureBackend) captureBackend = std::make_shared<PixelBufferCapture>();
    return *captureBackend;
}

// Installing null in any of these brings the default back at the next access.
void Services::SetStore(std::shared_ptr<KeyValueStore> backend) { storeBackend = std::move(backend); }
void Services::SetAnalytics(std::shared_ptr<AnalyticsSdk> backend) { analyticsBackend = std::move(backend); }
void Services::SetHaptics(std::shared_ptr<Haptics> backend) { hapticsBackend = std::move(backend); }
void Services::SetScreenCapture(std::shared_ptr<ScreenCapture> backend) { captureBackend = std::move(backend); }

// Tests the pointer instead of calling analytics(), which would create a default backend just to
// poll it.
void Services::PollAnalytics() {
    if (analyticsBackend) analyticsBackend->Poll();
}

void Services::FlushAnalytics(double seconds) {
    if (analyticsBackend) analyticsBackend->Flush(seconds);
}

// The value is parsed as JSON with exceptions off, so malformed text yields a discarded value
// rather than a throw. A stored "abc" with its quotes gives abc; bare abc or the number 5 gives an
// empty address.
std::string Services::StoredCollector(KeyValueStore& saved) {
    const nlohmann::json stored = nlohmann::json::parse(saved.GetString(collectorKey, "\"\""), nullptr, false);
    return stored.is_string() ? stored.get<std::string>() : std::string();
}

void Services::UseFileBackends(const std::filesystem::path& dataFolder, const std::string& collector) {
    std::shared_ptr<KeyValueStore> saved = SqliteKeyValueStore::Open(dataFolder);
    if (!saved) {
        Log::Error("Playing on without saving: progress lasts only until the game closes");
        // Passing false makes Saves() report that progress will not outlive the game.
        saved = std::make_shared<MemoryKeyValueStore>(false);
    }
    storeBackend = std::move(saved);
    // An address given by the caller wins over the stored one.
    const std::string address = collector.empty() ? StoredCollector(*storeBackend) : collector;
    // A null client, whether for want of an address or of curl, is accepted: events are still
    // queued but not sent.
    std::unique_ptr<HttpClient> client = address.empty() ? nullptr : CurlHttpClient::Make();
    analyticsBackend = std::make_shared<QueuedAnalyticsSdk>(dataFolder, address, std::move(client));
}

}  // namespace platform
