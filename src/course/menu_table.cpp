#include "course/menu_table.h"

#include "system/record_file.h"

namespace tutor {

MenuRecord CurrentMenu = {};

void LoadMenu(std::int16_t n) {
    ReadRecordAt(kMenuTableFile, kMenuRecordSize, n - 1, &CurrentMenu);
    NormaliseMenu(CurrentMenu);
}

void NormaliseMenu(MenuRecord& menu) {
    // The record has room for six items of 38 characters: larger counts from a damaged file are
    // cut to what it holds.
    if (menu.ItemCount() > kMenuItems) menu.SetItemCount(kMenuItems);
    menu.Title.normalise_length();
    for (MenuLine& item : menu.Items) item.normalise_length();
}

void ResetCurrentMenu() { CurrentMenu = MenuRecord{}; }

}  // namespace tutor
