#pragma once
// The 3D view's resolution while playing: full, or half each way when frames take longer than
// the budget. Two levels only: the smaller view must be scaled up to the window, a full-screen
// pass of its own, and with a software renderer that pass costs more than a view of three
// quarters saves; at exactly half it is a plain pixel doubling, the cheapest there is.
//
// Back to full size when the frames at half, plus what the drop saved when it was made, fit the
// budget with room to spare. A climb that has to come down again at once waits twice as long
// before the next try, so a machine on the edge does not flicker between the two.
namespace cab::frontend {

class AdaptiveScale {
public:
    static constexpr float kReduced = 0.5f;

    // `budgetMs`: the drawing time a frame may take; decided over `window` frames.
    explicit AdaptiveScale(double budgetMs = 15.0, int window = 30) : budget_(budgetMs), window_(window) {}

    float scale() const { return scale_; }

    // One frame's drawing time at the current scale; returns the scale for the next frame.
    float Record(double ms);

private:
    void Decide(double average);

    double budget_;
    int window_;
    float scale_ = 1.0f;
    double sum_ = 0;
    int count_ = 0;
    double fullAverage_ = 0;   // the frames at full size just before the last drop
    double saving_ = -1;       // what that drop saved; -1 until measured
    bool justRaised_ = false;  // the window now running is the first at full size after a climb
    int holdWindows_ = 0;      // windows to stay at half before trying full size again
    int heldWindows_ = 0;
};

}  // namespace cab::frontend
