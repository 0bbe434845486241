/*
 * Claims a name by hard link, falling back to a rename.
 */
#include "system/name_if_free.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tutor {

int NameIfFree(const char* from, const char* to) {
    if (::link(from, to) == 0) return 0;
    const int error = errno;
    if (error != EMLINK && error != EPERM && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) return error;
    struct stat st;
    // rename would replace an existing file, and lstat sees even a dangling symbolic link.
    if (::lstat(to, &st) == 0) return EEXIST;
    return std::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace tutor
