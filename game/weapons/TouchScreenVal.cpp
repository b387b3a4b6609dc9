/*
 * Turns raw touches into a per-frame drag and a drawn knob. updateArea fits AreaTouch to the
 * current screen through areaFor; OnDragDirectionMultiTouch hit-tests touches against that area
 * and sets buttonPosition and IsPressed; Draw reads both, clears IsPressed when a finger lifts,
 * and refits the area for the next drag. The drag call should come before Draw in a frame, because
 * Draw paints the knob where the drag call left it. The codec at the end reads and writes the same
 * fields and places the area at load.
 */
#include "game/weapons/TouchScreenVal.h"

#include "game/weapons/TouchScreenValCodec.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiCodecs.h"

namespace vt {

namespace {

// A canceled touch counts as a lift too, or a touch the system takes away would leave the control
// pressed.
bool lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

struct Screen {
    int width = 0, height = 0;
};

// Gives 0 x 0 when no engine is running, which updateArea takes as a sign to leave the area alone.
Screen screen() {
    const Engine* e = Engine::tryCurrent();
    return e ? Screen{e->screenWidth(), e->screenHeight()} : Screen{};
}

}  // namespace

TouchScreenVal::TouchScreenVal() {
    updateArea();
    buttonPositionInitial = AreaTouch.center();
}

// Pure arithmetic on its arguments. The offset in b is added to the anchored place, so negative
// values move inwards from the right and bottom edges: BottomRight with b = (-20, -10, 200, 100)
// on 1920 x 1080 gives x = 1920 - 200 - 20 = 1700 and y = 1080 - 100 - 10 = 970.
Rect TouchScreenVal::areaFor(TouchPosition anchor, Rect b, float valx, float valy, int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Integer halves keep the centre on a whole pixel: a height of 1081 gives 540.
    const float halfW = static_cast<float>(width / 2), halfH = static_cast<float>(height / 2);
    const auto at = [&](float x, float y) { return Rect(x, y, b.width, b.height); };
    switch (anchor) {
        case TouchPosition::Top: return at(b.x + halfW - b.width / 2, b.y);
        case TouchPosition::Middle: return at(b.x + halfW - b.width / 2, b.y + halfH - b.height / 2);
        case TouchPosition::Bottom: return at(b.x + halfW - b.width / 2, H - b.height + b.y);
        case TouchPosition::TopLeft: return at(b.x, b.y);
        case TouchPosition::TopRight: return at(W - b.width + b.x, b.y);
        case TouchPosition::MiddleLeft: return at(b.x, b.y + halfH - b.height / 2);
        case TouchPosition::MiddleRight: return at(W - b.width + b.x, b.y + halfH - b.height / 2);
        case TouchPosition::BottomLeft: return at(b.x, H - b.height + b.y);
        case TouchPosition::BottomRight: return at(W - b.width + b.x, H - b.height + b.y);
        // Scales with the screen: both sides by its width, so the shape holds.
        case TouchPosition::MyPoint1: return Rect(valx * W, valy * H, b.width * W, b.height * W);
        // These have no formula and fall through to the empty rectangle; updateArea returns before
        // asking for them, so an area set by hand is not overwritten.
        case TouchPosition::MyPoint2:
        case TouchPosition::MyPoint3: break;
    }
    return {};
}

void TouchScreenVal::updateArea() {
    const Screen s = screen();
    if (s.width <= 0 || s.height <= 0) return;
    if (Position == TouchPosition::MyPoint2 || Position == TouchPosition::MyPoint3) return;  // placed by hand
    AreaTouch = areaFor(Position, ButtonArea, valx, valy, s.width, s.height);
}

void TouchScreenVal::Draw() {
    for (const Touch& t : Input::touches())
        if (lifted(t.phase)) IsPressed = false;
    updateArea();
    // Covers a share of the remaining distance each frame, 0.05 of it at 60 frames a second, so
    // the rest point glides after the area when the screen changes size.
    buttonPositionInitial = Vector2::lerp(buttonPositionInitial, AreaTouch.center(), Time::deltaTime() * 3);
    if (!ImgBG.empty()) Gui::drawTexture(AreaTouch, ImgBG);
    if (!ImgButton.empty()) {
        // The knob is square, half the area's width, and half as big again while pressed: an area
        // 200 wide gives 100 at rest and 150 pressed.
        const float side = AreaTouch.width / 2 * (IsPressed ? 1.5f : 1.f);
        Gui::drawTexture(Rect(buttonPosition.x - side / 2, buttonPosition.y - side / 2, side, side), ImgButton);
    }
}

Vector2 TouchScreenVal::OnDragDirectionMultiTouch(bool fixdrag) {
    // Back to rest first; only a tracked touch inside the area moves the knob below.
    buttonPosition = buttonPositionInitial;
    Vector2 drag;
    const float H = static_cast<float>(screen().height);
    for (const Touch& t : Input::touches()) {
        const Vector2 at(t.position.x, H - t.position.y);
        // A tracked finger that strays outside gives no drag, but tempFingerId and the reference
        // point stay, so its drag picks up again when it returns.
        if (!AreaTouch.contains(at)) continue;
        // While pressed, a second finger cannot take over the control. The first frame only sets
        // the reference point, so it yields a zero drag.
        if (t.phase == TouchPhase::Began && !IsPressed) {
            tempFingerId = t.fingerId;
            controllerPositionTemp = at;
            controllerPositionNext = at;
            buttonPosition = at;
            IsPressed = true;
        } else if (t.fingerId == tempFingerId) {
            controllerPositionNext = at;
            drag = controllerPositionNext - controllerPositionTemp;
            // A finger that moves 8 pixels and stops yields 8, 4, 2 and so on. Without fixdrag the
            // reference stays at the start and the drag remains 8 for as long as the finger is
            // held there.
            if (fixdrag) controllerPositionTemp = (controllerPositionTemp + controllerPositionNext) * 0.5f;
            buttonPosition = at;
            // A touch in its Ended phase also reaches this line, so the release depends on Draw
            // running afterwards in the same frame.
            IsPressed = true;
        }
    }
    return drag;
}

// ---- scene files and the driver ---------------------------------------------------

nlohmann::json FieldCodec<TouchScreenVal>::toJson(const TouchScreenVal& v) {
    return {{"Position", FieldCodec<TouchPosition>::toJson(v.Position)},
            {"ButtonArea", FieldCodec<Rect>::toJson(v.ButtonArea)},
            {"AreaTouch", FieldCodec<Rect>::toJson(v.AreaTouch)},
            {"controllerPositionTemp", FieldCodec<Vector2>::toJson(v.controllerPositionTemp)},
            {"controllerPositionNext", FieldCodec<Vector2>::toJson(v.controllerPositionNext)},
            {"ImgBG", v.ImgBG},
            {"ImgButton", v.ImgButton},
            {"valx", v.valx},
            {"valy", v.valy},
            {"tempFingerId", v.tempFingerId},
            {"IsPressed", v.IsPressed},
            {"buttonPosition", FieldCodec<Vector2>::toJson(v.buttonPosition)},
            {"buttonPositionInitial", FieldCodec<Vector2>::toJson(v.buttonPositionInitial)}};
}

namespace {

template <class M>
bool readKey(const std::string& key, const nlohmann::json& value, const char* name, M& member, const ResolveContext& ctx) {
    // False means "not this key", which lets the || chain in fromJson go on to the next name; a
    // match with a bad value throws instead.
    if (key != name) return false;
    try {
        FieldCodec<M>::fromJson(value, member, ctx);
    } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
    }
    return true;
}

}  // namespace

