/*
 * Reads a folder of binary course files and writes them as course source text, the reverse of
 * BuildCourse. DumpCourse reads the menu table first, because its item counts say how many
 * chapters to take from each question bank. Each stored text is untangled into typed order and
 * written as a quoted string, or as a small table when its layout options are not the usual ones.
 * The pictures become PNG files beside the source, and are left out when the source has no file
 * name.
 */
#include "course_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "file_output.h"
#include "gradebook/grade_tables.h"
#include "menu_table_file.h"
#include "picture_convert.h"
#include "screen/picture.h"
#include "screen_text_layout.h"
#include "system/name_in_any_case.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", u);
            out += escape;
        } else
            out += c;
    }
    return out + "\"";
}

template <int N>
std::string Bytes(const tutor::ScreenText<N>& text) {
    return std::string(text.view());
}

// One line as the source writes it: a plain string, or a table that keeps it as stored.
std::string SourceLine(const std::string& stored, int width) {
    const TypedText typed = Untangle(stored, width);
    // Both options on is what a plain string means in the source. Otherwise only the ones that are
    // off are written, as in { text = "x = 2", align = false }.
    if (typed.options.bidi && typed.options.align) return Quoted(typed.utf8);
    std::string out = "{ text = " + Quoted(typed.utf8);
    if (!typed.options.bidi) out += ", bidi = false";
    if (!typed.options.align) out += ", align = false";
    return out + " }";
}

// A menu's last item, the leave item, as its item count says; none when the count is out of range.
std::string LeaveItem(const tutor::MenuRecord& menu) {
    const int n = menu.ItemCount();
    // The count comes from the file and may be anything, so it is checked before it is used as an
    // index.
    return n >= 1 && n <= tutor::kMenuItems ? Bytes(menu.Item(n)) : "";
}

// Lines that follow each other in the record, from `lines` on.
void LinesArray(std::ostringstream& out, const char* key, const tutor::ChapterLine* lines, int count) {
    int last = count;
    while (last > 0 && lines[last - 1].empty()) --last;
    out << key << " = [";
    if (last == 0) {
        out << "]\n";
        return;
    }
    out << "\n";
    for (int j = 0; j < last; ++j) out << "  " << SourceLine(Bytes(lines[j]), kQuestionWidth) << ",\n";
    out << "]\n";
}

// The course's pictures as PNG files in the folder beside the source, and the [pictures] table
// that names them; a picture the course lacks is left to the bundled one.
bool DumpPictures(const std::string& dir, const std::string& source_file, std::ostringstream& out,
                  std::string& problem) {
    if (source_file.empty()) {
        out << "# The pictures are not written with a source on standard output: the bundled ones stand in.\n";
        return true;
    }
    const std::string folder = Beside(FolderOf(source_file), kDumpedPicturesFolder);
    // Gathered apart so that the notes stand together above the entries.
    std::ostringstream table, notes;
    for (std::string_view name_view : tutor::kCoursePictureNames) {
        const std::string name(name_view);
        const std::string pic = name + std::string(tutor::kPictureExtension);
        std::string bytes, two;
        const std::string path = tutor::PathInAnyCase(dir, pic, two);
        // `two` is filled when two files match the name in different case; it then serves as the
        // reason, and neither is read.
        if (const std::string why = two.empty() ? tutor::ReadDiskFile(path, bytes) : two; !why.empty()) {
            notes << "# " << pic << " cannot be read (" << why << "): the bundled picture stands in.\n";
            continue;
        }
        // The PNG shows what the tutor draws: whole records, the first 20.
        const std::size_t most = tutor::kPictureMaxRecords * tutor::kPictureRecordSize;
        // The division comes first to round down to whole records: three records and ten bytes
        // more give three records.
        const std::size_t drawn = std::min(bytes.size(), most) / tutor::kPictureRecordSize * tutor::kPictureRecordSize;
        // The path written into the source is relative to the source file, as BuildPicture
        // resolves it, while the PNG itself is written through `folder`.
        const std::string png = std::string(kDumpedPicturesFolder) + "/" + name + ".png";
        // Made only once a picture has been read, so a course without pictures leaves no empty
        // folder.
        if (!MakeFolder(folder, problem)) return false;
        problem = PictureBytesToPng(std::string_view(bytes).substr(0, drawn), folder + "/" + name + ".png");
        if (!problem.empty()) return false;
        // The PNG is turned back into a picture and set against the whole file, so bytes past the
        // part drawn bring a note too.
        tutor::course_files::Bytes again;
        PngFileToPicture(folder + "/" + name + ".png", again);
        if (std::string(again.begin(), again.end()) != bytes)
            notes << "# " << png << " builds to other bytes than the " << bytes.size() << " of " << pic
                  << ", which the tutor draws the same.\n";
        table << name << " = " << Quoted(png) << "\n";
    }
    out << "\n[pictures]\n" << notes.str() << table.str();
    return true;
}

}  // namespace

