#include "system/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/file_kind.h"

namespace tutor {
namespace {

int OpenForReading(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads the open file to its end and closes it; false with errno when a read fails.
bool ReadToEnd(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = OpenForReading(path, 0);
    return fd >= 0 && ReadToEnd(fd, bytes);
}

std::string ReadDiskFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Opened without waiting: the open of a named pipe for reading waits for a writer.
    const int fd = OpenForReading(path, O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        const char* kind = error == ENXIO ? NotAFileReason(path.c_str(), true) : nullptr;
        return kind != nullptr ? kind : std::strerror(error);
    }
    struct stat st;
    const char* kind = ::fstat(fd, &st) == 0 ? NotAFileReason(st.st_mode, true) : nullptr;
    if (kind != nullptr) {
        ::close(fd);
        return kind;
    }
    return ReadToEnd(fd, bytes) ? "" : std::strerror(errno);
}

}  // namespace tutor
