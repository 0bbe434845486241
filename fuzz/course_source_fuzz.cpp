// The course tool's compiler: any bytes as a course source. It is read as TOML and built into
// the binary course files; whatever it holds, the tool explains each problem with its place,
// and a course built without errors has files of whole records.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "course_build.h"
#include "course_source.h"
#include "fuzz_support.h"

using namespace tutor::fuzz;

namespace {
std::FILE* g_null = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterWorkFolder();
    g_null = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFile("course.toml", data, size);
    coursetool::Course course;
    coursetool::Diagnostics diagnostics;
    diagnostics.file = "course.toml";
    if (coursetool::ReadCourse("course.toml", course, diagnostics)) {
        const coursetool::CourseFiles files = coursetool::BuildCourse(course, diagnostics);
        if (diagnostics.Errors() == 0) {
            if (files.menu_table.size() != 6 * 275) Broken("a course built without errors has no whole menu table");
            for (const auto& bank : files.banks)
                if (bank.empty() || bank.size() % 1815 != 0 || bank.size() > 4 * 1815)
                    Broken("a course built without errors has a question bank of no whole chapters");
        }
    } else if (diagnostics.Errors() == 0) {
        Broken("a course source was refused without an error");
    }
    for (const coursetool::Problem& problem : diagnostics.problems)
        if (problem.message.empty()) Broken("a problem without a message");
    if (g_null != nullptr) diagnostics.Print(g_null);
    return 0;
}
