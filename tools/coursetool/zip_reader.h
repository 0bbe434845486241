// The entries of a zip archive as the common zip tools write them: stored or deflated, each
// checked against its CRC-32. What an archive of a course needs, no more: no encryption, no
// archives past 4 GB (zip64), no archive split over several files.
#pragma once

#include <string>
#include <vector>

namespace coursetool {

struct ZipEntry {
    std::string name;  // as the archive holds it, a folder's with its "/" at the end
    std::string bytes;
};

// The archive's entries in the order of its directory. Returns "" or why the archive cannot be
// read, in plain words ("it is not a zip archive", "the entry F_TAB.DAT is damaged").
std::string ReadZip(const std::string& archive, std::vector<ZipEntry>& entries);

// Whether the bytes begin as a zip archive does.
bool LooksLikeZip(const std::string& bytes);

}  // namespace coursetool
