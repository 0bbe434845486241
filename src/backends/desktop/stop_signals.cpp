#include "backends/desktop/stop_signals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace tutor {
namespace {

constexpr int kStops[] = {SIGINT, SIGTERM};
volatile sig_atomic_t g_stop = 0;

// The handler gives way to the default action at once (SA_RESETHAND): a second stop ends the
// program there and then.
void OnStop(int signal) { g_stop = signal; }

}  // namespace

void CatchStops() {
    for (const int signal : kStops) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
        struct sigaction stop {};
        stop.sa_handler = OnStop;
        stop.sa_flags = SA_RESETHAND | SA_RESTART;
        sigemptyset(&stop.sa_mask);
        ::sigaction(signal, &stop, nullptr);
    }
}

bool StopPending() { return g_stop != 0; }

void EndByStop() {
    const int signal = g_stop != 0 ? g_stop : SIGTERM;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // a stop the system holds back for good still ends the program so
}

void SleepUnlessStopped(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    // A stop cuts the sleep short (EINTR); one that came just before it is seen at the next wait.
    while (!StopPending() && ::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace tutor
