#include "app/QuitSignals.h"

namespace rm {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void NoteQuitSignal(int signal) {
    g_received = signal;
}

// Installs the handler for `signal` if it has its default action; true when it did.
bool Install(int signal, struct sigaction* old) {
    if (::sigaction(signal, nullptr, old) != 0 || old->sa_handler != SIG_DFL) return false;
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: a second signal finds the default action and ends the process.
    action.sa_flags = SA_RESETHAND;
    return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

QuitSignals::QuitSignals() {
    g_received = 0;
    ownInt_ = Install(SIGINT, &oldInt_);
    ownTerm_ = Install(SIGTERM, &oldTerm_);
}

QuitSignals::~QuitSignals() {
    if (ownInt_) ::sigaction(SIGINT, &oldInt_, nullptr);
    if (ownTerm_) ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

int QuitSignals::Received() {
    return g_received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

}  // namespace rm
