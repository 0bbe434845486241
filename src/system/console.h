// The console and keyboard services: one key at a time, fixed pauses, and the text screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace tutor {

// Waits for one key, without echo, and returns its code. A key without a character code (a
// cursor or function key) returns 0, and its scan code comes with the next call.
std::uint8_t WaitForKey();

// Blocks for the given time; keys typed meanwhile stay queued.
void PauseMs(int milliseconds);

// 1-based place where later console text starts; the graphics screen is not touched.
void MoveTextCursor(int column, int row);
void ClearTextScreen();
void SetTextMode(int mode);

// Writes the text, with no line end, at the text cursor. A failed write leaves the pending
// input/output error 101 set.
void WriteConsoleText(std::string_view text);

}  // namespace tutor
