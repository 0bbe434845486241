/*
 * Plays a lesson from a list of key codes, logging screens, keys and pauses; a stop caught once
 * OpenGraphics has run is acted on in NextKey or Pause.
 */
#include "backends/headless/headless_platform.h"

#include <cstdlib>
#include <string>

#include "backends/desktop/stop_signals.h"
#include "backends/keyboard/key_script.h"

namespace tutor {

// The log is built from options_, since the parameter is already moved from; options_ must stay
// declared before log_.
HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)), log_(options_.log) {}

int HeadlessPlatform::OpenGraphics() {
    CatchStops();
    if (options_.graphics_device) return 0;
    Diagnostic("tutor: no graphics display is available; " + std::string(kKeyScriptAdvice));
    return -2;  // Graphics hardware not detected
}

void HeadlessPlatform::Present(const Framebuffer& frame, WaitKind kind) { log_.Waiting(frame, kind); }

int HeadlessPlatform::NextKey() {
    TakeStop();
    if (next_key_ >= options_.keys.size()) {
        Diagnostic("tutor: the key script is used up (" + std::to_string(options_.keys.size()) +
                   " key codes) while the program waits for a key");
        Exit(120);
    }
    const int code = options_.keys[next_key_++];
    log_.KeyTaken(code);
    return code;
}

void HeadlessPlatform::Pause(int milliseconds) {
    TakeStop();
    log_.Paused(milliseconds);
    clock_ms_ += milliseconds;
    if (options_.real_time) SleepUnlessStopped(milliseconds);
    // A stop that cut the sleep short ends the run here, not at the next wait.
    TakeStop();
}

void HeadlessPlatform::TakeStop() {
    if (!StopPending()) return;
    SaveBeforeClosing();
    // The signal's default end flushes no stdio buffers, so output goes out first.
    FlushConsole();
    log_.Close();
    EndByStop();
}

void HeadlessPlatform::Exit(int status) {
    FlushConsole();
    log_.Close();
    // No destructors run here, hence the explicit close.
    std::_Exit(status);
}

}  // namespace tutor
