// What may stand in a folder where a file is expected but is no file that ends: a named pipe or a
// socket can keep whoever reads it waiting for ever, and a device may never end either.
#pragma once

#include <sys/stat.h>

namespace tutor {

// Why a name of this kind is no file to read, in plain words; nullptr when it is one. A device
// counts as a file unless `devices_too`.
inline const char* NotAFileReason(mode_t mode, bool devices_too = false) {
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (devices_too && (S_ISCHR(mode) || S_ISBLK(mode))) return "not a file but a device";
    return nullptr;
}

// The same for a name whose open failed: a socket cannot be opened at all (ENXIO).
inline const char* NotAFileReason(const char* path, bool devices_too = false) {
    struct stat st;
    return ::stat(path, &st) == 0 ? NotAFileReason(st.st_mode, devices_too) : nullptr;
}

}  // namespace tutor
