// The tutor in a web page: the 320 x 200 frame on the page's canvas with the texts that stand on
// it, the page's keyboard, the browser's timers, and the console's text on the page. The page's
// script (page/tutor-page.js) does the drawing and keeps the storage; this side hands it what the
// program does.
#pragma once

#include <cstdint>
#include <deque>

#include "backends/browser/browser_keyboard.h"
#include "system/platform.h"

namespace tutor {

class BrowserPlatform final : public Platform {
public:
    int OpenGraphics() override;
    void CloseGraphics() override;
    void Present(const Framebuffer& frame, WaitKind kind) override;
    int NextKey() override;
    void Pause(int milliseconds) override;
    bool ConsoleWrite(std::string_view text) override;
    void ConsoleMoveCursor(int column, int row) override;
    void ConsoleClear() override;
    void ConsoleTextMode(int mode) override;
    void Diagnostic(std::string_view line) override;
    void FileChanged(std::string_view name) override;
    bool FlushesToDisk() override { return false; }
    [[noreturn]] void Exit(int status) override;

    // From the page's key events. Returns what the page is to do with the event (KeyActions).
    int KeyDown(const PageKey& key);
    int KeyUp(const PageKey& key);
    void KeyboardLost() { keyboard_.Reset(); }
    // Codes the page gives as keys of its own (the question's command keys), behind those queued.
    // Returns KeyActions bits.
    int Type(std::string_view codes);
    bool KeysQueued() const { return !queue_.empty(); }
    // The page is closed or hidden: what the lesson keeps on closing is saved, while the program
    // waits. The page brings its storage up to date afterwards; returns the files changed.
    int SaveForClosing();

private:
    int Queue(const PageKeyResult& result);

    PageKeyboard keyboard_;
    std::deque<std::uint8_t> queue_;
    bool ended_ = false;
    bool closing_ = false;
    int changed_while_closing_ = 0;
    std::uint8_t rgba_[Framebuffer::kWidth * Framebuffer::kHeight * 4] = {};
};

// What a key event asks of the page, as bits.
enum KeyActions : int {
    kKeyKept = 1,        // preventDefault: the key is the tutor's alone
    kKeyQueued = 2,      // codes went into the queue
    kKeyFullScreen = 4,  // switch the screen to full screen and back
};

}  // namespace tutor
