// Key-event-to-presented-frame latency of the tutor's window, measured from outside it on an X
// display (a virtual one under Xvfb): the X server is asked to report every change of the
// window's content (the Damage extension), a key press is sent through the server as if typed
// (the XTest extension), and the time from sending the key to the server's report of the first
// change after it is one sample. Both ends are seen from this one process on one clock, and the
// frame counts as presented when its pixels have reached the window in the server — what a pupil
// would see, less the monitor itself.
//
// The window must be waiting at the answer line of a question: the keys sent are '1' and
// Backspace in turn, each of which changes the line and is shown at the next key wait.
//
//     key_to_frame WINDOW-ID [SAMPLES]
//
// prints one line: "samples N median MS p90 MS max MS".
#include <poll.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int g_damage_event = 0;

// Waits up to `timeout_ms` for a change of the window's content; true when one came.
bool WaitForDamage(Display* display, int timeout_ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == g_damage_event + XDamageNotify) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left));
    }
}

// Waits until the window has not changed for `quiet_ms`.
void WaitForQuiet(Display* display, Damage damage, int quiet_ms) {
    do XDamageSubtract(display, damage, None, None);
    while (WaitForDamage(display, quiet_ms));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: key_to_frame WINDOW-ID [SAMPLES]\n");
        return 64;
    }
    const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int samples = argc > 2 ? std::atoi(argv[2]) : 40;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "key_to_frame: no X display\n");
        return 1;
    }
    int damage_error = 0, xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &g_damage_event, &damage_error) ||
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
        std::fprintf(stderr, "key_to_frame: the X server has no Damage or XTest extension\n");
        return 1;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    WaitForQuiet(display, damage, 300);

    const KeyCode keys[2] = {XKeysymToKeycode(display, XK_1), XKeysymToKeycode(display, XK_BackSpace)};
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        const KeyCode key = keys[i % 2];
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        const auto sent = Clock::now();
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        const bool changed = WaitForDamage(display, 2000);
        const auto seen = Clock::now();
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        if (!changed) {
            std::fprintf(stderr, "key_to_frame: the window did not change within 2 s of key %d\n", i + 1);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(seen - sent).count());
        WaitForQuiet(display, damage, 50);
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1) + 0.5)];
    };
    std::printf("samples %zu median %.3f p90 %.3f max %.3f\n", ms.size(), at(0.5), at(0.9), ms.back());
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
