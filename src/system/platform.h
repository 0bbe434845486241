// The seam between the tutor and whatever puts its screen somewhere (a key script and PNG files,
// a desktop window, a browser canvas). The program asks the platform for the next key and for a
// pause, hands it the frame whenever it is about to wait, and gives it the console's text; nothing
// else crosses.
#pragma once

#include <cstdint>
#include <string_view>

namespace tutor {

struct Framebuffer {
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 200;
    // One byte a pixel, row by row: the colour number exactly as it was drawn.
    std::uint8_t pixels[kWidth * kHeight];

    std::uint8_t at(int x, int y) const { return pixels[y * kWidth + x]; }
};

// The screen's memory: the one frame the graphics operations draw into, which the key and pause
// waits hand to the platform.
Framebuffer& ScreenMemory();

enum class WaitKind { kKey, kPause };

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the graphics device: 0, or a negative graphics status when there is none.
    virtual int OpenGraphics() = 0;
    virtual void CloseGraphics() = 0;

    // The screen as it stands, handed over each time the program begins to wait.
    virtual void Present(const Framebuffer& frame, WaitKind kind) = 0;
    // Blocks until a key code (0-255) is there. Keys typed earlier come first.
    virtual int NextKey() = 0;
    // Blocks for the given time; keys typed meanwhile stay queued.
    virtual void Pause(int milliseconds) = 0;

    // Console output. ConsoleWrite returns false when the text could not be written.
    virtual bool ConsoleWrite(std::string_view text) = 0;
    virtual void ConsoleMoveCursor(int column, int row) = 0;
    virtual void ConsoleClear() = 0;
    virtual void ConsoleTextMode(int mode) = 0;

    // One plain-language line for the person at the machine (standard error on a desktop).
    virtual void Diagnostic(std::string_view line) = 0;

    // A file the program changed (created, emptied or wrote to) has just been closed, so what it
    // holds is final. A platform whose files need a further step to be kept (a browser's storage)
    // takes it here; on a disk there is nothing more to do.
    virtual void FileChanged(std::string_view name) { static_cast<void>(name); }
    // Whether a flush to the disk (fsync) is how the platform keeps what was written. A browser's
    // storage keeps the files at FileChanged instead; a flush there would wait for the storage,
    // which the program cannot do while the page is closing.
    virtual bool FlushesToDisk() { return true; }

    // The time of day, as seconds since 1970 (UTC): what the grade history dates its saves by.
    virtual long long SecondsNow();

    // Ends the program with the given exit status; never returns.
    [[noreturn]] virtual void Exit(int status) = 0;
};

// The platform in use. A test or a backend installs its own; there is always one.
Platform& CurrentPlatform();
void SetPlatform(Platform* platform);

// Ends the program through the platform in use.
[[noreturn]] void EndProgram(int status);

// What the lesson keeps when the program is ended from outside its own calls: the window closed,
// SIGTERM or SIGINT, the display lost, the page closed or hidden. A backend that meets such an end
// calls SaveBeforeClosing while the program waits, then ends as it always did; nothing is drawn.
// None is set until the lesson sets its own; a call made while one runs does nothing.
void SetClosingSave(void (*save)());
void SaveBeforeClosing();

}  // namespace tutor