// `toml` is set only at the very end, so a failure leaves it as it was; PNG files written before
// the failure stay on the disk.
bool DumpCourse(const std::string& dir, std::string& toml, std::string& problem, const std::string& source_file,
                const std::string& origin) {
    MenuTable menus;
    problem = ReadMenuTable(dir, menus);
    if (!problem.empty()) return false;

    std::ostringstream out;
    out << "# The course in " << (origin.empty() ? dir : origin)
        << ", as its files hold it. The menu items carry their numbers.\n";
    // The stored items already hold their numbers. With this off, the build checks those numbers
    // instead of adding a second set.
    out << "numbered = false\n";
    const tutor::MenuRecord& subjects = menus[tutor::kSubjectMenuRecord - 1];
    out << "title = " << SourceLine(Bytes(subjects.Title), kMenuTitleWidth) << "\n";
    out << "leave = " << SourceLine(LeaveItem(subjects), kMenuItemWidth) << "\n";
    // The pictures table has to come after the title and leave keys, since in TOML a key below a
    // table header belongs to that table.
    if (!DumpPictures(dir, source_file, out, problem)) return false;
    // The subjects a course of fewer than five leaves out, after its last, are left out again.
    int last = tutor::kCourseSubjects;
    while (last > 1 && IsAbsentSubject(menus, last)) --last;
    for (int s = 1; s <= last; ++s) {
        // Record s is the chapter menu of subject s, counted from 1 in the files and from 0 here.
        const tutor::MenuRecord& menu = menus[static_cast<std::size_t>(s - 1)];
        out << "\n[[subject]]\n";
        out << "name = " << SourceLine(Bytes(subjects.Item(s)), kMenuItemWidth) << "\n";
        out << "title = " << SourceLine(Bytes(menu.Title), kMenuTitleWidth) << "\n";
        const int m = menu.ItemCount();
        out << "leave = " << SourceLine(LeaveItem(menu), kMenuItemWidth) << "\n";
        // The last item is the leave item, so four items mean three chapters. A count of 0 gives
        // no chapters, and one too large is held to the most a subject can have.
        const int chapters = m - 1 < 0 ? 0 : (m - 1 > tutor::kChapterGrades ? tutor::kChapterGrades : m - 1);

        std::string bank;
        std::string two;
        const std::string bank_name = tutor::PathInAnyCase(dir, tutor::QuestionBankFile(s).text, two);
        // A bank is needed only when the menu names chapters, so an empty subject may lack its
        // file.
        if (chapters > 0) {
            const std::string why = two.empty() ? tutor::ReadDiskFile(bank_name, bank) : two;
            if (!why.empty()) {
                problem = bank_name + " cannot be read: " + why;
                return false;
            }
        }
        for (int c = 1; c <= chapters; ++c) {
            out << "\n[[subject.chapter]]\n";
            out << "name = " << SourceLine(Bytes(menu.Item(c)), kMenuItemWidth) << "\n";
            // Chapter c needs c whole records in the bank, which keeps the copy below inside the
            // bytes read. Bytes after the last chapter are ignored.
            if (bank.size() < static_cast<std::size_t>(c) * sizeof(tutor::ChapterRecord)) {
                problem = bank_name + " holds " + std::to_string(bank.size()) + " bytes; chapter " + std::to_string(c) +
                          " needs " + std::to_string(c * static_cast<int>(sizeof(tutor::ChapterRecord)));
                return false;
            }
            tutor::ChapterRecord record;
            std::memcpy(static_cast<void*>(&record), bank.data() + static_cast<std::size_t>(c - 1) * sizeof record,
                        sizeof record);
            // The record is a raw copy of the file's bytes, so this comes before any of its texts
            // is read.
            for (auto& line : record.lines) line.normalise_length();
            for (int q = 1; q <= tutor::kQuestionsPerChapter; ++q) {
                out << "\n[[subject.chapter.question]]\n";
                LinesArray(out, "text", &record.QuestionLine(q, 1), tutor::kQuestionTextLines);
                LinesArray(out, "solution", &record.SolutionLine(q, 1), tutor::kSolutionLines);
                // Converted without Untangle, because the build stores an answer as typed, with no
                // layout to undo.
                out << "answer = " << Quoted(ScreenBytesToUtf8(Bytes(record.AnswerLine(q)))) << "\n";
                out << "hint = " << SourceLine(Bytes(record.HintLine(q)), kHintWidth) << "\n";
            }
        }
    }
    toml = out.str();
    return true;
}

}  // namespace coursetool
