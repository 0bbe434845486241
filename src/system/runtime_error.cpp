#include "system/runtime_error.h"

#include <cstdio>

#include "system/platform.h"
#include "system/record_file.h"

namespace tutor {

void RuntimeErrorReport(int code, const char* place) {
    Platform& platform = CurrentPlatform();
    char report[160];
    std::snprintf(report, sizeof report, "Runtime error %d at %s.\n", code, place);
    platform.ConsoleWrite(report);
    const char* detail = PendingIoErrorDetail();
    char line[512];
    if (detail[0] != '\0')
        std::snprintf(line, sizeof line, "tutor: stopped by input/output error %d (%s): %s", code, IoErrorName(code),
                      detail);
    else
        std::snprintf(line, sizeof line, "tutor: stopped by input/output error %d (%s)", code, IoErrorName(code));
    platform.Diagnostic(line);
    EndProgram(code);
}

void CheckIoError(const char* place) {
    const int code = PendingIoError();
    if (code != 0) RuntimeErrorReport(code, place);
}

}  // namespace tutor
