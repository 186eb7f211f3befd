#pragma once

namespace qb {

class Engine;

// A full-screen placeholder ad pauses and resumes the app as a real one does. The app-state notifier must
// not report those pauses: the app itself never left the foreground.
class AdFullScreen {
  public:
    static void pauseApp(Engine& engine, bool paused);
    [[nodiscard]] static bool ownPauseInProgress() { return inProgress_; }

  private:
    static bool inProgress_;
};

} // namespace qb
