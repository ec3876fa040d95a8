#pragma once
// An offscreen framebuffer: pictures for screenshots are drawn into one (a hidden window's own
// framebuffer holds nothing), and so is the 3D view when it is drawn smaller than the window.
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
    // Binds the window's own framebuffer for drawing, `width` x `height`.
    static void BindWindow(int width, int height);
    // Copies the picture into the window's framebuffer of `width` x `height` (which ends up
    // bound); scaled by a whole factor it doubles pixels, by any other it is filtered.
    void BlitToWindow(int width, int height);
    // Scales the picture into `into` (bound for drawing afterwards), as BlitToWindow does.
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
