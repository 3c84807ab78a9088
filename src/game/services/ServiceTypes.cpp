/*
 * Binds the event channel types and the SDK manager to the names that content files use for them.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "game/services/GameEventRaiser.h"
#include "game/services/GameEventTuple.h"
#include "game/services/SDKManager.h"
#include "platform/content/TypeRegistry.h"

void RegisterServiceTypes(platform::TypeRegistry& r) {
    r.DataAsset<GameEvent>("GameEvent").Field("logRaise", &GameEvent::logRaise);
    r.Name<IGameEventListener>("IGameEventListener");
    r.Record<GameEventTuple>("GameEventTuple")
        .Field("events", &GameEventTuple::events)
        .Field("response", &GameEventTuple::response);
    r.Component<GameEventListener>("GameEventListener").Field("gameEventTuple", &GameEventListener::gameEventTuple);
    // Raise is registered as a method besides the fields, so that a callback list wired in content
    // can call it by name.
    r.Component<GameEventRaiser>("GameEventRaiser")
        .Field("gameEvent", &GameEventRaiser::gameEvent)
        .Field("raiseOnStart", &GameEventRaiser::raiseOnStart)
        .Method("Raise", &GameEventRaiser::Raise);
    // isAnalyticsInitialized is not a field here: it holds the SDK's answer for the current run,
    // and loading it from content would open the gate for events early.
    r.Component<SDKManager>("SDKManager").Field("isDontDestroyOnLoad", &SDKManager::isDontDestroyOnLoad);
}
