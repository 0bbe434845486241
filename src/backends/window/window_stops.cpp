#include "backends/window/window_stops.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace tutor {
namespace {

// Xlib's handler of a connection to the X server that is lost. Xlib's own writes a line and calls
// exit(), whose clean-up closes the window over the dead connection: SDL then waits there for an
// answer that never comes, spinning, and a stop only queues an event nobody takes. The program's
// handler ends it at once instead. Xlib is the one SDL's X11 driver loaded; the program holds a
// reference to it while the handler is set, so that it outlives SDL_Quit.
using XIOErrorHandler = int (*)(void* display);
using SetXIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler handler);
void* g_xlib = nullptr;
SetXIOErrorHandler g_set_io_error_handler = nullptr;
XIOErrorHandler g_xlib_io_error_handler = nullptr;

void (*g_on_lost)() = nullptr;
int g_lost_status = 1;

int OnLostDisplay(void* /*display*/) {
    if (g_on_lost != nullptr) g_on_lost();
    std::_Exit(g_lost_status);
}

}  // namespace

void CatchLostDisplay(void (*on_lost)(), int status) {
    g_on_lost = on_lost;
    g_lost_status = status;
    g_xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);  // none: not on X
    if (g_xlib == nullptr) return;
    void* symbol = ::dlsym(g_xlib, "XSetIOErrorHandler");
    static_assert(sizeof symbol == sizeof g_set_io_error_handler, "a function is called through a plain pointer");
    if (symbol != nullptr) std::memcpy(&g_set_io_error_handler, &symbol, sizeof symbol);
    if (g_set_io_error_handler != nullptr) g_xlib_io_error_handler = g_set_io_error_handler(&OnLostDisplay);
}

void ReleaseLostDisplay() {
    g_on_lost = nullptr;
    if (g_set_io_error_handler != nullptr) g_set_io_error_handler(g_xlib_io_error_handler);
    g_set_io_error_handler = nullptr;
    g_xlib_io_error_handler = nullptr;
    if (g_xlib != nullptr) ::dlclose(g_xlib);
    g_xlib = nullptr;
}

// Ctrl+C and SIGTERM reach the program as SDL's quit event, which the event wait takes at once, and
// the program ends with what it has written out. Should it be kept from the wait (closing the window
// too waits on the display), the stop ends it all the same a second later. Only a stop SDL handles
// is guarded: one ignored, or left to its default, stays so. SDL's handler puts itself back when
// it runs, and SDL_Quit takes its own away; the guard stays through SDL_Quit, and then the stop's
// action is the default one again, as before SDL was started.
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
constexpr unsigned kStopGraceSeconds = 1;
struct sigaction g_sdl_stop_actions[2];
bool g_stop_guarded[2] = {false, false};

int g_late_status = 1;

void EndLate(int /*signal*/) { ::_exit(g_late_status); }

void OnStop(int signal) {
    for (std::size_t n = 0; n < 2; ++n)
        if (kStopSignals[n] == signal && g_stop_guarded[n]) g_sdl_stop_actions[n].sa_handler(signal);
    struct sigaction late {};
    late.sa_handler = EndLate;
    ::sigaction(SIGALRM, &late, nullptr);
    ::alarm(kStopGraceSeconds);
}

}  // namespace

void GuardStops(int status) {
    g_late_status = status;
    for (std::size_t n = 0; n < 2; ++n) {
        struct sigaction now {};
        ::sigaction(kStopSignals[n], nullptr, &now);
        g_stop_guarded[n] = (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
        if (!g_stop_guarded[n]) continue;
        g_sdl_stop_actions[n] = now;
        struct sigaction guard = now;
        guard.sa_handler = OnStop;
        ::sigaction(kStopSignals[n], &guard, nullptr);
    }
}

void SaveUnguarded(void (*save)()) {
    const unsigned late = ::alarm(0);
    save();
    if (late != 0) ::alarm(kStopGraceSeconds);
}

void ReleaseStops() {
    for (std::size_t n = 0; n < 2; ++n) {
        if (!g_stop_guarded[n]) continue;
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigaction(kStopSignals[n], &plain, nullptr);
        g_stop_guarded[n] = false;
    }
}

}  // namespace tutor
