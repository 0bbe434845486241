// The console on standard output. On a terminal the cursor moves and the screen clears with
// control sequences; anywhere else only the texts themselves are written.
#pragma once

#include <cstdio>
#include <string_view>

#include "system/platform.h"

namespace tutor {

class TerminalConsole {
public:
    explicit TerminalConsole(std::FILE* out);

    bool Write(std::string_view text);
    void MoveCursor(int column, int row);
    void Clear();
    void TextMode(int mode);
    void Flush();

private:
    void Control(const char* sequence);

    std::FILE* out_;
    bool terminal_;
};

// The console part of a platform on a desktop: its texts on standard output, its plain-language
// lines on standard error.
class DesktopConsolePlatform : public Platform {
public:
    DesktopConsolePlatform() : console_(stdout) {}

    bool ConsoleWrite(std::string_view text) override { return console_.Write(text); }
    void ConsoleMoveCursor(int column, int row) override { console_.MoveCursor(column, row); }
    void ConsoleClear() override { console_.Clear(); }
    void ConsoleTextMode(int mode) override { console_.TextMode(mode); }
    void Diagnostic(std::string_view line) override;

protected:
    // Writes out what the console and standard error hold, before the program ends.
    void FlushConsole();

private:
    TerminalConsole console_;
};

}  // namespace tutor
