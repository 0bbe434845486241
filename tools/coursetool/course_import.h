// A course as it is found (copied from an old disk, packed in a zip): its ten files looked up in
// any case among whatever else lies beside them, mended where a few bytes are missing or too
// many, and dumped as a course source with its pictures. Every step is told in plain words.
#pragma once

#include <string>
#include <vector>

namespace coursetool {

// What the import found, mended and could not read, a line each, every line naming the file and,
// where it is one record's, the record.
struct ImportReport {
    std::vector<std::string> lines;
    // The lines of a change: a file mended, not read, or built back from the source in other bytes.
    int mended = 0;
};

// Reads the course in `from` (a folder, or a zip archive of the files at its top) and writes the
// source `source_file`, its pictures in pictures/ beside it, as the dump does. False with the
// problem when there is no course to write: nothing is written then, and `from` is never
// changed. Two files whose names differ only in case stop it, as in the tutor. The source written
// is built again and set against the files as mended: a file that comes back otherwise is told.
bool ImportCourse(const std::string& from, const std::string& source_file, ImportReport& report, std::string& problem);

// Whether the name is one a DOS disk could hold: at most eight characters, a dot and three,
// of the characters its names allow.
bool IsDosName(const std::string& name);

}  // namespace coursetool
