// A file's name found in a folder whatever the case of its letters. The course files were written
// on disks whose names had no case: a course copied from one holds F_TAB.DAT, FORWARD1.PIC and
// GRADES, and the program, which names them f_tab.dat, forward1.pic and grades, finds them all the
// same. Every file the tutor and the course tool open is looked up here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tutor {

// Whether the two names are the same but for the case of their Latin letters.
bool SameNameInAnyCase(std::string_view a, std::string_view b);

struct FoundName {
    enum Kind { kExact, kOtherCase, kNone, kTwo };
    Kind kind = kNone;
    // The name to open: the one asked for when it is there or nothing matches it, else the one
    // the folder holds.
    std::string name;
    // With kTwo, the second name that matches.
    std::string other;
};

// Looks for `name` in `folder` ("" for the current folder): the name itself when the folder holds
// it; else the one name there that matches it in any case; else none. Two that match it (grades and
// GRADES, or Grades and GRADES) are never a choice: kTwo names both, the one as asked first. A
// folder that cannot be listed finds only the name as asked.
FoundName FindName(const std::string& folder, std::string_view name);
// The same among the names of a list (an archive's, a folder's already read).
FoundName FindNameAmong(const std::vector<std::string>& names, std::string_view name);

// "two files match f_tab.dat in any case, F_TAB.DAT and F_tab.Dat": why kTwo found no file.
std::string TwoMatchesReason(std::string_view name, const FoundName& found);

// The path to read `name` in `folder` by: the folder, a slash and the name found. With two that
// match, `problem` says so (and the path is the name as asked, which is not there).
std::string PathInAnyCase(const std::string& folder, std::string_view name, std::string& problem);

}  // namespace tutor
