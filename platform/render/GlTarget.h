#pragma once
// Internal to the renderer: the offscreen image a frame is drawn into (colour
// texture and depth buffer), copied to the window to show it and read back
// for screenshots. Drawing offscreen keeps screenshots right in a hidden
// window, whose own framebuffer may never be backed by pixels.

#include <cstdint>
#include <vector>

#include "platform/render/EventMapper.h"
#include "platform/render/GlObjects.h"

namespace vt {

class GlTarget {
public:
    GlTarget();
    // Makes it `width` x `height` (reallocating only on a change) and binds it for drawing.
    void bind(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Copies it into the window's framebuffer at `where` (bars around it black).
    void present(ViewportRect where, int drawableWidth, int drawableHeight);
    // Scales its colour onto the whole of `other` (smoothly, or pixel for pixel
    // where it is exactly twice the size) and leaves `other` bound.
    void copyTo(GlTarget& other) const;
    // Scales its colour onto the window's back buffer at `where` (rows counted from the top), as copyTo does.
    void copyToWindow(ViewportRect where, int drawableHeight) const;
    // RGBA rows from the top.
    std::vector<uint8_t> read() const;

private:
    gl::Framebuffer fbo_;
    gl::Texture color_;
    gl::Renderbuffer depth_;
    int width_ = 0, height_ = 0;
};

}  // namespace vt
