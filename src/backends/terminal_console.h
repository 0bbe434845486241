// The console on standard output. On a terminal the cursor moves and the screen clears with
// control sequences; anywhere else only the texts themselves are written.
#pragma once

#include <cstdio>
#include <string_view>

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

}  // namespace tutor
