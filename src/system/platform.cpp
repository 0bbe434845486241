#include "system/platform.h"

#include <cstdlib>

namespace tutor {
namespace {

// Until a backend installs itself there is no screen and no keyboard: the program sees no
// graphics device and finds no key.
class NoPlatform final : public Platform {
public:
    int OpenGraphics() override { return -2; }
    void CloseGraphics() override {}
    void Present(const Framebuffer&, WaitKind) override {}
    int NextKey() override { return 13; }
    void Pause(int) override {}
    bool ConsoleWrite(std::string_view) override { return true; }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view) override {}
    [[noreturn]] void Exit(int status) override { std::exit(status); }
};

NoPlatform g_no_platform;
Platform* g_platform = &g_no_platform;

}  // namespace

Framebuffer& ScreenMemory() {
    static Framebuffer frame = {};
    return frame;
}

Platform& CurrentPlatform() { return *g_platform; }

void SetPlatform(Platform* platform) { g_platform = platform ? platform : &g_no_platform; }

void EndProgram(int status) {
    g_platform->Exit(status);
    std::abort();  // a platform's Exit does not come back
}

}  // namespace tutor
