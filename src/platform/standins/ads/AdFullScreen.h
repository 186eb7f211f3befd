// How a full-screen placeholder ad pauses and holds the app under it, and where its top buttons go.
#pragma once

namespace qb {

class Engine;
class SceneObject;
struct Camera;

// A full-screen placeholder ad pauses and resumes the app as a real one does: the components get their
// pause calls and the sound stops. The engine keeps its frames to draw the placeholder and take its close
// button, but holds the game still under it: updates, tweens, routines and the clock wait, and leaving the
// window and coming back reaches only the SDK hosts until the ad closes. The app-state notifier must not
// report the ad's own pauses: the app never left the foreground.
class AdFullScreen {
  public:
    static void pauseApp(Engine& engine, bool paused);
    // Keeps the placeholder's close button and "Ad" tag in the top corners, whatever the screen's shape.
    static void placeTopButtons(const Camera& camera, SceneObject& screen);
    [[nodiscard]] static bool ownPauseInProgress();
};

} // namespace qb
