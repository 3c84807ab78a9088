#pragma once

/// What a slot asks of the light that gates it. The light (a hazard) stands above the
/// road in the order of areas, so the slot knows it through this and nothing more.
class ITrafficLight {
public:
    virtual ~ITrafficLight() = default;
    /// True while cars on the slot may move.
    virtual bool ShowsGreen() const = 0;
};
