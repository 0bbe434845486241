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
#include <map>

#include "backends/desktop/sha256.h"
#include "gradebook/grade_history.h"
#include "gradebook/grade_tables.h"
#include "system/name_if_free.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"

namespace tutor {
namespace {

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// counts as none.
bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPlainFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/usr/bin/tutor" gives "/usr/bin", "/tutor" gives "/", and a path without a slash gives "".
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
    // readdir promises no order; sorting gives the same list on each system.
    std::sort(names.begin(), names.end());
    return true;
}

// The grade book and its history are the pupil's own: one a bundled folder holds (left by a run
// there) is never copied, nor the passing names the grades file is created under.
bool IsPupilsOwn(const std::string& name) {
    return name == kGradesFile || name.rfind(std::string(kGradesFile) + ".", 0) == 0 || name == kGradeHistoryFile;
}

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes the folder and each missing parent, private to the pupil as a data folder is.
std::string MakeFolders(const std::string& folder) {
    // Each slash past the first character, and the end, closes a prefix to make: "/a/b" makes "/a"
    // at 2 and "/a/b" at 4. Starting at 1 passes over the root.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        // Kept before IsFolder runs, whose stat can change errno.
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
        // A signal came before a byte was written, so the same write is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of nothing sets no errno; one is supplied for the message, and the loop ends
        // instead of spinning.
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
    // O_EXCL makes the open fail when the name exists, so an existing file is never truncated.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // fsync gives EINVAL for a file that does not support syncing, which is not counted as a
    // failed write.
    const bool written = WriteAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL);
    // close may change errno, so the first error is put back; close's own is reported only when
    // all before it succeeded.
    const int error = errno;
    if (::close(fd) != 0 && written) return false;
    errno = error;
    return written;
}

// The passing name a file is written under before it takes its own.
std::string Passing(const std::string& home, const std::string& name) {
    return home + "/." + name + "." + std::to_string(::getpid()) + ".part";
}

// Writes the bytes under the passing name of `name`; 0, or the system's reason why not.
int WritePassing(const std::string& home, const std::string& name, const std::string& bytes) {
    const std::string passing = Passing(home, name);
    ::unlink(passing.c_str());
    if (WriteNewFile(passing, bytes)) return 0;
    const int error = errno;
    ::unlink(passing.c_str());
    return error;
}

// Copies a bundled file to a name still free in the pupil's folder; `copied` false when a file
// took the name meanwhile (the pupil's, which stays).
std::string CopyIn(const std::string& home, const std::string& name, const std::string& bytes, bool& copied) {
    copied = false;
    const std::string passing = Passing(home, name);
    int error = WritePassing(home, name, bytes);
    if (error == 0) {
        error = NameIfFree(passing.c_str(), (home + "/" + name).c_str());
        ::unlink(passing.c_str());
    }
    copied = error == 0;
    return error == 0 || error == EEXIST ? ""
                                         : Reason("cannot copy the course's file " + name + " into " + home, error);
}

// Puts the bytes in place of the file of that name, whole or not at all; "" or why not, the
// failure said as `what` ("cannot refresh ...").
std::string ReplaceWith(const std::string& home, const std::string& name, const std::string& bytes,
                        const std::string& what) {
    const std::string passing = Passing(home, name);
    int error = WritePassing(home, name, bytes);
    if (error == 0 && ::rename(passing.c_str(), (home + "/" + name).c_str()) == 0) return "";
    if (error == 0) error = errno;
    ::unlink(passing.c_str());
    return Reason(what + " in " + home, error);
}

// The record of what was copied: the checksum of each file as it was copied, by name, in the form
// sha256sum writes and checks ("HASH  NAME"). A line of any other form is left out.
using Copied = std::map<std::string, std::string>;

