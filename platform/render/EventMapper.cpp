#include "platform/render/EventMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/input/Input.h"

namespace vt {

namespace {

struct Shortcut {
    const char* source;
    const char* button;
};

// The keyboard and mouse stand-ins for the on-screen controls.
constexpr Shortcut kShortcuts[] = {
    {"space", "fire"}, {"left ctrl", "fire"}, {"mouse right", "zoom"}, {"z", "zoom"}, {"q", "weapon"}, {"tab", "weapon"},
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

ViewportRect fitViewport(int outerWidth, int outerHeight, int logicalWidth, int logicalHeight) {
    if (outerWidth <= 0 || outerHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {0, 0, std::max(outerWidth, 0), std::max(outerHeight, 0)};
    // Compare aspect ratios in integers so equal shapes fill exactly.
    const long long wide = static_cast<long long>(outerWidth) * logicalHeight;
    const long long tall = static_cast<long long>(outerHeight) * logicalWidth;
    ViewportRect v;
    if (wide > tall) {  // outer is wider: bars left and right
        v.height = outerHeight;
        v.width = static_cast<int>(tall / logicalHeight);
    } else {
        v.width = outerWidth;
        v.height = static_cast<int>(wide / logicalWidth);
    }
    v.x = (outerWidth - v.width) / 2;
    v.y = (outerHeight - v.height) / 2;
    return v;
}

void EventMapper::setScreenMapping(ViewportRect inWindow, int logicalWidth, int logicalHeight) {
    viewport_ = inWindow;
    logicalWidth_ = std::max(1, logicalWidth);
    logicalHeight_ = std::max(1, logicalHeight);
}

Vector2 EventMapper::toScreen(int windowX, int windowY) const {
    const float sx = static_cast<float>(logicalWidth_) / static_cast<float>(std::max(1, viewport_.width));
    const float sy = static_cast<float>(logicalHeight_) / static_cast<float>(std::max(1, viewport_.height));
    // Pixel rows count up from the bottom row (0) to the top row (height - 1).
    const float x = static_cast<float>(windowX - viewport_.x) * sx;
    const float yDown = static_cast<float>(windowY - viewport_.y) * sy;
    return {x, static_cast<float>(logicalHeight_ - 1) - yDown};
}

void EventMapper::handle(const SDL_Event& e, WindowSignals& out) {
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.focus = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.focus = false;
                    releaseAll();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F11 && down) out.toggleFullscreen = true;
            const std::string name = lower(SDL_GetKeyName(e.key.keysym.sym));
            if (!name.empty()) source(name, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) pointerButton(down, toScreen(e.button.x, e.button.y));
            else if (e.button.button == SDL_BUTTON_RIGHT) source("mouse right", down);
            break;
        }
        case SDL_MOUSEMOTION:
            lastPointer_ = toScreen(e.motion.x, e.motion.y);
            Input::injectPointerMove(lastPointer_);
            break;
        default: break;
    }
}

void EventMapper::releaseAll() {
    const std::set<std::string> keys = heldKeys_;
    for (const std::string& k : keys) source(k, false);
    if (fingerDown_) {
        fingerDown_ = false;
        Input::injectTouch(0, TouchPhase::Canceled, lastPointer_);
    }
}

void EventMapper::key(const std::string& name, bool down) { Input::injectKey(name, down); }

// A physical key (or the right mouse button): itself, and any virtual button it stands for.
void EventMapper::source(const std::string& name, bool down) {
    const bool wasHeld = heldKeys_.count(name) > 0;
    if (down == wasHeld) return;  // a release we never saw pressed, or a doubled press
    if (down) heldKeys_.insert(name);
    else heldKeys_.erase(name);
    if (name != "mouse right") key(name, down);
    for (const Shortcut& s : kShortcuts) {
        if (name != s.source) continue;
        auto& holders = heldVirtual_[s.button];
        const bool before = !holders.empty();
        if (down) holders.insert(name);
        else holders.erase(name);
        if (before != !holders.empty()) key(s.button, down);
    }
}

void EventMapper::pointerButton(bool down, Vector2 at) {
    lastPointer_ = at;
    if (down == fingerDown_) return;
    fingerDown_ = down;
    Input::injectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, at);
}

}  // namespace vt
