// The built course files checked and shown by their records: the same rules as a source, from
// what the bytes hold. What only a source tells (the order a line was typed in, the characters
// the code page lacks) is not checked here.
#pragma once

#include <cstdio>
#include <string>

#include "course_build.h"
#include "course_source.h"

namespace coursetool {

// Reads f_tab.dat and ftx1.que ... ftx5.que from the folder into the files' bytes. False when a
// file cannot be read, each with its name and the operating system's reason.
bool ReadBuiltCourse(const std::string& dir, CourseFiles& files, Diagnostics& diagnostics);

// Checks the menus and question banks; each problem names the file and the line, as
// "out/ftx2.que 2.1.3 text 1". `dir` is the folder the names stand in.
void CheckBuiltCourse(const CourseFiles& files, const std::string& dir, Diagnostics& diagnostics);

// Every stored line as it stands on the screen, in UTF-8, one a line with its place:
// "menu item 2 |...|", "1 title |...|", "1.2.3 text 2 |...|". Empty lines are left out.
void ShowCourse(const CourseFiles& files, std::FILE* out);

}  // namespace coursetool
