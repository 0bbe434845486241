// The menu table of a folder of built course files, read as the tutor holds each record after a
// load: item counts and text lengths cut to what a record has room for.
#pragma once

#include <array>
#include <string>

#include "course/menu_table.h"

namespace coursetool {

using MenuTable = std::array<tutor::MenuRecord, tutor::kMenuRecords>;

// Reads DIR/f_tab.dat. Returns "" or what is wrong: the file named with the system's reason, or a
// file too short for its six records.
std::string ReadMenuTable(const std::string& dir, MenuTable& menus);

}  // namespace coursetool
