#pragma once
// TouchScreenVal: one touch control of the aiming input, a plain record held
// by InputControllerMobile (not a component). It places its area on the
// screen from an anchor, follows the one finger that began inside it, and
// reports that finger's drag once per frame. Areas are GUI pixels from the
// top-left; touches arrive from the bottom-left and are flipped to match.
//
// In scene files a record is an object whose keys are the field names, e.g.
//   {"Position": "MyPoint1", "valx": 0, "valy": 0, "ButtonArea": [0, 0, 0.68, 1]}

#include <cstdint>
#include <string>

#include "platform/core/FieldCodecFwd.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace vt {

enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    MyPoint1 = 8,
    MyPoint2 = 9,
    MyPoint3 = 10,
    BottomRight = 11,
};

template <> struct EnumNames<TouchPosition> {
    static constexpr const char* typeName = "touchPosition";
    static constexpr const char* what = "a touch anchor";
    static constexpr EnumName<TouchPosition> names[] = {{TouchPosition::Top, "Top"},
                                                        {TouchPosition::Middle, "Middle"},
                                                        {TouchPosition::Bottom, "Bottom"},
                                                        {TouchPosition::TopLeft, "TopLeft"},
                                                        {TouchPosition::TopRight, "TopRight"},
                                                        {TouchPosition::MiddleLeft, "MiddleLeft"},
                                                        {TouchPosition::MiddleRight, "MiddleRight"},
                                                        {TouchPosition::BottomLeft, "BottomLeft"},
                                                        {TouchPosition::MyPoint1, "MyPoint1"},
                                                        {TouchPosition::MyPoint2, "MyPoint2"},
                                                        {TouchPosition::MyPoint3, "MyPoint3"},
                                                        {TouchPosition::BottomRight, "BottomRight"}};
};

struct TouchScreenVal {
    TouchPosition Position = TouchPosition::Middle;
    Rect ButtonArea;  // relative to the anchor; MyPoint1 reads it as fractions of the screen width
    Rect AreaTouch;   // where it is on the screen now
    Vector2 controllerPositionTemp;
    Vector2 controllerPositionNext;
    std::string ImgBG, ImgButton;  // texture names; empty: not drawn
    float valx = 0, valy = 0;
    int32_t tempFingerId = 0;
    bool IsPressed = false;
    Vector2 buttonPosition;
    Vector2 buttonPositionInitial;

    // Computes the area for the running engine's screen.
    TouchScreenVal();

    // The area for a screen of width x height pixels.
    static Rect areaFor(TouchPosition anchor, Rect buttonArea, float valx, float valy, int width, int height);
    void updateArea();
    // The GUI pass: releases on any lifted finger, re-places the area, eases
    // the knob's rest point and draws the pictures.
    void Draw();
    // This frame's drag of the tracked finger in GUI pixels. With fixdrag the
    // reference point moves halfway to the finger, so a finger that stops
    // yields a drag that halves every frame.
    Vector2 OnDragDirectionMultiTouch(bool fixdrag);
};

// The codec is in TouchScreenValCodec.h.
template <> struct FieldCodec<TouchScreenVal>;

}  // namespace vt
