// Files of fixed-size records in the current directory, with the program-wide pending
// input/output error.
//
// A failing operation sets the pending code to its own, overwriting an earlier one; a successful
// one leaves it alone; and every operation is carried out whatever code is pending. Every file is
// opened for reading and writing, also when it is only read, so a file marked read-only (none of
// its write permission bits set) can be neither opened nor created: code 5, whoever runs us.
// Nothing waits: a named pipe or a socket in place of a file is refused as a folder is (code 5),
// and a device is used as it is, but a read or a write it would keep waiting fails at once
// (100, 101). A name is found in any case, as system/name_in_any_case.h finds it: the handle then
// carries the name the folder holds; two that match it refuse the open or the create (code 5).
#pragma once

#include <cstdint>
#include <string_view>

namespace tutor {

inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoReadError = 100;
inline constexpr int kIoWriteError = 101;
inline constexpr int kIoFileNotOpen = 103;

struct RecordFile {
    char name[64] = {};
    int record_size = 1;
    int handle = -1;
    // Created, emptied or written to since it was opened: the platform hears of it at the close.
    bool changed = false;
    // Why the last open of this file failed, so that the operations after it can say so.
    char open_failure[192] = {};
    // A file of the course (bound with AssignCourseFile): one found missing means the program
    // looks for the course in the wrong folder.
    bool course_file = false;
    // The last open of this course file, which was to be there, found nothing of its name.
    bool open_found_nothing = false;
    // An operation on this file failed since it was bound (whatever the pending code says now).
    bool failed = false;
};

// Binds the handle to a file name (no directory) and a record size. The file is not opened.
void AssignFile(RecordFile& file, std::string_view name, int record_size);
// The same for a file of the course, which the program only reads: should an open find nothing of
// its name, the pending error says so (PendingMissingCourseFile).
void AssignCourseFile(RecordFile& file, std::string_view name, int record_size);

// Opens the existing file for reading and writing, at its first record.
void ResetFile(RecordFile& file);
// Creates the file for reading and writing, or empties it when it exists.
void RewriteFile(RecordFile& file);

// Positions at a record counted from 0.
void SeekRecord(RecordFile& file, long record);
// Reads `count` records into the buffer; when the file ends inside them, the bytes it holds are
// placed and the code 100 is set. Returns the number of bytes placed.
long ReadRecords(RecordFile& file, void* buffer, int count);
// Writes `count` records in one write. A write cut short sets 101.
void WriteRecords(RecordFile& file, const void* buffer, int count);
// The size of the file in whole records.
long FileSizeInRecords(RecordFile& file);
// Brings what was written to the disk itself before the file is closed.
void FlushToDisk(RecordFile& file);
// The system's call that FlushToDisk makes on the open handle: fsync, whose result and errno it
// takes as fsync's. A test puts its own in its place to see each flush or to act at that moment;
// nullptr puts fsync back.
using DiskFlushCall = int (*)(int handle);
void SetDiskFlushCall(DiskFlushCall call);
// Closes the file; when it was changed, tells the platform (Platform::FileChanged).
void CloseFile(RecordFile& file);

// Creates the file holding `count` records, all or nothing: a missing name is taken only by the
// whole of them, flushed to the disk, and never from a file that appeared meanwhile, which is
// left alone (nothing is pending then). They are written under NAME.<process number>.new, which
// is gone again at the return; only a kill can leave it. The file is left open at its end, like
// RewriteFile followed by WriteRecords, and each failure is theirs: a create refused (the
// operations after it find the file not open), or a write cut short (101, and no file takes the
// name). A name that stands for anything already — a folder, a read-only file — is created over
// by RewriteFile.
void CreateWholeFile(RecordFile& file, const void* buffer, int count);

// Opens the named course file, positions at `record` (from 0), reads that one record into the
// buffer and closes the file. No step tests for an error: a failure is left pending.
void ReadRecordAt(std::string_view name, int record_size, long record, void* buffer);

// The pending code, collected: returns it and clears it.
int IoResult();
// The pending code, only looked at.
int PendingIoError();
// What failed, in plain language: the file, the operation and the reason.
const char* PendingIoErrorDetail();
// The course file the pending error found missing: one that was to be opened as it stood and was
// not there (also when an operation after that open failed for it); empty for any other error,
// and for every error of a file that is not the course's (the grades file).
const char* PendingMissingCourseFile();
void SetPendingIoError(int code, std::string_view detail);
// What a code means, in a few words ("file not open").
const char* IoErrorName(int code);

// No error pending; for a fresh run.
void ResetFileService();

}  // namespace tutor
