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

// Subject s, 1 to 5, is one that a course of fewer than five subjects leaves out: its item in the
// subject menu holds nothing but blanks and its chapter menu no chapter, only the item that leads
// back. Its question bank holds no chapter.
bool IsAbsentSubject(const tutor::MenuRecord& subject_menu, const tutor::MenuRecord& chapter_menu, int s);
bool IsAbsentSubject(const MenuTable& menus, int s);

}  // namespace coursetool
