#include "system/runtime_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/platform.h"
#include "system/record_file.h"

namespace tutor {
namespace {

const char* g_course_folder_hint = nullptr;

// Whether the failure is a file of the course that is not there: an open of it failed ("NAME
// could not be opened ..."), and the current folder holds nothing of its name.
bool CourseFileMissing(const char* detail) {
    static constexpr char kOpenFailed[] = " could not be opened";
    const char* end = std::strstr(detail, kOpenFailed);
    if (end == nullptr || end == detail) return false;
    char name[64];
    const std::size_t n = static_cast<std::size_t>(end - detail);
    if (n >= sizeof name) return false;
    std::memcpy(name, detail, n);
    name[n] = '\0';
    struct stat st;
    return std::strchr(name, ' ') == nullptr && ::lstat(name, &st) != 0 && errno == ENOENT;
}

// Where the course files were looked for, and how to look elsewhere; "" when there is nothing
// to add.
void CourseFolderHint(const char* detail, char* hint, std::size_t size) {
    hint[0] = '\0';
    if (g_course_folder_hint == nullptr || !CourseFileMissing(detail)) return;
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
    char hint[1536];
    CourseFolderHint(detail, hint, sizeof hint);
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
    const int code = PendingIoError();
    if (code != 0) RuntimeErrorReport(code, place);
}

void SetCourseFolderHint(const char* how_to_choose) { g_course_folder_hint = how_to_choose; }

}  // namespace tutor
