/*
 * Writes whole files through the POSIX calls, makes folders and works out paths next to a given
 * file. Failures come back as false with a message built from the system's error, so callers can
 * print it as it is.
 */
#include "file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace coursetool {
namespace {

bool Failed(const std::string& what, int error, std::string& problem) {
    problem = what + ": " + std::strerror(error);
    return false;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const tutor::course_files::Bytes& bytes, std::string& problem) {
    const std::string what = "cannot write " + path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed(what, errno, problem);
    std::size_t done = 0;
    // write may take less than it was given. If 4096 of 10000 bytes went out, the next call starts
    // at byte 4096 with 5904 left.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The error is saved first because close can change errno. A write of 0 bytes sets no
            // errno, so it is reported as a full disk.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return Failed(what, error, problem);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) return Failed(what, errno, problem);
    return true;
}

bool MakeFolder(const std::string& path, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories also returns false for a folder that already exists, so its result is
    // ignored and the path itself is tested.
    if (!error && std::filesystem::is_directory(path, error)) return true;
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    problem = "cannot make the folder " + path + ": " + error.message();
    return false;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string Beside(const std::string& folder, const std::string& path) {
    // An empty path stays empty instead of turning into the folder, so "none named" is still
    // recognisable afterwards.
    if (path.empty() || path[0] == '/') return path;
    return folder + "/" + path;
}

}  // namespace coursetool
