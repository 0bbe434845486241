// Binary course files back into the course source, so that a course written for the old program
// can be read and edited. Building the dump gives the same texts back.
#pragma once

#include <string>

namespace coursetool {

// Reads f_tab.dat and ftx1.que ... ftx5.que from the folder. Returns false with the problem when
// a file is missing or short.
bool DumpCourse(const std::string& dir, std::string& toml, std::string& problem);

}  // namespace coursetool