Copied ReadCopied(const std::string& home) {
    Copied copied;
    std::string text;
    if (!ReadDiskFile(home + "/" + kCopiedFilesRecord, text).empty()) return copied;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.size() > 66 && line.compare(64, 2, "  ") == 0 && line.find_first_not_of("0123456789abcdef") == 64)
            copied[line.substr(66)] = line.substr(0, 64);
        at = end + 1;
    }
    return copied;
}

std::string WriteCopied(const std::string& home, const Copied& copied) {
    std::string text;
    for (const auto& [name, hash] : copied) text += hash + "  " + name + "\n";
    return ReplaceWith(home, kCopiedFilesRecord, text, "cannot write the record of the copied files");
}

}  // namespace

std::string ProgramFolder(const char* argv0) {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) return FolderOf(std::string(path, static_cast<std::size_t>(n)));
    // A name without a slash was looked up through PATH; realpath would resolve it against the
    // current folder instead, so it is given up.
    if (argv0 == nullptr || std::strchr(argv0, '/') == nullptr || ::realpath(argv0, path) == nullptr) return "";
    return FolderOf(path);
}

std::string BundledCoursesFolder(const std::string& program_folder) {
    if (program_folder.empty()) return "";
    // For "/usr/bin" this is "/usr/share/tutor/courses". It is tried before the build's layout and
    // wins when both exist.
    const std::string installed = FolderOf(program_folder) + "/share/tutor/courses";
    if (IsFolder(installed)) return installed;
    const std::string built = program_folder + "/share/tutor/courses";
    return IsFolder(built) ? built : "";
}

// A folder that cannot be read gives an empty list, just as one without courses does.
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

std::string FillCourseHome(const std::string& bundled, const std::string& home, CourseHomeChanges& changes) {
    changes = CourseHomeChanges{};
    const std::string made = MakeFolders(home);
    if (!made.empty()) return made;
    std::vector<std::string> names;
    if (!ListFolder(bundled, names)) return Reason("cannot read the bundled course " + bundled, errno);
    const Copied before = ReadCopied(home);
    Copied copied = before;
    for (const std::string& name : names) {
        if (IsPupilsOwn(name) || !IsPlainFile(bundled + "/" + name)) continue;
        std::string bytes;
        const std::string unread = ReadDiskFile(bundled + "/" + name, bytes);
        if (!unread.empty()) return "cannot read the course's file " + bundled + "/" + name + ": " + unread;
        const std::string now_bundled = Sha256Hex(bytes);
        // The pupil's copy, in whatever case its name is written; two of them are left alone.
        const FoundName found = FindName(home, name);
        if (found.kind == FoundName::kTwo) continue;
        const std::string target = home + "/" + found.name;
        struct stat st;
        if (found.kind == FoundName::kNone || ::lstat(target.c_str(), &st) != 0) {
            if (found.kind != FoundName::kNone && errno != ENOENT) continue;  // the pupil's, as it stands
            bool taken = false;
            const std::string problem = CopyIn(home, name, bytes, taken);
            if (!problem.empty()) return problem;
            if (taken) copied[name] = now_bundled;
            continue;
        }
        const auto record = copied.find(name);
        if (!S_ISREG(st.st_mode) || (record != copied.end() && record->second == now_bundled)) continue;
        std::string held;
        if (!ReadDiskFile(target, held).empty()) continue;  // the pupil's, as it stands
        const std::string now_held = Sha256Hex(held);
        if (now_held == now_bundled) {
            copied[name] = now_bundled;  // the same as the bundled one already
        } else if (record != copied.end() && record->second == now_held) {
            // Still as it was copied: the newer bundled file takes its place.
            const std::string problem =
                ReplaceWith(home, found.name, bytes, "cannot refresh the course's file " + found.name);
            if (!problem.empty()) return problem;
            copied[name] = now_bundled;
            changes.refreshed.push_back(name);
        } else {
            changes.kept.push_back(name);  // changed in the pupil's folder, or not known as a copy
        }
    }
    return copied == before ? "" : WriteCopied(home, copied);
}

}  // namespace tutor
