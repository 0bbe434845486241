#include "backends/desktop/course_home.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "system/name_if_free.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"

namespace tutor {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The names in a folder but the hidden ones (and "." and ".."), sorted; false when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

// The grade book is the pupil's own: one a bundled folder holds (left by a run there) is never
// copied, nor the passing names it is created under.
bool IsGradeBook(const std::string& name) { return name == "grades" || name.rfind("grades.", 0) == 0; }

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes the folder and each missing parent, private to the pupil as a data folder is.
std::string MakeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        const int error = errno;
        if (error == EEXIST && IsFolder(part)) continue;
        if (error == EEXIST) return "cannot make the folder " + folder + ": " + part + " is not a folder";
        return Reason("cannot make the folder " + part, error);
    }
    return "";
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the bytes to a new file of that name, flushed to the disk; errno says why not.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL);
    const int error = errno;
    if (::close(fd) != 0 && written) return false;
    errno = error;
    return written;
}

std::string CopyIn(const std::string& bundled, const std::string& home, const std::string& name) {
    std::string bytes;
    const std::string source = bundled + "/" + name;
    const std::string unread = ReadDiskFile(source, bytes);
    if (!unread.empty()) return "cannot read the course's file " + source + ": " + unread;
    const std::string target = home + "/" + name;
    const std::string passing = home + "/." + name + "." + std::to_string(::getpid()) + ".part";
    ::unlink(passing.c_str());
    if (!WriteNewFile(passing, bytes)) {
        const int error = errno;
        ::unlink(passing.c_str());
        return Reason("cannot copy the course's file " + name + " into " + home, error);
    }
    // A file that took the name meanwhile is the pupil's, and stays.
    const int error = NameIfFree(passing.c_str(), target.c_str());
    ::unlink(passing.c_str());
    return error == 0 || error == EEXIST ? ""
                                         : Reason("cannot copy the course's file " + name + " into " + home, error);
}

}  // namespace

std::string ProgramFolder(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) return FolderOf(std::string(path, static_cast<std::size_t>(n)));
    if (argv0 == nullptr || std::strchr(argv0, '/') == nullptr || ::realpath(argv0, path) == nullptr) return "";
    return FolderOf(path);
}

std::string BundledCoursesFolder(const std::string& program_folder) {
    if (program_folder.empty()) return "";
    const std::string installed = FolderOf(program_folder) + "/share/tutor/courses";
    if (IsFolder(installed)) return installed;
    const std::string built = program_folder + "/share/tutor/courses";
    return IsFolder(built) ? built : "";
}

std::vector<std::string> BundledCourseNames(const std::string& courses_folder) {
    std::vector<std::string> names, courses;
    if (courses_folder.empty() || !ListFolder(courses_folder, names)) return courses;
    for (const std::string& name : names)
        if (IsFolder(courses_folder + "/" + name)) courses.push_back(name);
    return courses;
}

std::string CourseHome(const std::string& name, const char* xdg_data_home, const char* home) {
    if (IsAbsolute(xdg_data_home)) return std::string(xdg_data_home) + "/tutor/" + name;
    if (IsAbsolute(home)) return std::string(home) + "/.local/share/tutor/" + name;
    return "";
}

std::string FillCourseHome(const std::string& bundled, const std::string& home) {
    const std::string made = MakeFolders(home);
    if (!made.empty()) return made;
    std::vector<std::string> names;
    if (!ListFolder(bundled, names)) return Reason("cannot read the bundled course " + bundled, errno);
    for (const std::string& name : names) {
        if (IsGradeBook(name) || !IsPlainFile(bundled + "/" + name)) continue;
        // The pupil's, as it stands, in whatever case its name is written.
        if (FindName(home, name).kind != FoundName::kNone) continue;
        const std::string problem = CopyIn(bundled, home, name);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace tutor
