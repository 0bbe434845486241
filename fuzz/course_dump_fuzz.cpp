// The course tool's dump of a course written for the old program: the first 1650 bytes of the
// input (padded when shorter) as f_tab.dat, the rest as every question bank. What the dump
// writes must always be TOML; the tool then reads it back as a course and builds it.
#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "course/menu_table.h"
#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "fuzz_support.h"

using namespace tutor::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterWorkFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kTable = tutor::kMenuRecords * tutor::kMenuRecordSize;
    std::vector<std::uint8_t> table(data, data + (size < kTable ? size : kTable));
    table.resize(kTable, 0);
    WriteFile("f_tab.dat", table);
    const std::size_t bank_size = size > kTable ? size - kTable : 0;
    for (const char* name : {"ftx1.que", "ftx2.que", "ftx3.que", "ftx4.que", "ftx5.que"})
        WriteFile(name, data + (size > kTable ? kTable : size), bank_size);
    std::string toml, problem;
    if (!coursetool::DumpCourse(".", toml, problem)) {
        if (problem.empty()) Broken("a dump refused without a reason");
        return 0;
    }
    WriteFile("dump.toml", reinterpret_cast<const std::uint8_t*>(toml.data()), toml.size());
    try {
        (void)toml::parse(toml);
    } catch (const toml::parse_error&) {
        Broken("a dump that is not TOML");
    }
    coursetool::Course course;
    coursetool::Diagnostics diagnostics;
    if (coursetool::ReadCourse("dump.toml", course, diagnostics)) coursetool::BuildCourse(course, diagnostics);
    return 0;
}
