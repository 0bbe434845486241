// Reading a file whole: the files that are taken in at once rather than in records (key
// scripts, course sources, pictures as PNG, old course files for the dump).
#pragma once

#include <string>

namespace tutor {

// Puts the file's bytes into `bytes`. False when it cannot be opened or read, with errno saying
// why; `bytes` then holds what was read before the failure.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace tutor