void FieldCodec<TouchScreenVal>::fromJson(const nlohmann::json& j, TouchScreenVal& v, const ResolveContext& ctx) {
    if (!j.is_object()) detail::wrongType("a touch area {\"Position\", \"ButtonArea\", ...}", j);
    TouchScreenVal out = v;  // all or nothing: a bad key leaves the record as it was
    for (const auto& [key, value] : j.items()) {
        const bool known = readKey(key, value, "Position", out.Position, ctx) ||
                           readKey(key, value, "ButtonArea", out.ButtonArea, ctx) ||
                           readKey(key, value, "AreaTouch", out.AreaTouch, ctx) ||
                           readKey(key, value, "controllerPositionTemp", out.controllerPositionTemp, ctx) ||
                           readKey(key, value, "controllerPositionNext", out.controllerPositionNext, ctx) ||
                           readKey(key, value, "ImgBG", out.ImgBG, ctx) ||
                           readKey(key, value, "ImgButton", out.ImgButton, ctx) ||
                           readKey(key, value, "valx", out.valx, ctx) || readKey(key, value, "valy", out.valy, ctx) ||
                           readKey(key, value, "tempFingerId", out.tempFingerId, ctx) ||
                           readKey(key, value, "IsPressed", out.IsPressed, ctx) ||
                           readKey(key, value, "buttonPosition", out.buttonPosition, ctx) ||
                           readKey(key, value, "buttonPositionInitial", out.buttonPositionInitial, ctx);
        if (!known) throw FieldError("a touch area has no field '" + key + "'");
    }
    // Placed at once, so the first frame's drag reads the area the scene asks for.
    if (!j.contains("AreaTouch")) out.updateArea();
    // Must follow updateArea, since the centre is taken from the area just placed.
    if (!j.contains("buttonPositionInitial")) out.buttonPositionInitial = out.AreaTouch.center();
    v = std::move(out);
}

}  // namespace vt
