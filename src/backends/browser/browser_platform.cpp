#include "backends/browser/browser_platform.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "screen/code_page_862.h"
#include "screen/palette.h"
#include "screen/shown_text.h"

// The page's side (page/tutor-page.js, as Module.page). The waits are asynchronous there and
// blocking here: the program's stack is put aside while the page waits for a key or a timer.
// clang-format off
EM_JS(int, page_open_graphics, (), { return Module.page.openGraphics(); });
EM_JS(void, page_close_graphics, (), { Module.page.closeGraphics(); });
EM_JS(void, page_present, (const unsigned char* rgba, int bytes, int pause, const char* lines), {
    Module.page.present(HEAPU8.subarray(rgba, rgba + bytes), pause !== 0, UTF8ToString(lines));
});
EM_ASYNC_JS(void, page_key_arrives, (), { await Module.page.keyArrives(); });
EM_JS(void, page_key_taken, (int code), { Module.page.keyTaken(code); });
EM_ASYNC_JS(void, page_pause, (int milliseconds), { await Module.page.pause(milliseconds); });
EM_JS(int, page_console_write, (const char* text), { return Module.page.consoleWrite(UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, page_console_move, (int column, int row), { Module.page.consoleMoveCursor(column, row); });
EM_JS(void, page_console_clear, (), { Module.page.consoleClear(); });
EM_JS(void, page_diagnostic, (const char* line), { Module.page.diagnostic(UTF8ToString(line)); });
EM_ASYNC_JS(void, page_keep_file, (const char* name), { await Module.page.fileChanged(UTF8ToString(name)); });
EM_ASYNC_JS(void, page_end, (int status), {
    Module.page.ended(status);
    await new Promise(() => {});  // the program is over: its stack stays put aside for good
});
// clang-format on

namespace tutor {
namespace {

// The screen's lines for the page, one a line: "R " (right to left) or "L ", "T" after it for
// the answer line as typed (else a blank), then the text, its formulas isolated.
std::string ShownLinesForPage() {
    std::string out;
    for (const ShownLine& line : ShownLines()) {
        out += line.right_to_left ? 'R' : 'L';
        out += line.typed ? 'T' : ' ';
        out += line.isolated;
        out += '\n';
    }
    return out;
}

}  // namespace

int BrowserPlatform::OpenGraphics() { return page_open_graphics(); }

void BrowserPlatform::CloseGraphics() { page_close_graphics(); }

void BrowserPlatform::Present(const Framebuffer& frame, WaitKind kind) {
    std::uint8_t* out = rgba_;
    for (const std::uint8_t colour : frame.pixels) {
        const Rgb c = ShownColour(colour);
        *out++ = c.r;
        *out++ = c.g;
        *out++ = c.b;
        *out++ = 0xFF;
    }
    page_present(rgba_, static_cast<int>(sizeof rgba_), kind == WaitKind::kPause ? 1 : 0, ShownLinesForPage().c_str());
}

int BrowserPlatform::NextKey() {
    while (queue_.empty()) page_key_arrives();
    const int code = queue_.front();
    queue_.pop_front();
    page_key_taken(code);
    return code;
}

void BrowserPlatform::Pause(int milliseconds) { page_pause(milliseconds); }

bool BrowserPlatform::ConsoleWrite(std::string_view text) {
    // The console shows code page 862 as the page's Unicode.
    std::string utf8;
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        // Zero bytes are dropped because the text crosses as a C string, and the page would lose
        // everything after the first one.
        if (code != 0) AppendUtf8(utf8, UnicodeFromCp862(code));
    }
    return page_console_write(utf8.c_str()) != 0;
}

void BrowserPlatform::ConsoleMoveCursor(int column, int row) { page_console_move(column, row); }

void BrowserPlatform::ConsoleClear() { page_console_clear(); }

void BrowserPlatform::ConsoleTextMode(int /*mode*/) {}

// The view need not end in a zero byte, so a string is made that does; it lives until the call
// returns.
void BrowserPlatform::Diagnostic(std::string_view line) { page_diagnostic(std::string(line).c_str()); }

void BrowserPlatform::FileChanged(std::string_view name) {
    // While the page closes, the program is held in its wait, and a call of the page's that waits
    // cannot be made: the page keeps the files itself once the save is done.
    if (closing_) {
        ++changed_while_closing_;
        return;
    }
    page_keep_file(std::string(name).c_str());
}

int BrowserPlatform::SaveForClosing() {
    if (ended_) return 0;
    closing_ = true;
    changed_while_closing_ = 0;
    SaveBeforeClosing();
    closing_ = false;
    return changed_while_closing_;
}

void BrowserPlatform::Exit(int status) {
    // Set before the page is told, since key events can still come in afterwards and Queue must
    // then add no codes.
    ended_ = true;
    page_end(status);
    std::abort();  // page_end does not come back
}

// A key kept with codes gives 1 + 2 = 3; after the end the same key gives 1, still kept from the
// browser but not queued.
int BrowserPlatform::Queue(const PageKeyResult& result) {
    int actions = 0;
    if (result.keep) actions |= kKeyKept;
    if (result.switch_full_screen) actions |= kKeyFullScreen;
    if (!ended_ && !result.codes.empty()) {
        queue_.insert(queue_.end(), result.codes.begin(), result.codes.end());
        actions |= kKeyQueued;
    }
    return actions;
}

int BrowserPlatform::Type(std::string_view codes) {
    PageKeyResult result;
    result.keep = true;
    for (const char c : codes) result.codes.push_back(static_cast<std::uint8_t>(c));
    return Queue(result);
}

int BrowserPlatform::KeyDown(const PageKey& key) { return Queue(keyboard_.KeyDown(key)); }

int BrowserPlatform::KeyUp(const PageKey& key) { return Queue(keyboard_.KeyUp(key)); }

}  // namespace tutor
