// SIGINT and SIGTERM in a run without a window. A stop is taken at the program's next wait for a
// key or a pause (a pause on the real clock is cut short by it), where the lesson keeps what it
// keeps on closing; then the program ends as the stop itself would have ended it. A stop that was
// ignored when the program started stays ignored; a second stop before the first is taken ends
// the program at once, as it always did.
#pragma once

namespace tutor {

void CatchStops();
// A stop came and is not yet taken.
bool StopPending();
// Ends the program as the stop that came ends it (its signal's own default end).
[[noreturn]] void EndByStop();
// Sleeps for the time, or until a stop comes.
void SleepUnlessStopped(int milliseconds);

}  // namespace tutor
