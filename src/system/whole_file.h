// Reading a file whole: the files that are taken in at once rather than in records (key
// scripts, course sources, pictures as PNG, old course files for the dump).
#pragma once

#include <string>

namespace tutor {

// Puts the file's bytes into `bytes`. False when it cannot be opened or read, with errno saying
// why; `bytes` then holds what was read before the failure. Anything that can be opened is read
// to its end, a pipe too (a key script from a shell's `<(...)` or /dev/stdin).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The same for a file of the disk only: a named pipe, a socket or a device is refused unread
// and unwaited for. Returns "" when the file was read, else why not in plain words ("it is a
// named pipe, not a file", or the system's reason).
std::string ReadDiskFile(const std::string& path, std::string& bytes);

}  // namespace tutor
