/*
 * Loads a folder's menu table into memory in one piece and tells from it which subjects a course
 * leaves out. ReadMenuTable has to succeed before its table is handed to IsAbsentSubject, which
 * compares a subject's line in the subject menu with that subject's own chapter menu.
 */
#include "menu_table_file.h"

#include <cstring>

#include "system/name_in_any_case.h"
#include "system/whole_file.h"

namespace coursetool {

std::string ReadMenuTable(const std::string& dir, MenuTable& menus) {
    std::string two;
    const std::string name = tutor::PathInAnyCase(dir, tutor::kMenuTableFile, two);
    if (!two.empty()) return name + " cannot be read: " + two;
    std::string bytes;
    if (const std::string why = tutor::ReadDiskFile(name, bytes); !why.empty()) return name + " cannot be read: " + why;
    // Only a short file is refused; bytes beyond the table are ignored.
    if (bytes.size() < sizeof menus)
        return name + " holds " + std::to_string(bytes.size()) + " bytes; six menus take " +
               std::to_string(sizeof menus);
    std::memcpy(static_cast<void*>(menus.data()), bytes.data(), sizeof menus);
    for (tutor::MenuRecord& menu : menus) tutor::NormaliseMenu(menu);
    return "";
}

// An empty item counts as blank too, because nothing but blanks is searched for.
bool IsAbsentSubject(const tutor::MenuRecord& subject_menu, const tutor::MenuRecord& chapter_menu, int s) {
    return subject_menu.Item(s).view().find_first_not_of(' ') == std::string_view::npos &&
           chapter_menu.ItemCount() <= 1;
}

// Subjects count from 1 and the array from 0, so subject 3 has its chapter menu at index 2.
bool IsAbsentSubject(const MenuTable& menus, int s) {
    return IsAbsentSubject(menus[tutor::kSubjectMenuRecord - 1], menus[static_cast<std::size_t>(s - 1)], s);
}

}  // namespace coursetool
