/*
 * Keeps the record of a run as it happens: a numbered picture at each wait, and lines for keys and
 * pauses. An empty folder name or a null file turns its part off. The files are handed in open,
 * and Close ends their use.
 */
#include "backends/desktop/run_log.h"

#include "backends/desktop/png_screen.h"
#include "backends/keyboard/key_script.h"

namespace tutor {

void RunLog::Waiting(const Framebuffer& frame, WaitKind kind) {
    // Counted even when no picture is written, so the number is the wait's place in the run.
    ++events_;
    if (options_.screens_dir.empty() || screens_failed_) return;
    char name[32];
    std::snprintf(name, sizeof name, "/%04d-%s.png", events_, kind == WaitKind::kKey ? "key" : "pause");
    const std::string problem = WriteScreenPng(options_.screens_dir + name, frame);
    if (!problem.empty()) {
        // The lesson goes on; the screens stop.
        screens_failed_ = true;
        std::fprintf(stderr, "tutor: screens are no longer written: %s\n", problem.c_str());
    }
}

void RunLog::KeyTaken(int code) {
    if (options_.trace != nullptr) {
        std::fprintf(options_.trace, "key %d\n", code);
        if (options_.follow) std::fflush(options_.trace);
    }
    if (options_.record != nullptr) {
        const std::string text = KeyScriptText(code);
        std::fputs(text.c_str(), options_.record);
        if (code == 13) std::fputc('\n', options_.record);  // a line a reply, for the reader
        // Flushed at each key, whatever `follow` says, so the record is up to date if the run ends
        // abruptly.
        std::fflush(options_.record);
    }
}

void RunLog::Paused(int milliseconds) {
    if (options_.trace != nullptr) {
        std::fprintf(options_.trace, "pause %d\n", milliseconds);
        if (options_.follow) std::fflush(options_.trace);
    }
}

void RunLog::Close() {
    if (options_.trace != nullptr) std::fclose(options_.trace);
    if (options_.record != nullptr) std::fclose(options_.record);
    // With the handles null, a second Close does nothing and later keys and pauses are not logged.
    options_.trace = nullptr;
    options_.record = nullptr;
}

}  // namespace tutor
