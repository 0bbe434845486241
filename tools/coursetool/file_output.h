// Writing the course tool's output files, with the operating system's reason when it fails.
#pragma once

#include <string>

#include "course_files.h"

namespace coursetool {

// An output file's name and its bytes.
struct NamedFile {
    std::string name;
    const tutor::course_files::Bytes* bytes = nullptr;
};

// Writes the file whole, made or written over. False with "cannot write PATH: reason" when it
// cannot be opened, written or closed (a full disk shows only at the close).
bool WriteOutputFile(const std::string& path, const tutor::course_files::Bytes& bytes, std::string& problem);

// Makes the folder and its parents when they are missing. False with "cannot make the folder
// PATH: reason".
bool MakeFolder(const std::string& path, std::string& problem);

// The folder a file is in: "." for a bare name.
std::string FolderOf(const std::string& path);
// `path` as seen from `folder`: as it is when absolute.
std::string Beside(const std::string& folder, const std::string& path);

}  // namespace coursetool
