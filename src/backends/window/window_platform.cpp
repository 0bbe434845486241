#include "backends/window/window_platform.h"

#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "backends/desktop/png_screen.h"
#include "backends/keyboard/key_script.h"
#include "backends/window/window_stops.h"
#include "screen/code_page_862.h"
#include "screen/palette.h"

namespace tutor {
namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;

// The height the frame is shown at for a width: 4:3, or square pixels.
int ShownHeight(int width, bool aspect) { return aspect ? width * 3 / 4 : width * kHeight / kWidth; }

// What the window manager draws around the window, in pixels.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The frame before the window exists, when it cannot be known yet: a title bar and thin borders,
// as most desktops draw them.
constexpr WindowFrame kAssumedFrame{40, 4, 4, 4};

// The largest whole scale at which the window and its frame fit the usable area of the desktop.
int FittingScale(const SDL_Rect& usable, const WindowFrame& frame, bool aspect) {
    const auto fits = [&](int scale) {
        return kWidth * scale + frame.left + frame.right <= usable.w &&
               ShownHeight(kWidth * scale, aspect) + frame.top + frame.bottom <= usable.h;
    };
    int scale = 1;
    while (fits(scale + 1)) ++scale;
    return scale;
}

// The place of a window of `width` x `height` whose frame is centred in the usable area.
SDL_Point CentredPlace(const SDL_Rect& usable, const WindowFrame& frame, int width, int height) {
    const int outer_w = width + frame.left + frame.right;
    const int outer_h = height + frame.top + frame.bottom;
    return {usable.x + (usable.w - outer_w) / 2 + frame.left, usable.y + (usable.h - outer_h) / 2 + frame.top};
}

// The frame the window manager drew, once it has said so; false while it is not known, as on a
// display without a window manager, where there is none.
bool KnownFrame(SDL_Window* window, WindowFrame& frame) {
    SDL_PumpEvents();  // the window manager's report of the frame comes as an event of the window
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return false;
    return frame.top > 0 || frame.left > 0 || frame.bottom > 0 || frame.right > 0;
}

// "tutor - NAME", NAME the last part of the course folder, which is the current directory. The
// title is kept to printable ASCII, each other character of the name shown as '?': SDL gives a
// window manager a title beyond ASCII only in a UTF-8 locale, and the program runs in the C one.
std::string WindowTitle() {
    std::string title = "tutor";
    char folder[4096];
    if (::getcwd(folder, sizeof folder) == nullptr) return title;
    std::string_view name = folder;
    if (name.size() > 1) name.remove_prefix(name.find_last_of('/') + 1);
    title += " - ";
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Step step = DecodeUtf8(name, at);
        title += step.code_point >= 0x20 && step.code_point < 0x7F ? static_cast<char>(step.code_point) : '?';
        at += static_cast<std::size_t>(step.bytes);
    }
    return title;
}

Key KeyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::kEnter;
        case SDLK_BACKSPACE: return Key::kBackspace;
        case SDLK_TAB: return Key::kTab;
        case SDLK_ESCAPE: return Key::kEsc;
        case SDLK_UP: return Key::kUp;
        case SDLK_DOWN: return Key::kDown;
        case SDLK_LEFT: return Key::kLeft;
        case SDLK_RIGHT: return Key::kRight;
        case SDLK_HOME: return Key::kHome;
        case SDLK_END: return Key::kEnd;
        case SDLK_PAGEUP: return Key::kPgUp;
        case SDLK_PAGEDOWN: return Key::kPgDn;
        case SDLK_INSERT: return Key::kIns;
        case SDLK_DELETE: return Key::kDel;
        case SDLK_LALT:
        case SDLK_RALT: return Key::kAlt;
        default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return FunctionKey(1 + static_cast<int>(sym - SDLK_F1));
    return Key::kOther;
}

int KeypadDigit(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 1 + (scancode - SDL_SCANCODE_KP_1);
    if (scancode == SDL_SCANCODE_KP_0) return 0;
    return -1;
}

