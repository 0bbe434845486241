#include "backends/window/window_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/desktop/png_screen.h"
#include "backends/keyboard/key_script.h"
#include "screen/palette.h"

namespace tutor {
namespace {

constexpr int kWidth = Framebuffer::kWidth;
constexpr int kHeight = Framebuffer::kHeight;

// The height the frame is shown at for a width: 4:3, or square pixels.
int ShownHeight(int width, bool aspect) { return aspect ? width * 3 / 4 : width * kHeight / kWidth; }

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

// A key of the window's keyboard; its characters come apart, as text input.
KeyEvent EventOf(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& key = event.keysym;
    KeyEvent out;
    out.key = KeyOf(key.sym);
    out.keypad_digit = KeypadDigit(key.scancode);
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) out.letter = static_cast<char>('a' + (key.sym - SDLK_a));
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

}  // namespace

WindowPlatform::WindowPlatform(WindowOptions options)
    : options_(std::move(options)), log_(FollowedLive(options_.log)) {}

WindowPlatform::~WindowPlatform() { CloseGraphics(); }

int WindowPlatform::OpenGraphics() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: sharp pixels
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
    int scale = options_.scale;
    if (scale <= 0) {
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = 1;
        while (kWidth * (scale + 1) <= usable.w && ShownHeight(kWidth * (scale + 1), options_.aspect) <= usable.h - 40)
            ++scale;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("tutor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                               ShownHeight(kWidth * scale, options_.aspect), flags);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (texture_ == nullptr) {
        NoWindow(std::string("the window could not be opened (") + SDL_GetError() + ")");
        CloseGraphics();
        return -2;
    }
    SDL_SetWindowMinimumSize(window_, kWidth, ShownHeight(kWidth, options_.aspect));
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
            Exit(kClosedStatus);
            return;
        case SDL_WINDOWEVENT:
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
    if (result.switch_full_screen) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

int WindowPlatform::NextKey() {
    int code;
    if (next_script_key_ < options_.keys.size()) {
        code = options_.keys[next_script_key_++];
    } else {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        while (queue_.empty()) {
            if (SDL_WaitEvent(&event) == 0) Exit(kClosedStatus);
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

void WindowPlatform::Exit(int status) {
    FlushConsole();
    log_.Close();
    CloseGraphics();
    std::_Exit(status);
}

}  // namespace tutor
