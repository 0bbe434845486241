// The runtime's error report: "Runtime error ", the code, " at ", the place of the failing
// check, "." and a line end on the console, one plain-language line about what failed for the
// person at the machine, and the code as the exit status.
#pragma once

namespace tutor {

[[noreturn]] void RuntimeErrorReport(int code, const char* place);

// Stops the program with the report when an input/output error is pending.
void CheckIoError(const char* place);

// How the person at the machine points the program at another course ("start it with -C DIR"):
// when a course file is missing, the plain-language line then adds that the course files are read
// from the current folder, names it, and ends with this. None (nullptr, the default): the line
// says only what failed.
void SetCourseFolderHint(const char* how_to_choose);

}  // namespace tutor
