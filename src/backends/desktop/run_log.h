// What a run leaves beside its screen, whatever the backend: the screens it waited on as PNG
// files, a trace of the keys and pauses, and the keys it took as a key script to replay.
#pragma once

#include <cstdio>
#include <string>

#include "system/platform.h"

namespace tutor {

struct RunLogOptions {
    std::string screens_dir;      // empty: no screens
    std::FILE* trace = nullptr;   // one line per key taken and per pause
    std::FILE* record = nullptr;  // the keys taken, as a key script
    bool follow = false;          // each line of the trace out at once, to be followed live
};

class RunLog {
public:
    explicit RunLog(RunLogOptions options) : options_(std::move(options)) {}

    // The program begins to wait: the screen as it stands, NNNN-key.png or NNNN-pause.png.
    void Waiting(const Framebuffer& frame, WaitKind kind);
    void KeyTaken(int code);
    void Paused(int milliseconds);
    // Writes what is buffered and closes the files.
    void Close();

private:
    RunLogOptions options_;
    int events_ = 0;
    bool screens_failed_ = false;
};

}  // namespace tutor
