// The grades file: any bytes as `grades`. It is loaded as the previous grades; the present
// grades come from bytes 60-119 of the input when it has them (otherwise from its bytes as
// grades 0-100 or none). Both reports are drawn; each subject report saves, and the file must
// then hold the present table in its first 60 bytes and everything behind them as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "course/menu_table.h"
#include "engine_target.h"
#include "fixture_course.h"
#include "gradebook/grade_reports.h"
#include "gradebook/grade_tables.h"
#include "system/record_file.h"

using namespace tutor;
using namespace tutor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kTable = kGradesFileBytes;
    WriteFile("grades", data, size);
    RunEngine("the program ended while the grade book was shown", [&](TestPlatform& platform) {
        GiveKeys(platform, nullptr, 0, 13, 6);  // a key for each report
        ClearCurrentGrades();
        LoadGrades();
        if (PendingIoError() != 0) Broken("loading the grades left an error pending");
        for (int k = 0; k < GradeTable::kCells; ++k) {
            const std::int16_t expected =
                2 * k + 1 < static_cast<int>(size)
                    ? static_cast<std::int16_t>(data[2 * k] | (data[2 * k + 1] << 8))
                    : (2 * k < static_cast<int>(size) ? static_cast<std::int16_t>(data[2 * k] | 0xFF00) : NoGrade);
            if (PreviousGrades.cells[k] != expected) Broken("a previous grade is not what the file holds");
            const std::size_t at = kTable + 2 * static_cast<std::size_t>(k);
            if (at + 1 < size)
                CurrentGrades.cells[k] = static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
            else if (size > 0)
                CurrentGrades.cells[k] = static_cast<std::int16_t>(data[static_cast<std::size_t>(k) % size] % 102 - 1);
        }
        for (std::int16_t s = 1; s <= 5; ++s) {
            LoadMenu(s);
            ShowSubjectReport(s);
            const std::int16_t grade = CurrentGrades.at(s, 0);
            if (grade != NoGrade && !IsGrade(grade)) Broken("a subject grade outside 0-100");
            const std::vector<std::uint8_t> file = testing::ReadBytes("grades");
            if (file.size() != (size > kTable ? size : kTable)) Broken("a save changed the length of the grades file");
            for (int k = 0; k < GradeTable::kCells; ++k)
                if (static_cast<std::int16_t>(file[2 * k] | (file[2 * k + 1] << 8)) != CurrentGrades.cells[k])
                    Broken("the grades file does not hold the table saved");
            if (size > kTable && std::memcmp(file.data() + kTable, data + kTable, size - kTable) != 0)
                Broken("a save changed the bytes behind the table");
        }
        LoadMenu(6);
        ShowOverallReport();
        const std::int16_t overall = AverageGrade(0);
        if (overall != NoGrade && !IsGrade(overall)) Broken("an overall grade outside 0-100");
        if (PendingIoError() != 0) Broken("an input/output error is pending after the saves");
    });
    return 0;
}
