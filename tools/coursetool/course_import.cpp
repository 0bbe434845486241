#include "course_import.h"

#include <dirent.h>
#include <sys/stat.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "course_dump.h"
#include "file_output.h"
#include "gradebook/grade_tables.h"
#include "screen/picture.h"
#include "system/file_kind.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"
#include "zip_reader.h"

namespace coursetool {
namespace {

namespace fs = std::filesystem;

std::string Number(std::size_t n) { return std::to_string(n); }

std::string Plural(std::size_t n, const char* one, const char* many) { return Number(n) + " " + (n == 1 ? one : many); }

// A file as it was found: its name where it lies, and its bytes, or why it was not read.
struct Found {
    std::string name;
    std::string path;  // on the disk, to be read when it is a course file; "" in an archive
    std::string bytes;
    std::string unread;   // "" when read
    bool nested = false;  // in a folder inside the archive, or a folder itself
};

// The names at the folder's top; none is read yet.
std::string ReadFolder(const std::string& folder, std::vector<Found>& found) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return "cannot read the folder " + folder + ": " + std::strerror(errno);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Found file;
        file.name = name;
        struct stat st;
        const std::string path = folder + "/" + name;
        file.nested = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        file.path = path;
        found.push_back(std::move(file));
    }
    return "";
}

std::string ReadArchive(const std::string& path, const std::string& bytes, std::vector<Found>& found) {
    std::vector<ZipEntry> entries;
    if (const std::string why = ReadZip(bytes, entries); !why.empty()) return path + " cannot be read: " + why;
    for (ZipEntry& entry : entries) {
        Found file;
        file.name = entry.name;
        file.nested = entry.name.find('/') != std::string::npos || entry.name.find('\\') != std::string::npos;
        file.bytes = std::move(entry.bytes);
        found.push_back(std::move(file));
    }
    return "";
}

// The name a course file is found by among the files, or why none is taken.
struct Match {
    const Found* file = nullptr;
    std::string twice;  // two that match, named
};

Match FindCourseFile(std::vector<Found>& found, const std::string& name) {
    std::vector<std::string> names;
    for (const Found& file : found)
        if (!file.nested) names.push_back(file.name);
    const tutor::FoundName which = tutor::FindNameAmong(names, name);
    Match match;
    if (which.kind == tutor::FoundName::kTwo) match.twice = tutor::TwoMatchesReason(name, which);
    if (which.kind == tutor::FoundName::kExact || which.kind == tutor::FoundName::kOtherCase)
        for (Found& file : found)
            if (!file.nested && file.name == which.name) {
                // Only the course's files are read from a folder: nothing else there is opened.
                if (!file.path.empty()) file.unread = tutor::ReadDiskFile(file.path, file.bytes);
                match.file = &file;
            }
    return match;
}

// The course file's bytes made a whole number of records, `wanted` of them when it is more than 0,
// and at most `most`; each change told, with the records it touches.
class Mender {
public:
    Mender(ImportReport& report, const std::string& file, std::size_t record_size)
        : report_(report), file_(file), record_size_(record_size) {}

    // Fills a record the file ends inside with zero bytes (empty texts), and every record it
    // lacks of `wanted`.
    void FillTo(std::string& bytes, std::size_t wanted, const std::string& what) {
        if (bytes.size() >= wanted * record_size_) return;
        const std::size_t whole = bytes.size() / record_size_;
        if (bytes.size() % record_size_ != 0) {
            const std::size_t missing = record_size_ - bytes.size() % record_size_;
            Mended(" record " + Number(whole + 1) + Of(whole + 1, whole + 1, what) + ": " +
                   Plural(missing, "byte", "bytes") + " short; filled with zero bytes");
        }
        const std::size_t first_lacking = whole + (bytes.size() % record_size_ != 0 ? 2 : 1);
        if (first_lacking <= wanted)
            Unread(" " + Records(first_lacking, wanted) + Of(first_lacking, wanted, what) + ": the file ends before " +
                   (first_lacking == wanted ? "it" : "them") + "; the source holds " +
                   (first_lacking == wanted ? "it" : "them") + " empty");
        bytes.resize(wanted * record_size_, '\0');
    }

    // Leaves out what follows the first `most` records, and bytes past the last whole record.
    void CutTo(std::string& bytes, std::size_t most, const std::string& why) {
        const std::size_t whole = bytes.size() / record_size_;
        if (bytes.size() % record_size_ != 0) {
            const std::size_t extra = bytes.size() % record_size_;
            Mended(": " + Plural(extra, "byte", "bytes") + " after record " + Number(whole) +
                   " left out: they make no whole record, and the tutor reads none of them");
            bytes.resize(whole * record_size_);
        }
        if (whole > most) {
            Mended(" " + Records(most + 1, whole) + " left out: " + why);
            bytes.resize(most * record_size_);
        }
    }

private:
    static std::string Records(std::size_t first, std::size_t last) {
        return first == last ? "record " + Number(first) : "records " + Number(first) + "-" + Number(last);
    }
    static std::string Of(std::size_t first, std::size_t last, const std::string& what) {
        if (what.empty()) return "";
        return " (" + what + (first == last ? " " + Number(first) : "s " + Number(first) + "-" + Number(last)) + ")";
    }
    void Mended(const std::string& line) {
        report_.lines.push_back("mended " + file_ + line);
        ++report_.mended;
    }
    void Unread(const std::string& line) {
        report_.lines.push_back("could not read " + file_ + line);
        ++report_.mended;
    }

