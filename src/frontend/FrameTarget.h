#pragma once
// The offscreen framebuffer every frame is drawn into, then copied to the window: screenshots read
// exactly what the player saw, also from a hidden window whose own framebuffer holds nothing.
#include <epoxy/gl.h>

namespace cab::frontend {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds the target for drawing, (re)made at `width` x `height`.
    void Bind(int width, int height);
    // Copies the picture to the window's framebuffer (which ends up bound).
    void BlitToWindow();
    // Scales the picture into `into` (bound for drawing afterwards), filtered.
    void BlitInto(FrameTarget& into);
    // Binds the target for reading (glReadPixels).
    void BindForRead();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Free();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace cab::frontend
