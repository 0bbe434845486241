// The course tool's import of a course as it is found: the input as a zip archive of it. The
// import must refuse with a reason or write a source that is TOML, which the tool then reads
// back as a course and builds.
#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "course_build.h"
#include "course_import.h"
#include "course_source.h"
#include "fuzz_support.h"
#include "system/whole_file.h"

using namespace tutor::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFile("found.zip", data, size);
    coursetool::ImportReport report;
    std::string problem;
    if (!coursetool::ImportCourse("found.zip", "imported.toml", report, problem)) {
        if (problem.empty()) Broken("an import refused without a reason");
        return 0;
    }
    std::string toml;
    if (!tutor::ReadWholeFile("imported.toml", toml)) Broken("an import that wrote no source");
    try {
        (void)toml::parse(toml);
    } catch (const toml::parse_error&) {
        Broken("an import that is not TOML");
    }
    coursetool::Course course;
    coursetool::Diagnostics diagnostics;
    if (coursetool::ReadCourse("imported.toml", course, diagnostics)) coursetool::BuildCourse(course, diagnostics);
    return 0;
}