    ImportReport& report_;
    std::string file_;
    std::size_t record_size_;
};

// How many chapters the menus give subject s, as the tutor and the dump read them.
std::size_t ChapterCount(const std::string& menu_table, int s) {
    tutor::MenuRecord menu;
    std::memcpy(static_cast<void*>(&menu), menu_table.data() + static_cast<std::size_t>(s - 1) * sizeof menu,
                sizeof menu);
    tutor::NormaliseMenu(menu);
    const int m = menu.ItemCount();
    return static_cast<std::size_t>(std::clamp(m - 1, 0, tutor::kChapterGrades));
}

// A folder of our own for the mended files, removed with the object.
class MendedFolder {
public:
    ~MendedFolder() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool Make(std::string& problem) {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::string pattern = (ec ? fs::path("/tmp") : base).string() + "/coursetool-import-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem = std::string("cannot make a temporary folder: ") + std::strerror(errno);
            return false;
        }
        dir_ = pattern;
        return true;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

bool IsDosNameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return true;  // the letters of the disk's code page
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// The source built as `coursetool build` builds it, each file that was read set against what it
// held once mended: a file that comes back in other bytes is told, with its first record that
// differs (bytes behind a text's length that the tutor never shows, a picture's runs laid out
// otherwise).
void CompareBuild(const std::string& source_file, const std::vector<std::string>& names,
                  const std::vector<const Found*>& files, const std::vector<std::string>& mended,
                  ImportReport& report) {
    Course course;
    Diagnostics diagnostics;
    CourseFiles built;
    if (ReadCourse(source_file, course, diagnostics)) built = BuildCourse(course, diagnostics);
    if (diagnostics.Errors() > 0) {
        report.lines.push_back("the source has " + Plural(static_cast<std::size_t>(diagnostics.Errors()), "error", "errors") +
                               " where records could not be read: coursetool check " + source_file + " names them");
        ++report.mended;
        return;
    }
    const std::vector<NamedFile> rebuilt = NamedFiles(built);
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (files[k] == nullptr || !files[k]->unread.empty()) continue;
        const std::string again(rebuilt[k].bytes->begin(), rebuilt[k].bytes->end());
        if (again == mended[k]) continue;
        const bool picture = k > static_cast<std::size_t>(tutor::kCourseSubjects);
        const std::size_t record_size = k == 0 ? tutor::kMenuRecordSize
                                        : picture ? tutor::kPictureRecordSize
                                                  : tutor::kChapterRecordSize;
        std::size_t at = 0;
        while (at < again.size() && at < mended[k].size() && again[at] == mended[k][at]) ++at;
        report.lines.push_back("rebuilt " + files[k]->name + " differs from record " + Number(at / record_size + 1) +
                               (picture ? ": its runs are laid out otherwise, and the tutor draws the same"
                                        : ": the same texts, other bytes behind their lengths, which the tutor "
                                          "never shows"));
        ++report.mended;
    }
}

// What else lies there is left alone, and said to be, with why it is no file of the course.
void ReportLeftAlone(const std::vector<Found>& found, const std::vector<const Found*>& files,
                     const std::vector<std::string>& names, const std::string& from, ImportReport& report) {
    for (const Found& file : found) {
        if (std::find(files.begin(), files.end(), &file) != files.end()) continue;
        const bool course_name = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return tutor::SameNameInAnyCase(fs::path(file.name).filename().string(), name);
        });
        std::string why;
        if (file.nested && course_name)
            why = "it is in a folder inside " + from + "; only the files at its top are read";
        else if (file.nested)
            why = "it is a folder";
        else if (tutor::SameNameInAnyCase(file.name, tutor::kGradesFile))
            why = "it is a pupil's grade book, no part of the course's source";
        else if (course_name)
            why = "another file's name matches the same course file's in any case";
        else if (!IsDosName(file.name))
            why = "it is no file of the course, nor a name a DOS disk holds";
        else
            why = "it is no file of the course";
        report.lines.push_back("left alone " + file.name + ": " + why);
    }
}

