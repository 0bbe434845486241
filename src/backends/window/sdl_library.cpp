// The SDL library of the window, loaded when the window first needs it rather than when the
// program starts. Linked in the ordinary way, SDL and the libraries it stands on (sound servers,
// X11, Wayland, DRM and their own dependencies, some fifty in all) are mapped into every run,
// headless ones too, where they would be most of the program's memory. Here each SDL function the
// window uses is defined by name and hands its call on to the library's own, looked up at its
// first call. When the library cannot be loaded, SDL_Init fails and SDL_GetError says why, so the
// window reports that there is no display, as it does for any other failure of SDL.
//
// A window function that is not listed here shows as an undefined reference to it at link time:
// add it to the lists below.
#include <dlfcn.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

char g_failure[512] = "";

void* Library() {
    static void* const library = [] {
        void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            std::snprintf(g_failure, sizeof g_failure, "%s could not be loaded: %s", kLibraryName,
                          why != nullptr ? why : "unknown reason");
        }
        return handle;
    }();
    return library;
}

template <class Function>
Function Find(const char* name) {
    Function function = nullptr;
    if (void* library = Library()) {
        void* symbol = ::dlsym(library, name);
        static_assert(sizeof symbol == sizeof function, "a function is called through a plain pointer");
        std::memcpy(&function, &symbol, sizeof function);
    }
    return function;
}

// Milliseconds since the first call, for a clock that works without the library too.
Uint64 OwnTicks() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<Uint64>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

// A function with a result: `fallback` is what it returns when SDL is not there.
#define TUTOR_SDL_FUNCTION(result, name, parameters, arguments, fallback) \
    extern "C" result SDLCALL name parameters {                           \
        using Function = result(SDLCALL*) parameters;                     \
        static const Function function = Find<Function>(#name);           \
        if (function == nullptr) return fallback;                         \
        return function arguments;                                        \
    }

#define TUTOR_SDL_PROCEDURE(name, parameters, arguments)        \
    extern "C" void SDLCALL name parameters {                   \
        using Function = void(SDLCALL*) parameters;             \
        static const Function function = Find<Function>(#name); \
        if (function != nullptr) function arguments;            \
    }

TUTOR_SDL_FUNCTION(int, SDL_Init, (Uint32 flags), (flags), -1)
TUTOR_SDL_FUNCTION(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
TUTOR_SDL_PROCEDURE(SDL_Quit, (), ())
TUTOR_SDL_FUNCTION(const char*, SDL_GetError, (), (), g_failure)
TUTOR_SDL_FUNCTION(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
TUTOR_SDL_FUNCTION(char*, SDL_getenv, (const char* name), (name), std::getenv(name))
TUTOR_SDL_FUNCTION(const char*, SDL_GetCurrentVideoDriver, (), (), nullptr)
TUTOR_SDL_FUNCTION(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect), -1)
TUTOR_SDL_FUNCTION(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                   (title, x, y, w, h, flags), nullptr)
TUTOR_SDL_PROCEDURE(SDL_DestroyWindow, (SDL_Window * window), (window))
TUTOR_SDL_FUNCTION(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),
                   (window, top, left, bottom, right), -1)
TUTOR_SDL_PROCEDURE(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TUTOR_SDL_PROCEDURE(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
TUTOR_SDL_PROCEDURE(SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
TUTOR_SDL_PROCEDURE(SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))
TUTOR_SDL_FUNCTION(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
TUTOR_SDL_FUNCTION(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
TUTOR_SDL_PROCEDURE(SDL_SetWindowMinimumSize, (SDL_Window * window, int w, int h), (window, w, h))
TUTOR_SDL_FUNCTION(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                   (window, index, flags), nullptr)
TUTOR_SDL_PROCEDURE(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
TUTOR_SDL_FUNCTION(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
TUTOR_SDL_FUNCTION(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                   (renderer, r, g, b, a), -1)
TUTOR_SDL_FUNCTION(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
TUTOR_SDL_FUNCTION(int, SDL_RenderCopy,
                   (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
                   (renderer, texture, source, target), -1)
TUTOR_SDL_PROCEDURE(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
TUTOR_SDL_FUNCTION(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                   (renderer, format, access, w, h), nullptr)
TUTOR_SDL_PROCEDURE(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
TUTOR_SDL_FUNCTION(int, SDL_LockTexture, (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
                   (texture, rect, pixels, pitch), -1)
TUTOR_SDL_PROCEDURE(SDL_UnlockTexture, (SDL_Texture * texture), (texture))
TUTOR_SDL_PROCEDURE(SDL_StartTextInput, (), ())
TUTOR_SDL_PROCEDURE(SDL_PumpEvents, (), ())
TUTOR_SDL_FUNCTION(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TUTOR_SDL_FUNCTION(int, SDL_WaitEvent, (SDL_Event * event), (event), 0)
TUTOR_SDL_FUNCTION(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
TUTOR_SDL_FUNCTION(Uint64, SDL_GetTicks64, (), (), OwnTicks())
