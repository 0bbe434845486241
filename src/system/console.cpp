/*
 * Passes console and keyboard requests to the current platform, handing over the frame before each
 * wait and keeping a failed write as a pending error.
 */
#include "system/console.h"

#include "system/platform.h"
#include "system/record_file.h"

namespace tutor {

std::uint8_t WaitForKey() {
    Platform& platform = CurrentPlatform();
    platform.Present(ScreenMemory(), WaitKind::kKey);
    // The mask keeps 0-255: a 256 would come back as 0.
    return static_cast<std::uint8_t>(platform.NextKey() & 0xFF);
}

void PauseMs(int milliseconds) {
    Platform& platform = CurrentPlatform();
    platform.Present(ScreenMemory(), WaitKind::kPause);
    platform.Pause(milliseconds);
}

void MoveTextCursor(int column, int row) { CurrentPlatform().ConsoleMoveCursor(column, row); }

void ClearTextScreen() { CurrentPlatform().ConsoleClear(); }

void SetTextMode(int mode) { CurrentPlatform().ConsoleTextMode(mode); }

void WriteConsoleText(std::string_view text) {
    // Nothing stops here; the caller must check, as StartGraphics does with CheckIoError.
    if (!CurrentPlatform().ConsoleWrite(text))
        SetPendingIoError(kIoWriteError, "the console output could not be written");
}

}  // namespace tutor
