/*
 * Owns an OpenGL framebuffer with colour and depth-stencil renderbuffers, and copies its colour to
 * the window or to another target. Bind makes the storage on first use and again when the size
 * changes, so it has to come before a blit or a read. Both blits leave their destination bound,
 * with the viewport covering it. The GL context must be current for these calls, and for the
 * destructor once storage exists.
 */
#include "frontend/FrameTarget.h"

#include <cstdlib>
#include <stdexcept>

namespace cab::frontend {

namespace {

// Scaling up by a whole factor (give or take a pixel of an odd-sized window) doubles pixels
// without filtering: a software renderer pays twice as much for the filtered pass.
GLenum FilterFor(int fromW, int fromH, int toW, int toH) {
    // k is the nearest whole factor. From 640 to 1281 it is (1281 + 320) / 640 = 2, one pixel off,
    // which passes; 640 to 960 also gives 2 but is 320 off, so it is filtered.
    auto whole = [](int from, int to) {
        if (from <= 0) return false;
        const int k = (to + from / 2) / from;
        return k >= 1 && std::abs(to - k * from) <= 1;
    };
    return whole(fromW, toW) && whole(fromH, toH) ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

FrameTarget::~FrameTarget() {
    Free();
}

void FrameTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call harmless and tell Bind to build anew.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void FrameTarget::Bind(int width, int height) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // At an unchanged size the storage is reused, so binding every frame allocates nothing.
    if (!fbo_ || width != width_ || height != height_) {
        Free();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Frees the half-made objects before throwing, so a later Bind starts afresh.
            Free();
            throw std::runtime_error("the offscreen framebuffer is incomplete");
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::BindWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void FrameTarget::BlitToWindow(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      FilterFor(width_, height_, width, height));
    BindWindow(width, height);
}

void FrameTarget::BlitInto(FrameTarget& into) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // `into` must have been bound at its size before: its framebuffer and dimensions are used as
    // they are.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.fbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, into.width_, into.height_, GL_COLOR_BUFFER_BIT,
                      FilterFor(width_, height_, into.width_, into.height_));
    glBindFramebuffer(GL_FRAMEBUFFER, into.fbo_);
    glViewport(0, 0, into.width_, into.height_);
}

void FrameTarget::BindForRead() {
    // Changes only the read binding; drawing still goes where it went.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
}

}  // namespace cab::frontend
