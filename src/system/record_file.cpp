#include "system/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/file_kind.h"
#include "system/name_if_free.h"
#include "system/name_in_any_case.h"
#include "system/platform.h"

namespace tutor {
namespace {

int g_pending = 0;
DiskFlushCall g_flush = ::fsync;
char g_detail[320] = {};
char g_missing[sizeof RecordFile{}.name] = {};

// The missing file the pending error names; "" for none.
void SetMissing(const char* name) { std::snprintf(g_missing, sizeof g_missing, "%s", name); }

void Fail(RecordFile& file, int code, const char* format, const char* a, const char* b = "") {
    file.failed = true;
    g_pending = code;
    std::snprintf(g_detail, sizeof g_detail, format, a, b);
    SetMissing("");
}

// The code a failed open reports, as the programs of its day knew them.
int OpenErrorCode(int error) {
    switch (error) {
        case ENOENT: return kIoFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kIoPathNotFound;
        case EMFILE:
        case ENFILE: return kIoTooManyOpenFiles;
        default: return kIoAccessDenied;
    }
}

// The reason of a failed read or write. A file is never waited for: a device that would keep the
// call waiting fails it at once, and says so.
const char* WhyNot(int error, const char* would_wait) {
    return error == EAGAIN || error == EWOULDBLOCK ? would_wait : std::strerror(error);
}

// A file none of whose write permission bits is set is read-only for everyone, root included.
bool MarkedReadOnly(const char* name) {
    struct stat st;
    if (::stat(name, &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool RequireOpen(RecordFile& file, const char* operation) {
    if (file.handle >= 0) return true;
    file.failed = true;
    g_pending = kIoFileNotOpen;
    if (file.open_failure[0] != '\0')
        std::snprintf(g_detail, sizeof g_detail, "%s", file.open_failure);
    else
        std::snprintf(g_detail, sizeof g_detail, "%s could not be %s: it is not open", file.name, operation);
    SetMissing(file.open_found_nothing ? file.name : "");
    return false;
}

// Closes the handle; a file that was changed is then final, and the platform hears of it.
int ReleaseHandle(RecordFile& file) {
    const int fd = file.handle;
    file.handle = -1;
    const int result = ::close(fd);
    const int error = errno;
    if (file.changed) {
        file.changed = false;
        CurrentPlatform().FileChanged(file.name);
    }
    errno = error;
    return result;
}

void SetName(RecordFile& file, std::string_view name) {
    const std::size_t n = name.size() < sizeof file.name - 1 ? name.size() : sizeof file.name - 1;
    std::memcpy(file.name, name.data(), n);
    file.name[n] = '\0';
}

// Takes the name the folder holds for the file's, in whatever case; "" or why no file is taken
// (two that match it).
std::string TakeNameInAnyCase(RecordFile& file) {
    const FoundName found = FindName("", file.name);
    if (found.kind == FoundName::kTwo) return TwoMatchesReason(file.name, found);
    SetName(file, found.name);
    return "";
}

void OpenWith(RecordFile& file, int flags, const char* what) {
    if (file.handle >= 0) ReleaseHandle(file);
    file.open_failure[0] = '\0';
    file.open_found_nothing = false;
    int code = 0;
    const char* reason = nullptr;
    const std::string two = TakeNameInAnyCase(file);
    if (!two.empty()) {
        code = kIoAccessDenied;
        reason = two.c_str();
    } else if (MarkedReadOnly(file.name)) {
        code = kIoAccessDenied;
        reason = "it is marked read-only";
    } else {
        // Opened without waiting, and never as our terminal: a named pipe or a device could hold
        // an open or a read until someone else wrote to it.
        int fd;
        do {
            fd = ::open(file.name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            // A named pipe or a socket is refused as a folder is; a device is used as it is.
            struct stat st;
            reason = ::fstat(fd, &st) == 0 ? NotAFileReason(st.st_mode) : nullptr;
            if (reason == nullptr) {
                file.handle = fd;
                file.changed = (flags & O_TRUNC) != 0;
                return;
            }
            ::close(fd);
            code = kIoAccessDenied;
        } else {
            const int error = errno;
            code = OpenErrorCode(error);
            file.open_found_nothing = file.course_file && error == ENOENT && (flags & O_CREAT) == 0;
            reason = error == ENXIO ? NotAFileReason(file.name) : nullptr;
            if (reason == nullptr) reason = std::strerror(error);
        }
    }
    std::snprintf(file.open_failure, sizeof file.open_failure, "%s could not be %s: %s", file.name, what, reason);
    file.failed = true;
    g_pending = code;
    std::snprintf(g_detail, sizeof g_detail, "%s", file.open_failure);
    SetMissing(file.open_found_nothing ? file.name : "");
}

}  // namespace

void AssignFile(RecordFile& file, std::string_view name, int record_size) {
    if (file.handle >= 0) ReleaseHandle(file);
    file = RecordFile{};
    SetName(file, name);
    file.record_size = record_size > 0 ? record_size : 1;
}

void AssignCourseFile(RecordFile& file, std::string_view name, int record_size) {
    AssignFile(file, name, record_size);
    file.course_file = true;
}

void ResetFile(RecordFile& file) { OpenWith(file, O_RDWR, "opened for reading and writing"); }

void RewriteFile(RecordFile& file) { OpenWith(file, O_RDWR | O_CREAT | O_TRUNC, "created"); }

void SeekRecord(RecordFile& file, long record) {
    if (!RequireOpen(file, "positioned")) return;
    const off_t at = static_cast<off_t>(record) * file.record_size;
    if (record < 0 || ::lseek(file.handle, at, SEEK_SET) < 0)
        Fail(file, kIoReadError, "%s could not be positioned: %s", file.name, std::strerror(errno ? errno : EINVAL));
}

long ReadRecords(RecordFile& file, void* buffer, int count) {
    if (!RequireOpen(file, "read")) return 0;
    const long wanted = static_cast<long>(count) * file.record_size;
    long got = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (got < wanted) {
        const ssize_t n = ::read(file.handle, bytes + got, static_cast<std::size_t>(wanted - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(file, kIoReadError, "%s could not be read: %s", file.name,
                 WhyNot(errno, "nothing could be read without waiting"));
            return got;
        }
        if (n == 0) break;
        got += n;
    }
    if (got < wanted) {
        // Where the read began, for the report only: the file has moved on by what it gave.
        const off_t start = ::lseek(file.handle, 0, SEEK_CUR) - got;
        file.failed = true;
        g_pending = kIoReadError;
        std::snprintf(g_detail, sizeof g_detail,
                      "%s is too short: %ld bytes were to be read from byte %ld, the file held only %ld of them",
                      file.name, wanted, static_cast<long>(start), got);
        SetMissing("");
    }
    return got;
}

void WriteRecords(RecordFile& file, const void* buffer, int count) {
    if (!RequireOpen(file, "written")) return;
    const long wanted = static_cast<long>(count) * file.record_size;
    long done = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (done < wanted) {
        const ssize_t n = ::write(file.handle, bytes + done, static_cast<std::size_t>(wanted - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(file, kIoWriteError, "%s could not be written: %s", file.name,
                 n < 0 ? WhyNot(errno, "nothing could be written without waiting") : "nothing more could be written");
            return;
        }
        file.changed = true;
        done += n;
    }
}

long FileSizeInRecords(RecordFile& file) {
    if (!RequireOpen(file, "measured")) return 0;
    struct stat st;
    if (::fstat(file.handle, &st) != 0) {
        Fail(file, kIoReadError, "the size of %s could not be found: %s", file.name, std::strerror(errno));
        return 0;
    }
    return static_cast<long>(st.st_size / file.record_size);
}

void FlushToDisk(RecordFile& file) {
    if (!RequireOpen(file, "flushed") || !CurrentPlatform().FlushesToDisk()) return;
    if (g_flush(file.handle) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        Fail(file, kIoWriteError, "%s could not be flushed to the disk: %s", file.name, std::strerror(errno));
}

void SetDiskFlushCall(DiskFlushCall call) { g_flush = call != nullptr ? call : ::fsync; }

void CloseFile(RecordFile& file) {
    if (!RequireOpen(file, "closed")) return;
    if (ReleaseHandle(file) != 0 && errno != EINTR)
        Fail(file, kIoWriteError, "%s could not be closed: %s", file.name, std::strerror(errno));
}

namespace {

// Whether the steps fail. A code pending before them is left as it was when they do not.
template <class Steps>
bool Failed(Steps steps) {
    const int before = g_pending;
    g_pending = 0;
    steps();
    if (g_pending != 0) return true;
    g_pending = before;
    return false;
}

void FailCreate(RecordFile& file, int code, const char* reason) {
    std::snprintf(file.open_failure, sizeof file.open_failure, "%s could not be created: %s", file.name, reason);
    file.failed = true;
    g_pending = code;
    std::snprintf(g_detail, sizeof g_detail, "%s", file.open_failure);
    SetMissing("");
}

}  // namespace

void CreateWholeFile(RecordFile& file, const void* buffer, int count) {
    // A file of the name in another case is the one meant: it is created over, never beside.
    if (const std::string two = TakeNameInAnyCase(file); !two.empty()) {
        if (file.handle >= 0) ReleaseHandle(file);
        FailCreate(file, kIoAccessDenied, two.c_str());
        return;
    }
    struct stat st;
    if (::lstat(file.name, &st) == 0 || errno != ENOENT) {
        // The name stands for something that refused to open: it is created over as it always was.
        RewriteFile(file);
        WriteRecords(file, buffer, count);
        return;
    }
    if (file.handle >= 0) ReleaseHandle(file);
    // A create finds nothing missing: what an open before it found is behind it.
    file.open_failure[0] = '\0';
    file.open_found_nothing = false;
    // The records are written under a name of this run's own, and the file takes its name when
    // they are on the disk. A name of our number left by a killed run is taken away first, never
    // opened: it may be a second name of a grades file made since.
    char temporary[sizeof file.name + 32];
    std::snprintf(temporary, sizeof temporary, "%s.%ld.new", file.name, static_cast<long>(::getpid()));
    ::unlink(temporary);
    int fd;
    do {
        fd = ::open(temporary, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        FailCreate(file, OpenErrorCode(error), std::strerror(error));
        return;
    }
    file.handle = fd;
    if (Failed([&] {
            WriteRecords(file, buffer, count);
            FlushToDisk(file);
        })) {
        // Nothing takes the name; the file stays open, nameless, as one whose write failed would.
        file.changed = false;
        ::unlink(temporary);
        return;
    }
    const int named = NameIfFree(temporary, file.name);
    ::unlink(temporary);
    // A file that took the name meanwhile is left alone: what we wrote stays open, nameless.
    file.changed = named == 0;
    if (named == 0 || named == EEXIST) return;
    file.changed = false;
    ReleaseHandle(file);
    FailCreate(file, OpenErrorCode(named), std::strerror(named));
}

void ReadRecordAt(std::string_view name, int record_size, long record, void* buffer) {
    RecordFile file;
    AssignCourseFile(file, name, record_size);
    ResetFile(file);
    SeekRecord(file, record);
    ReadRecords(file, buffer, 1);
    CloseFile(file);
}

int IoResult() {
    const int code = g_pending;
    g_pending = 0;
    g_detail[0] = '\0';
    SetMissing("");
    return code;
}

int PendingIoError() { return g_pending; }

const char* PendingIoErrorDetail() { return g_detail; }

const char* PendingMissingCourseFile() { return g_missing; }

const char* IoErrorName(int code) {
    switch (code) {
        case kIoFileNotFound: return "file not found";
        case kIoPathNotFound: return "path not found";
        case kIoTooManyOpenFiles: return "too many open files";
        case kIoAccessDenied: return "access denied";
        case kIoReadError: return "read error";
        case kIoWriteError: return "write error";
        case kIoFileNotOpen: return "file not open";
        default: return "input/output error";
    }
}

void SetPendingIoError(int code, std::string_view detail) {
    g_pending = code;
    const std::size_t n = detail.size() < sizeof g_detail - 1 ? detail.size() : sizeof g_detail - 1;
    std::memcpy(g_detail, detail.data(), n);
    g_detail[n] = '\0';
    SetMissing("");
}

void ResetFileService() {
    g_pending = 0;
    g_detail[0] = '\0';
    SetMissing("");
}

}  // namespace tutor
