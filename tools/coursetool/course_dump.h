// Binary course files back into the course source, so that a course written for the old program
// can be read and edited. Building the dump gives the same texts back.
#pragma once

#include <string>

namespace coursetool {

// Reads f_tab.dat and ftx1.que ... ftx5.que from the folder. Returns false with the problem when
// a file is missing or short.
//
// With a source file named, the course's pictures are written as PNG files into the folder
// "pictures" beside it (made when missing) and named in the source's [pictures] table, so that
// building the source gives the same ten files. A picture missing from the course is left out of
// the table, with a comment: the bundled one stands in. Without a source file the pictures are
// not written, and the bundled ones stand in for all four. The source's first line names `origin`
// as where the course came from, the folder when it is empty.
bool DumpCourse(const std::string& dir, std::string& toml, std::string& problem, const std::string& source_file = "",
                const std::string& origin = "");

// The folder beside the source that the dump writes the pictures into.
inline constexpr char kDumpedPicturesFolder[] = "pictures";

}  // namespace coursetool
