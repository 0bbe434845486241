// The tutor in a desktop window (SDL2): the 320 x 200 frame scaled with sharp pixels, by default
// stretched to 4:3 as on the monitors of its day, and the keyboard of whatever layout the
// desktop has.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "backends/desktop/run_log.h"
#include "backends/desktop/terminal_console.h"
#include "backends/keyboard/key_translator.h"
#include "system/platform.h"

struct SDL_Window;
struct SDL_Point;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tutor {

struct WindowOptions {
    std::vector<std::uint8_t> keys;  // a key script's keys, taken before the keyboard's
    RunLogOptions log;
    bool aspect = true;  // pixels 1.2 times as tall as wide
    int scale = 0;       // 0: the largest whole scale at which the window and its frame fit the desktop
    bool fullscreen = false;
};

// The exit status when the window is closed or the program is interrupted.
inline constexpr int kClosedStatus = 130;

class WindowPlatform final : public DesktopConsolePlatform {
public:
    explicit WindowPlatform(WindowOptions options);
    ~WindowPlatform() override;

    int OpenGraphics() override;
    void CloseGraphics() override;
    void Present(const Framebuffer& frame, WaitKind kind) override;
    int NextKey() override;
    void Pause(int milliseconds) override;
    [[noreturn]] void Exit(int status) override;
    // The display went away under the window: the program ends at once, as when the window is
    // closed, and touches nothing more of SDL or of the display.
    [[noreturn]] void LoseDisplay();
    // The window closed, or Ctrl+C or SIGTERM: what the lesson keeps on closing is saved, and the
    // program ends with kClosedStatus.
    [[noreturn]] void Close();

private:
    // There is no window to be had: why, and how to play without one.
    void NoWindow(const std::string& why);
    void FitToFrame();
    void MoveTo(const SDL_Point& place);
    void SwitchFullScreen();
    void Handle(const SDL_Event& event);
    void Redraw();
    void SaveScreenshot();
    void Take(const KeyResult& result);

    WindowOptions options_;
    RunLog log_;
    std::size_t next_script_key_ = 0;
    std::deque<int> queue_;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };
    Place windowed_;  // the window's place and size out of full screen
    Place usable_ = {0, 0, 1024, 768};  // the desktop's usable area, panels left out
    bool fitted_to_frame_ = false;  // placed for the frame the window manager drew
    Framebuffer shown_ = {};
    bool shown_valid_ = false;
    KeyTranslator keyboard_;
};

}  // namespace tutor
