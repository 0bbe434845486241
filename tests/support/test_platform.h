// A platform for tests that drive the engine in-process: keys from a list, a virtual clock, the
// console kept in a string, and the end of the program thrown as ProgramEnded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lesson/tutor_state.h"
#include "screen/graphics.h"
#include "system/platform.h"

namespace tutor::testing {

struct ProgramEnded {
    int status;
};

class TestPlatform final : public Platform {
public:
    TestPlatform() { SetPlatform(this); }
    ~TestPlatform() override { SetPlatform(nullptr); }

    int graphics_status = 0;
    std::deque<int> keys;
    std::string console;
    std::vector<std::string> diagnostics;
    std::vector<std::string> events;         // "key N" and "pause MS", as the trace has them
    std::vector<std::string> files_changed;  // each close of a file the program changed
    int presents = 0;
    long long clock_ms = 0;
    long long seconds_now = 1798761600;  // 2027-01-01 00:00:00 UTC

    void Type(const std::string& text) {
        for (unsigned char c : text) keys.push_back(c);
    }

    int OpenGraphics() override { return graphics_status; }
    void CloseGraphics() override {}
    void Present(const Framebuffer&, WaitKind) override { ++presents; }
    int NextKey() override {
        if (keys.empty()) throw ProgramEnded{120};
        const int k = keys.front();
        keys.pop_front();
        events.push_back("key " + std::to_string(k));
        return k;
    }
    void Pause(int ms) override {
        events.push_back("pause " + std::to_string(ms));
        clock_ms += ms;
    }
    bool ConsoleWrite(std::string_view text) override {
        console.append(text);
        return true;
    }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view line) override { diagnostics.emplace_back(line); }
    void FileChanged(std::string_view name) override { files_changed.emplace_back(name); }
    long long SecondsNow() override { return seconds_now; }
    [[noreturn]] void Exit(int status) override { throw ProgramEnded{status}; }
};

// A fresh run's state with the screen open, as the lesson finds it after start-up.
inline void ResetWithOpenScreen() {
    ResetTutorState();
    int driver = CGA, mode = CGAC0;
    initgraph(driver, mode, " ");
}

}  // namespace tutor::testing
