/*
 * Plays the tutor without a window, doing its own logging. Keys come from the list in the options,
 * pauses add to a virtual clock, and waits can leave numbered pictures. Key and pause lines go to
 * one optional trace file in the order they happen. Exit closes that file and ends the process.
 */
#include "backends/headless_platform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "backends/png_screen.h"

namespace tutor {

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)), console_(stdout) {}

// 0 reports that graphics opened; without a device the advice goes to standard error and the
// caller gets the error code.
int HeadlessPlatform::OpenGraphics() {
    if (options_.graphics_device) return 0;
    Diagnostic("tutor: no graphics display is available here; run with --headless and --keys FILE to play a lesson "
               "from a key script");
    return -2;  // Graphics hardware not detected
}

void HeadlessPlatform::Present(const Framebuffer& frame, WaitKind kind) {
    // Counted before the checks, so the number tells which wait it was: a third wait for a key is
    // "/0003-key.png".
    ++events_;
    // After one failed picture no more are tried, so the problem is told once and not at each
    // wait.
    if (options_.screens_dir.empty() || screen_write_failed_) return;
    char name[32];
    std::snprintf(name, sizeof name, "/%04d-%s.png", events_, kind == WaitKind::Key ? "key" : "pause");
    const std::string problem = WriteScreenPng(options_.screens_dir + name, frame);
    if (!problem.empty()) {
        // The lesson goes on; the screens stop.
        screen_write_failed_ = true;
        Diagnostic("tutor: screens are no longer written: " + problem);
    }
}

int HeadlessPlatform::NextKey() {
    // Running out of keys ends the process with status 120, since no more can arrive; the read
    // below then stays within the list.
    if (next_key_ >= options_.keys.size()) {
        Diagnostic("tutor: the key script is used up (" + std::to_string(options_.keys.size()) +
                   " key codes) while the program waits for a key");
        Exit(120);
    }
    const int code = options_.keys[next_key_++];
    if (options_.trace != nullptr) std::fprintf(options_.trace, "key %d\n", code);
    return code;
}

void HeadlessPlatform::Pause(int milliseconds) {
    if (options_.trace != nullptr) std::fprintf(options_.trace, "pause %d\n", milliseconds);
    // Added whether or not the thread sleeps, so the clock counts the pauses asked for, not the
    // time that passed.
    clock_ms_ += milliseconds;
    if (options_.real_time) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool HeadlessPlatform::ConsoleWrite(std::string_view text) { return console_.Write(text); }

void HeadlessPlatform::ConsoleMoveCursor(int column, int row) { console_.MoveCursor(column, row); }

void HeadlessPlatform::ConsoleClear() { console_.Clear(); }

void HeadlessPlatform::ConsoleTextMode(int mode) { console_.TextMode(mode); }

void HeadlessPlatform::Diagnostic(std::string_view line) {
    // Standard output goes first, so that the line appears after the text that led to it.
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void HeadlessPlatform::Exit(int status) {
    // _Exit leaves stdio buffers unwritten, so both streams are flushed and the trace closed
    // before it.
    console_.Flush();
    std::fflush(stderr);
    if (options_.trace != nullptr) std::fclose(options_.trace);
    std::_Exit(status);
}

}  // namespace tutor
