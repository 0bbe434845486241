/*
 * Adds a line to a text file and reports failure as a sentence. AppendLine checks the file's mode
 * before opening and its kind after, gathers all it adds in one string, then has WriteAll write it
 * before flushing and closing. Failures go through Problem, which fills one shared buffer.
 */
#include "system/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "system/file_kind.h"
#include "system/platform.h"

namespace tutor {
namespace {

// Holds only the latest message, cut to 319 characters; the next failure overwrites it.
char g_problem[320] = {};

const char* Problem(const std::string& name, const char* why) {
    std::snprintf(g_problem, sizeof g_problem, "%s could not be added to: %s", name.c_str(), why);
    return g_problem;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so the message would otherwise give a stale
            // reason.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

const char* AppendLine(std::string_view name_view, std::string_view first_line, std::string_view line) {
    const std::string name(name_view);
    struct stat st;
    // A superuser's open would succeed despite the read-only mode, so the bits themselves are
    // tested.
    if (::stat(name.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Problem(name, "it is marked read-only");
    int fd;
    do {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Problem(name, std::strerror(errno));
    const char* not_a_file = ::fstat(fd, &st) == 0 ? NotAFileReason(st.st_mode, true) : nullptr;
    if (not_a_file != nullptr || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Problem(name, not_a_file != nullptr ? not_a_file : "it is not a file");
    }
    std::string bytes;
    char last = '\n';
    // A file ending in "ab" receives a line end, the line and its end.
    if (st.st_size == 0)
        bytes.append(first_line).append("\n");
    else if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        bytes.append("\n");
    bytes.append(line).append("\n");
    const bool written = WriteAll(fd, bytes) &&
                         (!CurrentPlatform().FlushesToDisk() || ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    // Saved before close and FileChanged can change errno.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    CurrentPlatform().FileChanged(name);
    if (!written) return Problem(name, std::strerror(error));
    return closed ? nullptr : Problem(name, std::strerror(errno));
}

}  // namespace tutor