// The Latin letter a key stands for: the layout's own, or where the layout gives the key a letter
// of another script (Hebrew, Greek), the letter of the key's place, so that Alt+P and Ctrl letters
// work there too. A key with another ASCII character (the comma of a French layout) has none.
char LetterOf(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>('a' + (key.sym - SDLK_a));
    if (key.sym >= 0x80 && (key.sym & SDLK_SCANCODE_MASK) == 0 && key.scancode >= SDL_SCANCODE_A &&
        key.scancode <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
    return 0;
}

// A key of the window's keyboard; its characters come apart, as text input.
KeyEvent EventOf(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    KeyEvent out;
    out.key = KeyOf(key.sym);
    out.keypad_digit = KeypadDigit(key.scancode);
    out.letter = LetterOf(key);
    out.ctrl = (key.mod & KMOD_CTRL) != 0;
    out.alt = (key.mod & KMOD_ALT) != 0;
    out.repeat = event.repeat != 0;
    // With Num Lock the digit comes as text; without it the keypad still types digits.
    out.digit_comes_as_text = (key.mod & KMOD_NUM) != 0;
    return out;
}

// A person at the desktop may follow the trace while they play.
RunLogOptions FollowedLive(RunLogOptions log) {
    log.follow = true;
    return log;
}

// The window that is open: a lost display comes from outside the program's own calls.
WindowPlatform* g_open_window = nullptr;

void OnLostDisplay() {
    if (g_open_window != nullptr) g_open_window->LoseDisplay();
}

}  // namespace

WindowPlatform::WindowPlatform(WindowOptions options)
    : options_(std::move(options)), log_(FollowedLive(options_.log)) {}

WindowPlatform::~WindowPlatform() { CloseGraphics(); }

// The window is opened with room for an assumed frame. Once the window manager has framed it
// and said how large the frame is (it may say so only after the window is shown), the window is
// placed once more where that frame fits the usable area, centred, and the automatic scale is
// chosen again with it: a window of the same size may still stand too low for a frame thicker
// below than assumed. This is done once, so that a window the pupil moved stays where it is.
void WindowPlatform::FitToFrame() {
    if (fitted_to_frame_ || window_ == nullptr) return;
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    WindowFrame frame;
    if (!KnownFrame(window_, frame)) return;
    fitted_to_frame_ = true;
    const SDL_Rect usable{usable_.x, usable_.y, usable_.w, usable_.h};
    const int width = kWidth * (options_.scale > 0 ? options_.scale : FittingScale(usable, frame, options_.aspect));
    const int height = ShownHeight(width, options_.aspect);
    const SDL_Point place = CentredPlace(usable, frame, width, height);
    Place now;
    SDL_GetWindowSize(window_, &now.w, &now.h);
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    if (now.w != width || now.h != height) SDL_SetWindowSize(window_, width, height);
    if (now.x != place.x || now.y != place.y) MoveTo(place);
    windowed_ = Place{place.x, place.y, width, height};
}

// Puts the window's top-left corner, its frame left out, at `place`. SDL asks the window manager
// for the place of the frame's corner, the window's less the frame; some window managers take
// the place asked for as the window's own, and the window stands a frame's width too far up and
// left: it is asked again that much further, once. SDL waits for the window manager's answer.
void WindowPlatform::MoveTo(const SDL_Point& place) {
    SDL_SetWindowPosition(window_, place.x, place.y);
    SDL_Point now{};
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    if (now.x != place.x || now.y != place.y)
        SDL_SetWindowPosition(window_, 2 * place.x - now.x, 2 * place.y - now.y);
}

int WindowPlatform::OpenGraphics() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: sharp pixels
    // The frame is drawn into the window's own surface by SDL's software renderer, which needs no
    // graphics driver: SDL's default renderer and its window surface load OpenGL with Mesa and
    // LLVM, some 90 MB of a window run's 100 MB, to scale a frame of 64,000 pixels. These are
    // hints: SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment choose
    // otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Wayland needs its runtime folder; without one, trying it only writes a complaint.
    if (SDL_getenv("XDG_RUNTIME_DIR") == nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        NoWindow(std::string("no display for a window (") + SDL_GetError() + ")");
        return -2;  // Graphics hardware not detected
    }
    // Without a display SDL falls back on drivers that show nothing; only asked for by name do
    // they count as one.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_Quit();
        NoWindow("no display for a window");
        return -2;
    }
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    usable_ = Place{usable.x, usable.y, usable.w, usable.h};
    const int scale = options_.scale > 0 ? options_.scale : FittingScale(usable, kAssumedFrame, options_.aspect);
    const int width = kWidth * scale;
    const int height = ShownHeight(width, options_.aspect);
    const SDL_Point place = CentredPlace(usable, kAssumedFrame, width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(WindowTitle().c_str(), place.x, place.y, width, height, flags);
    windowed_ = Place{place.x, place.y, width, height};
    fitted_to_frame_ = false;
    FitToFrame();
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (texture_ == nullptr) {
        NoWindow(std::string("the window could not be opened (") + SDL_GetError() + ")");
        CloseGraphics();
        return -2;
    }
    SDL_SetWindowMinimumSize(window_, kWidth, ShownHeight(kWidth, options_.aspect));
    g_open_window = this;
    CatchLostDisplay(&OnLostDisplay, kClosedStatus);
    GuardStops(kClosedStatus);
    SDL_StartTextInput();
    shown_valid_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return 0;
}

