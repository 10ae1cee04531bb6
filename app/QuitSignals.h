#pragma once

#include <csignal>

namespace rm {

// SIGINT and SIGTERM for a headless run. SDL turns them into a quit event, which only a loop
// that reads SDL's events sees; the headless loop reads none (its input comes from a script,
// the monkey or the autoplay), so without this Ctrl-C, kill and timeout would not stop it.
// While alive, a signal is noted for the loop, which ends the run after the frame it came in
// (saving as any end does); a second one ends the process at once. A signal the run was
// started with ignored (a background job's SIGINT) stays ignored.
class QuitSignals {
  public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that came, or 0.
    static int Received();
    // "SIGINT", "SIGTERM".
    static const char* Name(int signal);

  private:
    struct sigaction oldInt_ {
    }, oldTerm_{};
    bool ownInt_ = false, ownTerm_ = false;
};

}  // namespace rm
