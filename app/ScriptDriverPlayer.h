#pragma once

#include <functional>
#include <string>

union SDL_Event;

namespace rm {

// Something that plays input into the running game between frames: a script, the monkey.
// After each frame is drawn (before it is shown) the runner calls BeforeFrame, which may hand
// SDL events to `feed` for the next frame's input step, and save the frame just drawn.
class ScriptDriverPlayer {
  public:
    struct Io {
        std::function<void(const SDL_Event&)> feed;         // one event for the game
        std::function<bool(const std::string&)> saveFrame;  // the last frame drawn, as PNG
        std::function<bool()> adShowing;  // the simulated ad covers the screen now
    };

    virtual ~ScriptDriverPlayer() = default;
    virtual void BeforeFrame(const Io& io) = 0;
    virtual bool finished() const = 0;
    // The run's exit code once finished.
    virtual int exitCode() const = 0;
    // Ends the play early (the window was closed): exit code 1.
    virtual void Abort(const std::string& why) = 0;
};

}  // namespace rm
