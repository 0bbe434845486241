// The course tool's compiler: any bytes as a course source. It is read as TOML and built into
// the binary course files; whatever it holds, the tool explains each problem with its place,
// and a course built without errors has files of whole records: a question bank of one to four
// whole chapters for each subject it has, an empty one for each it has not.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "course_source.h"
#include "fuzz_support.h"

using namespace tutor::fuzz;

namespace {
constexpr std::size_t kMenuTableBytes = tutor::kMenuRecords * tutor::kMenuRecordSize;
constexpr std::size_t kChapterBytes = tutor::kChapterRecordSize;
std::FILE* g_null = nullptr;
}  // namespace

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
            if (files.menu_table.size() != kMenuTableBytes)
                Broken("a course built without errors has no whole menu table");
            for (std::size_t s = 0; s < files.banks.size(); ++s) {
                const auto& bank = files.banks[s];
                const bool has_subject = s < course.subjects.size();
                if (bank.empty() == has_subject || bank.size() % kChapterBytes != 0 || bank.size() > 4 * kChapterBytes)
                    Broken("a course built without errors has a question bank of no whole chapters");
            }
        }
    } else if (diagnostics.Errors() == 0) {
        Broken("a course source was refused without an error");
    }
    for (const coursetool::Problem& problem : diagnostics.problems)
        if (problem.message.empty()) Broken("a problem without a message");
    if (g_null != nullptr) diagnostics.Print(g_null);
    return 0;
}
