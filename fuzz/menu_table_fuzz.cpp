// The menu table: any bytes as f_tab.dat (the first byte of the input is the key pressed at the
// menus). Every record is loaded and drawn as the subject menu or a chapter menu, then as the
// rows of the subject report and the overall report.
#include <cstddef>
#include <cstdint>

#include "course/menu_table.h"
#include "engine_target.h"
#include "gradebook/grade_reports.h"
#include "gradebook/grade_tables.h"
#include "lesson/menu_screen.h"
#include "system/record_file.h"

using namespace tutor;
using namespace tutor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t key = data[0];
    WriteFile("f_tab.dat", data + 1, size - 1);
    RunEngine("the program ended while the menus were drawn", [&](TestPlatform& platform) {
        ClearCurrentGrades();
        LoadGrades();  // the reports save the grade book
        for (std::int16_t n : {6, 1, 2, 3, 4, 5}) {
            LoadMenu(n);
            // A short table stops the program at the next picture; here what it did hold is drawn.
            IoResult();
            if (CurrentMenu.ItemCount() > kMenuItems) Broken("an item count above 6 came through the loader");
            for (const MenuLine& item : CurrentMenu.Items)
                if (item.length > MenuLine::capacity) Broken("a length above 38 came through the loader");
            GiveKeys(platform, &key, 1, 13, 1);  // the menu's key, then the report's
            const std::int16_t v = ChooseFromMenu();
            if (v < -1 || v > 9) Broken("a menu choice outside -1..9");
            if (n == 6)
                ShowOverallReport();
            else
                ShowSubjectReport(n);
        }
    });
    return 0;
}
