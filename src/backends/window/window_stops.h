// Ending a window's run when the display goes away or a stop is kept from the event wait: both
// come from outside the program's own calls.
#pragma once

namespace tutor {

// Sets the handler of a lost connection to the X server (when SDL's X11 driver is the one loaded):
// `on_lost` is called, then the program ends with `status`.
void CatchLostDisplay(void (*on_lost)(), int status);
// Puts Xlib's own handler back; after SDL_Quit.
void ReleaseLostDisplay();

// Guards the stops SDL handles (Ctrl+C, SIGTERM): a stop still reaches SDL as its quit event, and
// should the program be kept from its event wait, it ends with `status` a second later.
void GuardStops(int status);
// Runs `save` with the late end of a stop held off, so that a save on a slow disk is not cut
// short; the late end, if one was coming, is set again afterwards.
void SaveUnguarded(void (*save)());

// Gives the stops their default actions back, as before SDL was started; after SDL_Quit.
void ReleaseStops();

}  // namespace tutor
