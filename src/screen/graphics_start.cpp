/*
 * Brackets the graphics session between a console status text and a final key wait.
 */
#include "screen/graphics_start.h"

#include "screen/graphics.h"
#include "system/console.h"
#include "system/runtime_error.h"

namespace tutor {

void StartGraphics() {
    int driver = CGA;
    int mode = CGAC0;
    initgraph(driver, mode, " ");
    const int status = graphresult();
    MoveTextCursor(1, 1);
    WriteConsoleText(grapherrormsg(status));
    CheckIoError("StartGraphics status text");
}

void StopGraphics() {
    // Waiting presents the frame, so it must come before the screen closes.
    WaitForKey();
    closegraph();
    SetTextMode(2);
    ClearTextScreen();
}

}  // namespace tutor
