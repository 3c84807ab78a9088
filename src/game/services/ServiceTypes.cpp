#include "game/services/ServiceTypes.h"

#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "game/services/GameEventTuple.h"
#include "game/services/SDKManager.h"
#include "platform/content/TypeRegistry.h"

void RegisterServiceTypes(platform::TypeRegistry& r) {
    r.DataAsset<GameEvent>("GameEvent").Field("logRaise", &GameEvent::logRaise);
    r.Name<IGameEventListener>("IGameEventListener");
    // The response is a list of callbacks wired in code; files carry the channels.
    r.Record<GameEventTuple>("GameEventTuple").Field("events", &GameEventTuple::events);
    r.Component<GameEventListener>("GameEventListener").Field("gameEventTuple", &GameEventListener::gameEventTuple);
    r.Component<SDKManager>("SDKManager").Field("isDontDestroyOnLoad", &SDKManager::isDontDestroyOnLoad);
}
