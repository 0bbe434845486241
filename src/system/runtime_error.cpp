/*
 * Ends the program on a pending input/output error. CheckIoError peeks at the code and, unless it
 * is 0, passes it to RuntimeErrorReport, which reads the detail and missing-file name still held
 * by the record file service.
 */
#include "system/runtime_error.h"

#include <unistd.h>

#include <cstdio>

#include "system/platform.h"
#include "system/record_file.h"

namespace tutor {
namespace {

const char* g_course_folder_hint = nullptr;

// Where the course files were looked for, and how to look elsewhere; "" when there is nothing
// to add.
void CourseFolderHint(char* hint, std::size_t size) {
    hint[0] = '\0';
    if (g_course_folder_hint == nullptr || PendingMissingCourseFile()[0] == '\0') return;
    char folder[1024];
    if (::getcwd(folder, sizeof folder) == nullptr) std::snprintf(folder, sizeof folder, "%s", "(unknown)");
    std::snprintf(hint, size, ". The course files are read from the current folder, %s; %s", folder,
                  g_course_folder_hint);
}

}  // namespace

void RuntimeErrorReport(int code, const char* place) {
    Platform& platform = CurrentPlatform();
    char report[160];
    std::snprintf(report, sizeof report, "Runtime error %d at %s.\n", code, place);
    platform.ConsoleWrite(report);
    const char* detail = PendingIoErrorDetail();
    // Room for a folder of 1023 characters and the text around it; with a detail of at most 319,
    // the whole still fits the 2048 of the line.
    char hint[1536];
    CourseFolderHint(hint, sizeof hint);
    char line[2048];
    if (detail[0] != '\0')
        std::snprintf(line, sizeof line, "tutor: stopped by input/output error %d (%s): %s%s", code, IoErrorName(code),
                      detail, hint);
    else
        std::snprintf(line, sizeof line, "tutor: stopped by input/output error %d (%s)", code, IoErrorName(code));
    platform.Diagnostic(line);
    EndProgram(code);
}

void CheckIoError(const char* place) {
    // Not IoResult, which would clear the detail and the missing name before the report used them.
    const int code = PendingIoError();
    if (code != 0) RuntimeErrorReport(code, place);
}

// Only the pointer is kept, so the text must outlive every later report.
void SetCourseFolderHint(const char* how_to_choose) { g_course_folder_hint = how_to_choose; }

}  // namespace tutor
