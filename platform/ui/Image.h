#pragma once
// Image: a sprite (or a plain colour) filling its rect, cut down by
// `fillAmount` (0..1, clamped when set): horizontally from the left or
// right, vertically from the bottom or top, or as a radial wipe round the
// centre. A fill of 1 shows the whole image. Hit-testing uses the whole
// rect, whatever the fill or the shape.

#include <string>

#include "platform/core/FieldCodecFwd.h"
#include "platform/ui/Graphic.h"

namespace vt {

enum class FillMethod { Horizontal, Vertical, Radial360 };

template <> struct EnumNames<FillMethod> {
    static constexpr const char* typeName = "fillMethod";
    static constexpr const char* what = "a fill method";
    static constexpr EnumName<FillMethod> names[] = {{FillMethod::Horizontal, "horizontal"},
                                                     {FillMethod::Vertical, "vertical"},
                                                     {FillMethod::Radial360, "radial360"}};
};

// A shape cut out of the rect, drawn smooth-edged at any size, so pages can
// have rounded panels, round badges, stars and locks without picture files.
// A sprite, if any, shows through the shape.
enum class ImageShape { Rect, RoundedRect, Circle, Ring, Star, Lock, Bolt, Triangle, Chevron };

template <> struct EnumNames<ImageShape> {
    static constexpr const char* typeName = "imageShape";
    static constexpr const char* what = "an image shape";
    static constexpr EnumName<ImageShape> names[] = {
        {ImageShape::Rect, "rect"},   {ImageShape::RoundedRect, "roundedRect"}, {ImageShape::Circle, "circle"},
        {ImageShape::Ring, "ring"},   {ImageShape::Star, "star"},               {ImageShape::Lock, "lock"},
        {ImageShape::Bolt, "bolt"},   {ImageShape::Triangle, "triangle"},       {ImageShape::Chevron, "chevron"}};
};

class Image final : public Graphic {
public:
    std::string sprite;  // texture name; empty: a plain colour
    // rect: the whole rect. roundedRect: corners of `cornerRadius` GUI pixels
    // (at the reference size, scaled with the canvas). circle and ring: the
    // largest centred ellipse; a ring is `thickness` pixels wide. star: five
    // points, one up, filling the rect. lock: a padlock. bolt: a lightning
    // bolt (these two keep their proportions, centred, so that they still
    // read as what they are in a stretched rect). triangle: pointing right
    // (a play mark). chevron: pointing right, `thickness` pixels wide.
    // The shape rotates with the rect; a fill cuts it with a straight edge.
    ImageShape shape = ImageShape::Rect;
    float cornerRadius = 12;
    float thickness = 6;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only

    float fillAmount() const;
    void setFillAmount(float amount);

    static void reflect(Reflector<Image>& r);

private:
    float fillAmount_ = 1;
};

}  // namespace vt
