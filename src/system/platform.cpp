#include "system/platform.h"

#include <cstdlib>
#include <ctime>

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
void (*g_closing_save)() = nullptr;
bool g_closing = false;

}  // namespace

Framebuffer& ScreenMemory() {
    static Framebuffer frame = {};
    return frame;
}

Platform& CurrentPlatform() { return *g_platform; }

void SetPlatform(Platform* platform) { g_platform = platform ? platform : &g_no_platform; }

long long Platform::SecondsNow() { return static_cast<long long>(std::time(nullptr)); }

void SetClosingSave(void (*save)()) { g_closing_save = save; }

void SaveBeforeClosing() {
    if (g_closing_save == nullptr || g_closing) return;
    g_closing = true;
    g_closing_save();
    g_closing = false;
}

void EndProgram(int status) {
    g_platform->Exit(status);
    std::abort();  // a platform's Exit does not come back
}

}  // namespace tutor
