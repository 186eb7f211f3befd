#pragma once

namespace qb {

class Engine;

// A full-screen placeholder ad pauses and resumes the app as a real one does: the components get their
// pause calls and the sound stops. The engine itself keeps its frames, since it draws the placeholder and
// takes its close button. The app-state notifier must not report these pauses: the app never left the
// foreground.
class AdFullScreen {
  public:
    static void pauseApp(Engine& engine, bool paused);
    [[nodiscard]] static bool ownPauseInProgress() { return inProgress_; }

  private:
    static bool inProgress_;
};

} // namespace qb
