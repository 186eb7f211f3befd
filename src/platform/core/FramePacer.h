// When an interactive host runs frames and with which time steps; the window and the scripted runs that
// step the app as the window does share it.
#pragma once

#include <functional>

namespace qb {

class Engine;

// A frame only when the engine has something due: the host asks waitBeforeFrame(), waits that long for
// input (forever when it says infinity), then calls runFrames() with its clock. After a timed wait the
// engine's clock catches up in capped steps, of which only the last is drawn; a wait for input, or one in
// the background, moves the clock on by one frame only.
class FramePacer {
  public:
    // The host's frame when frames come back to back (vsync, or its own cap).
    static constexpr double frameSeconds = 1.0 / 60.0;

    explicit FramePacer(Engine& engine);

    // Seconds the host may wait for input before the next frame: 0 when a frame is due within one
    // frame, infinity when nothing will change without input.
    double waitBeforeFrame();
    // Runs the frames for the time since the last call (`now` on the host's clock, in seconds) and calls
    // `present` after the drawn one.
    void runFrames(double now, const std::function<void()>& present);

  private:
    Engine& engine_;
    bool started_ = false;
    bool waitedForInput_ = false;
    double last_ = 0.0;
    long suspensions_ = 0;
};

} // namespace qb
