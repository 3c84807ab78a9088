#pragma once

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

/// The small on-screen notice that progress is not being saved (a full disk, a save
/// that opened read-only): shown while the save service keeps values it could not
/// write, and while it retries them every `retryInterval` seconds of real time.
class SaveNotice : public platform::Component {
public:
    static constexpr const char* noticeText = "PROGRESS IS NOT BEING SAVED";

    /// Switched on exactly while progress is not being saved.
    platform::Ref<platform::Node> notice;
    float retryInterval = 5;

    void Update() override;

private:
    double nextRetry = 0;
};
