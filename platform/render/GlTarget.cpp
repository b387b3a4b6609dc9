/*
 * Keeps an offscreen framebuffer, with a colour texture and a depth renderbuffer, that a frame can
 * be drawn into and then passed on. Drawing starts with bind, which sizes the storage; the result
 * then goes to the window, to another target or into memory. The copies and the readback take
 * their size from the last successful bind, so that has to come first. They move colour only, and
 * each one changes the framebuffer bindings the caller had.
 */
#include "platform/render/GlTarget.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vt {

namespace {

// Same size, or exactly twice it each way: each source pixel covers whole
// pixels, and a software GL filters a full-screen copy smoothly for about
// half again the cost of picking the nearest pixel.
GLenum scaleFilter(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    // Both sides must scale alike: 960x540 to 1920x1080 picks nearest, while 1280x720 to 1920x1080
    // (1.5 times) or doubling only the width goes linear.
    const bool whole = (toWidth == fromWidth && toHeight == fromHeight) || (toWidth == 2 * fromWidth && toHeight == 2 * fromHeight);
    return whole ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

GlTarget::GlTarget() : fbo_(gl::makeFramebuffer()), color_(gl::makeTexture()), depth_(gl::makeRenderbuffer()) {}

void GlTarget::bind(int width, int height) {
    // A zero-sized attachment would leave the framebuffer incomplete and make the check below
    // throw, so each side is at least 1.
    width = std::max(1, width);
    height = std::max(1, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    // Storage is remade only when the size changes, and its contents are then undefined until
    // something is cleared or drawn.
    if (width != width_ || height != height_) {
        glBindTexture(GL_TEXTURE_2D, color_.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has a single level; GL's default minifying filter expects mipmaps and would
        // make it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the offscreen frame cannot be made on this GL");
        // Recorded only after the check passes, so a retry at a size that failed allocates again.
        width_ = width;
        height_ = height;
    }
    glViewport(0, 0, width_, height_);
}

void GlTarget::present(ViewportRect where, int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    // The picture may cover only part of the window; what lies around it turns black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    // GL counts rows from the bottom; the viewport rect counts from the top.
    const int y0 = drawableHeight - where.y - where.height;
    glBlitFramebuffer(0, 0, width_, height_, where.x, y0, where.x + where.width, y0 + where.height, GL_COLOR_BUFFER_BIT,
                      where.width == width_ && where.height == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTarget::copyTo(GlTarget& other) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo_.get());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, other.width_, other.height_, GL_COLOR_BUFFER_BIT,
                      scaleFilter(width_, height_, other.width_, other.height_));
    // This sets both the read and draw bindings, so later drawing lands in the other target, on
    // top of the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, other.fbo_.get());
    glViewport(0, 0, other.width_, other.height_);
}

void GlTarget::copyToWindow(ViewportRect where, int drawableHeight) const {
    // Flips to GL's bottom-up rows: a drawable 1080 high with y 100 and height 800 gives y0 = 180.
    const int y0 = drawableHeight - where.y - where.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, where.x, y0, where.x + where.width, y0 + where.height, GL_COLOR_BUFFER_BIT,
                      scaleFilter(width_, height_, where.width, where.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Unlike present, nothing is cleared, and the viewport stays on the picture's rectangle for
    // whatever is drawn next.
    glViewport(where.x, y0, where.width, where.height);
}

std::vector<uint8_t> GlTarget::read() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (bottomUp.empty()) return bottomUp;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    // Rows arrive without padding, matching the row size used in the flip below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // GL delivers the bottom row first; with height 3, output row 0 comes from source row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    // The screen is opaque: blending leaves partial alpha behind that a picture should not keep.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}

}  // namespace vt
