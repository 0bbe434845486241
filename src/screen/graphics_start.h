// Opening the 320 x 200 four-colour screen at start-up, and the way back to the text screen.
#pragma once

namespace tutor {

// Opens the screen and writes its status text to the console ("No error" on success). The
// status is not examined; an output error writing the text stops the program.
void StartGraphics();

// Waits for a last key, closes the screen and leaves an empty text screen.
void StopGraphics();

}  // namespace tutor
