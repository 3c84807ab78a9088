/*
 * Turns browser events into the per-frame input that Poll reports. The constructor registers
 * callbacks with `this` as their user data; they follow one finger or the left mouse button and
 * call Press, Move, Release, Wheel and KeyDown, which just record state. Poll hands over what has
 * gathered since the previous call and resets the counts, the wheel and the keys, while the
 * position and whether the pointer is down carry on.
 */
#include "frontend/web/WebInput.h"

#include <cstring>

#include <emscripten/html5.h>

namespace frontend {

namespace {

// With `changedOnly`, a finger that is listed because it is still down while another one moved or
// lifted is passed over.
const EmscriptenTouchPoint* FindTouch(const EmscriptenTouchEvent& event, long id, bool changedOnly) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        if (point.identifier == id && (!changedOnly || point.isChanged)) return &point;
    }
    return nullptr;
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    // The first finger stays the pointer until it lifts or is cancelled; fingers that land
    // meanwhile are ignored.
    if (input->touch == WebInput::noTouch) {
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& point = event->touches[i];
            if (!point.isChanged) continue;
            input->touch = point.identifier;
            input->Press(point.targetX, point.targetY);
            break;
        }
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    if (const EmscriptenTouchPoint* point = FindTouch(*event, input->touch, true))
        input->Move(point->targetX, point->targetY);
    return EM_TRUE;
}

// Serves touchcancel too, so a touch the browser takes away still ends as a release and frees the
// pointer for the next finger.
EM_BOOL OnTouchEnd(int, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    if (const EmscriptenTouchPoint* point = FindTouch(*event, input->touch, true)) {
        input->Release(point->targetX, point->targetY);
        input->touch = WebInput::noTouch;
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* input = static_cast<WebInput*>(user);
    if (input->touch != WebInput::noTouch) return EM_TRUE;  // a finger is the pointer
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button == 0) input->Press(event->targetX, event->targetY);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0) input->Release(event->targetX, event->targetY);
            break;
        default: input->Move(event->targetX, event->targetY); break;
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* user) {
    // Lines or pages of a wheel, or pixels of a touchpad: about one notch per 100 pixels.
    double notches = -event->deltaY;
    // The sign was turned because deltaY grows downward: 120 pixels down give -1.2 notches, 3
    // lines down give -1, and a page counts as one notch.
    if (event->deltaMode == DOM_DELTA_PIXEL) notches /= 100.0;
    if (event->deltaMode == DOM_DELTA_LINE) notches /= 3.0;
    static_cast<WebInput*>(user)->Wheel(static_cast<float>(notches));
    return EM_TRUE;  // the page itself does not scroll
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* user) {
    // A held key counts once; its repeats are left to the browser.
    if (event->repeat) return EM_FALSE;
    auto* input = static_cast<WebInput*>(user);
    if (std::strcmp(event->key, "Escape") == 0) {
        input->KeyDown(platform::Key::Escape);
        return EM_TRUE;
    }
    return EM_FALSE;  // every other key keeps its meaning in the browser
}

}  // namespace

WebInput::WebInput(std::string canvasSelector) : selector(std::move(canvasSelector)) {
    const char* target = selector.c_str();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, OnTouchStart);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, OnTouchMove);
    emscripten_set_touchend_callback(target, this, EM_FALSE, OnTouchEnd);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, OnTouchEnd);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, OnMouse);
    // Releases and moves outside the canvas still end a press or a drag.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(target, this, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnKeyDown);
}

// A null callback removes the handler; without this, an event after destruction would reach a dead
// object through its user pointer.
WebInput::~WebInput() {
    const char* target = selector.c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_wheel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
}

void WebInput::Press(double x, double y) {
    Move(x, y);
    if (down) return;  // a second button or finger while one is down
    down = true;
    ++presses;
}

void WebInput::Move(double x, double y) {
    hasPosition = true;
    cssX = x;
    cssY = y;
}

void WebInput::Release(double x, double y) {
    Move(x, y);
    // Mouse releases are heard on the whole document, so one may come for a press that began
    // outside the canvas.
    if (!down) return;
    down = false;
    ++releases;
}

// Counts are kept beside `down` so that a tap that starts and ends between two polls is still
// seen: pointerDown false, one press, one release.
void WebInput::Poll(platform::InputEvents& events) {
    events.pointerDown = down;
    events.pointerPresses = presses;
    events.pointerReleases = releases;
    presses = releases = 0;
    if (hasPosition) {
        // CSS pixels from the top-left of the canvas to drawing-buffer pixels from the bottom-left.
        int width = 0, height = 0;
        emscripten_get_canvas_element_size(selector.c_str(), &width, &height);
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(selector.c_str(), &cssWidth, &cssHeight);
        // A canvas of 800 × 600 CSS pixels with a 1600 × 1200 buffer scales by 2, so (100, 50)
        // becomes (200, 1100). A CSS size of 0 falls back to a scale of 1 instead of dividing by
        // zero.
        const double sx = cssWidth > 0 ? width / cssWidth : 1.0;
        const double sy = cssHeight > 0 ? height / cssHeight : 1.0;
        events.hasPosition = true;
        events.pointerPosition = {static_cast<float>(cssX * sx), static_cast<float>(height - cssY * sy)};
    }
    events.wheel = wheel;
    wheel = 0;
    events.keysPressed = std::move(keys);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    keys.clear();
}

}  // namespace frontend
