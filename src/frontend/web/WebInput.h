#pragma once

#include <string>
#include <vector>

#include "platform/input/InputSource.h"

namespace frontend {

/// The pointer and keys of the page: the first finger of a touch, or the left mouse
/// button. Touches are read from the browser's own touch events, one press and one
/// release per touch, and the page's default for them (scrolling, zooming, the mouse
/// events a browser makes up from a touch) is cancelled.
class WebInput : public platform::InputSource {
public:
    explicit WebInput(std::string canvasSelector);
    ~WebInput() override;
    void Poll(platform::InputEvents& events) override;

    /// A touch or mouse event at canvas CSS pixels (from the top-left); public for the
    /// event callbacks.
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    void KeyDown(platform::Key key) { keys.push_back(key); }
    void Wheel(float notches) { wheel += notches; }

    static constexpr long noTouch = -1;
    long touch = noTouch;  ///< identifier of the finger that is the pointer

private:
    std::string selector;
    bool down = false;
    int presses = 0;
    int releases = 0;
    bool hasPosition = false;
    double cssX = 0, cssY = 0;
    float wheel = 0;
    std::vector<platform::Key> keys;
};

}  // namespace frontend