// The course's files, each made whole records of the number the tutor reads: the menus first,
// since they say how many chapter records each bank must hold. False with the problem when the
// menus, or a bank that the menus name chapters of, are missing.
bool MendCourse(const std::vector<const Found*>& files, const std::vector<std::string>& names,
                const std::string& from, std::vector<std::string>& mended, ImportReport& report,
                std::string& problem) {
    const Found* menus_found = files[0];
    if (menus_found == nullptr || !menus_found->unread.empty()) {
        problem = "there is no " + names[0] + (menus_found == nullptr ? " in " + from : " that can be read") +
                  ": without the menus there is no course; nothing is written";
        return false;
    }
    mended.assign(names.size(), "");
    mended[0] = menus_found->bytes;
    {
        Mender mender(report, menus_found->name, tutor::kMenuRecordSize);
        mender.FillTo(mended[0], tutor::kMenuRecords, "menu");
        mender.CutTo(mended[0], tutor::kMenuRecords, "the menu table holds six menus");
    }
    for (int s = 1; s <= tutor::kCourseSubjects; ++s) {
        const std::size_t k = static_cast<std::size_t>(s);
        const std::size_t chapters = ChapterCount(mended[0], s);
        if (files[k] == nullptr || !files[k]->unread.empty()) {
            if (chapters == 0) continue;
            problem = "there is no " + names[k] + (files[k] == nullptr ? " in " + from : " that can be read") +
                      ", and the menu of subject " + Number(k) + " names " + Plural(chapters, "chapter", "chapters") +
                      "; nothing is written";
            return false;
        }
        mended[k] = files[k]->bytes;
        Mender mender(report, files[k]->name, tutor::kChapterRecordSize);
        mender.FillTo(mended[k], chapters, "chapter");
        mender.CutTo(mended[k], chapters,
                     "the menu of subject " + Number(k) + " names " + Plural(chapters, "chapter", "chapters"));
    }
    for (std::size_t k = 1 + tutor::kCourseSubjects; k < names.size(); ++k) {
        if (files[k] == nullptr) {
            report.lines.push_back("could not read " + names[k] + ": there is none; the bundled picture stands in");
            ++report.mended;
            continue;
        }
        if (!files[k]->unread.empty()) {
            ++report.mended;
            continue;
        }
        mended[k] = files[k]->bytes;
        Mender(report, files[k]->name, tutor::kPictureRecordSize)
            .CutTo(mended[k], tutor::kPictureMaxRecords, "the tutor draws the first 20 records of a picture");
    }
    return true;
}

}  // namespace

bool IsDosName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string::npos && extension.empty()) return false;
    return std::all_of(base.begin(), base.end(), IsDosNameCharacter) &&
           std::all_of(extension.begin(), extension.end(), IsDosNameCharacter);
}

bool ImportCourse(const std::string& from, const std::string& source_file, ImportReport& report, std::string& problem) {
    std::vector<Found> found;
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) {
        problem = "cannot read " + from + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        problem = ReadFolder(from, found);
    } else {
        std::string bytes;
        if (const std::string why = tutor::ReadDiskFile(from, bytes); !why.empty())
            problem = "cannot read " + from + ": " + why;
        else if (!LooksLikeZip(bytes))
            problem = from + " is neither a folder nor a zip archive";
        else
            problem = ReadArchive(from, bytes, found);
    }
    if (!problem.empty()) return false;

    // The ten files by the names the tutor gives them, each found in any case.
    CourseFiles empty;
    std::vector<std::string> names;
    for (const NamedFile& file : NamedFiles(empty)) names.push_back(file.name);
    std::vector<const Found*> files(names.size(), nullptr);
    std::vector<std::string> twice;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const Match match = FindCourseFile(found, names[k]);
        if (!match.twice.empty()) twice.push_back(match.twice);
        files[k] = match.file;
        if (match.file == nullptr) continue;
        if (!match.file->unread.empty())
            report.lines.push_back("could not read " + match.file->name + ": " + match.file->unread);
        else
            report.lines.push_back("found " + match.file->name +
                                   (match.file->name == names[k] ? "" : " for " + names[k]) + ", " +
                                   Plural(match.file->bytes.size(), "byte", "bytes"));
    }
    ReportLeftAlone(found, files, names, from, report);
    if (!twice.empty()) {
        problem = twice[0];
        for (std::size_t k = 1; k < twice.size(); ++k) problem += "; " + twice[k];
        problem += "; nothing is written";
        return false;
    }

    std::vector<std::string> mended;
    if (!MendCourse(files, names, from, mended, report, problem)) return false;

    // The mended files dumped as the dump writes a folder of them.
    MendedFolder folder;
    if (!folder.Make(problem)) return false;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (files[k] == nullptr || !files[k]->unread.empty()) continue;
        const tutor::course_files::Bytes bytes(mended[k].begin(), mended[k].end());
        if (!WriteOutputFile(folder.dir() + "/" + names[k], bytes, problem)) return false;
    }
    std::string toml;
    if (!DumpCourse(folder.dir(), toml, problem, source_file, from)) return false;
    if (!WriteOutputFile(source_file, tutor::course_files::Bytes(toml.begin(), toml.end()), problem)) return false;
    report.lines.push_back("wrote " + source_file + ", its pictures in " +
                           Beside(FolderOf(source_file), kDumpedPicturesFolder));
    CompareBuild(source_file, names, files, mended, report);
    return true;
}

}  // namespace coursetool
