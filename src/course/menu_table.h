// The menu table f_tab.dat: six records of 275 bytes, the chapter menus of subjects 1-5 and, as
// record 6, the subject menu.
#pragma once

#include <cstdint>

#include "screen/screen_text.h"
#include "system/little_endian.h"

namespace tutor {

inline constexpr const char* kMenuTableFile = "f_tab.dat";
inline constexpr int kCourseSubjects = 5;  // each with its chapter menu and its question bank
inline constexpr int kSubjectMenuRecord = kCourseSubjects + 1;
inline constexpr int kMenuRecords = kSubjectMenuRecord;

inline constexpr int kMenuRecordSize = 275;
inline constexpr int kMenuItems = 6;

using MenuLine = ScreenText<38>;

// One record, held byte for byte as the file has it.
struct MenuRecord {
    std::uint8_t item_count[kWordBytes];  // a signed word
    MenuLine Title;
    MenuLine Items[kMenuItems];

    // The number of items, the leave item included.
    std::int16_t ItemCount() const { return LittleEndianWord(item_count); }
    void SetItemCount(std::int16_t n) { PutLittleEndianWord(item_count, n); }
    // Item i, 1-based.
    MenuLine& Item(int i) { return Items[i - 1]; }
    const MenuLine& Item(int i) const { return Items[i - 1]; }
};
static_assert(sizeof(MenuRecord) == kMenuRecordSize, "a menu record is 275 bytes");

// The one menu in memory; every LoadMenu overwrites it whole.
extern MenuRecord CurrentMenu;

// Reads record n (1-6) of f_tab.dat into CurrentMenu. Reports nothing: a failure leaves the
// pending input/output error set, and the next picture load stops the program.
void LoadMenu(std::int16_t n);

// A record as read from a file, made what the tutor holds after a load: the item count and the
// lengths of a damaged file cut to what the record has room for.
void NormaliseMenu(MenuRecord& menu);

void ResetCurrentMenu();

}  // namespace tutor
