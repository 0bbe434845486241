// The tutor without a window: keys from a key script, pauses on a virtual clock (or real time),
// and the run's screens, trace and record through the run log.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/desktop/run_log.h"
#include "backends/desktop/terminal_console.h"
#include "system/platform.h"

namespace tutor {

struct HeadlessOptions {
    std::vector<std::uint8_t> keys;
    RunLogOptions log;
    bool real_time = false;
    bool graphics_device = true;  // false: initgraph finds no device
};

class HeadlessPlatform final : public DesktopConsolePlatform {
public:
    explicit HeadlessPlatform(HeadlessOptions options);

    int OpenGraphics() override;
    void CloseGraphics() override {}
    void Present(const Framebuffer& frame, WaitKind kind) override;
    int NextKey() override;
    void Pause(int milliseconds) override;
    [[noreturn]] void Exit(int status) override;

    long long VirtualMilliseconds() const { return clock_ms_; }

private:
    // A stop from outside (SIGINT, SIGTERM) taken at a wait: what the lesson keeps is saved, then
    // the program ends as the stop ends it.
    void TakeStop();

    HeadlessOptions options_;
    RunLog log_;
    std::size_t next_key_ = 0;
    long long clock_ms_ = 0;
};

}  // namespace tutor
