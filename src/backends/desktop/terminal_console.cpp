/*
 * Writes console text to a stream and sends cursor and screen commands through Control, which
 * drops them when the stream is no terminal. Diagnostics go to standard error after the console's
 * text is flushed, which keeps the two in order where they share a screen.
 */
#include "backends/desktop/terminal_console.h"

#include <unistd.h>

namespace tutor {

TerminalConsole::TerminalConsole(std::FILE* out) : out_(out), terminal_(::isatty(::fileno(out)) == 1) {}

bool TerminalConsole::Write(std::string_view text) {
    const std::size_t n = std::fwrite(text.data(), 1, text.size(), out_);
    // Flushing here shows the text at once and lets a failed write be reported for this very text.
    return n == text.size() && std::fflush(out_) == 0;
}

void TerminalConsole::Control(const char* sequence) {
    if (!terminal_) return;
    std::fputs(sequence, out_);
    std::fflush(out_);
}

void TerminalConsole::MoveCursor(int column, int row) {
    char sequence[32];
    // The sequence takes the row first and counts from 1: column 5, row 2 gives ESC[2;5H.
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
    Control(sequence);
}

void TerminalConsole::Clear() { Control("\x1b[2J\x1b[H"); }

void TerminalConsole::TextMode(int /*mode*/) { Control("\x1b[0m"); }

void TerminalConsole::Flush() { std::fflush(out_); }

void DesktopConsolePlatform::Diagnostic(std::string_view line) {
    console_.Flush();
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void DesktopConsolePlatform::FlushConsole() {
    console_.Flush();
    std::fflush(stderr);
}

}  // namespace tutor