void WindowPlatform::NoWindow(const std::string& why) {
    Diagnostic("tutor: " + why + "; " + std::string(kKeyScriptAdvice));
}

void WindowPlatform::CloseGraphics() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    // After SDL_Quit, which closes the connection: a loss or a stop there is caught too.
    ReleaseLostDisplay();
    ReleaseStops();
    if (g_open_window == this) g_open_window = nullptr;
}

void WindowPlatform::Redraw() {
    if (renderer_ == nullptr || !shown_valid_) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = ShownColour(shown_.at(x, y));
                row[x] = (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
            }
        }
        SDL_UnlockTexture(texture_);
    }
    // The frame as large as the window allows at its aspect, centred, with black bars.
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    int w = out_w;
    int h = ShownHeight(w, options_.aspect);
    if (h > out_h) {
        h = out_h;
        w = options_.aspect ? h * 4 / 3 : h * kWidth / kHeight;
    }
    const SDL_Rect dest{(out_w - w) / 2, (out_h - h) / 2, w, h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void WindowPlatform::Present(const Framebuffer& frame, WaitKind kind) {
    log_.Waiting(frame, kind);
    FitToFrame();
    // Each wait shows the frame as it stands; an unchanged frame is not presented again.
    if (shown_valid_ && std::memcmp(shown_.pixels, frame.pixels, sizeof frame.pixels) == 0) return;
    shown_ = frame;
    shown_valid_ = true;
    Redraw();
}

void WindowPlatform::SaveScreenshot() {
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screen-%04d.png", n);
        if (std::FILE* existing = std::fopen(name, "rb")) {
            std::fclose(existing);
            continue;
        }
        const std::string problem = WriteScreenPng(name, shown_);
        if (!problem.empty()) Diagnostic("tutor: the screenshot could not be saved: " + problem);
        return;
    }
}

void WindowPlatform::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:  // the window closed, Ctrl+C or SIGTERM
            Close();
            return;
        case SDL_WINDOWEVENT:
            FitToFrame();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Redraw();
            return;
        case SDL_TEXTINPUT: Take(keyboard_.Text(event.text.text)); return;
        case SDL_KEYUP: Take(keyboard_.KeyUp(EventOf(event.key))); return;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
                if (!event.key.repeat) SaveScreenshot();
                return;
            }
            Take(keyboard_.KeyDown(EventOf(event.key)));
            return;
        default: return;
    }
}

void WindowPlatform::Take(const KeyResult& result) {
    queue_.insert(queue_.end(), result.codes.begin(), result.codes.end());
    if (result.switch_full_screen) SwitchFullScreen();
}

// The window keeps its place and size across full screen. Where no window manager handles the
// switch, SDL takes the window back believing it as large as the screen, and would draw for that
// size: it is told the window's own again.
void WindowPlatform::SwitchFullScreen() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    Place now;
    SDL_GetWindowSize(window_, &now.w, &now.h);
    if (now.w != windowed_.w || now.h != windowed_.h) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    if (now.x != windowed_.x || now.y != windowed_.y) SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

int WindowPlatform::NextKey() {
    int code;
    if (next_script_key_ < options_.keys.size()) {
        code = options_.keys[next_script_key_++];
    } else {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        while (queue_.empty()) {
            if (SDL_WaitEvent(&event) == 0) Close();
            Handle(event);
        }
        code = queue_.front();
        queue_.pop_front();
    }
    log_.KeyTaken(code);
    return code;
}

void WindowPlatform::Pause(int milliseconds) {
    log_.Paused(milliseconds);
    // Sleeps in the event wait, so that the window is redrawn and keys queue during the pause.
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= end) break;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now))) Handle(event);
    }
}

void WindowPlatform::Close() {
    SaveUnguarded(&SaveBeforeClosing);
    Exit(kClosedStatus);
}

void WindowPlatform::LoseDisplay() {
    SaveUnguarded(&SaveBeforeClosing);
    const char* display = std::getenv("DISPLAY");
    Diagnostic(std::string("tutor: the window's display") + (display != nullptr ? std::string(" ") + display : "") +
               " went away; the program ends as when its window is closed");
    FlushConsole();
    log_.Close();
    std::_Exit(kClosedStatus);
}

void WindowPlatform::Exit(int status) {
    FlushConsole();
    log_.Close();
    CloseGraphics();
    std::_Exit(status);
}

}  // namespace tutor
