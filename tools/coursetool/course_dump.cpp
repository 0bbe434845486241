#include "course_dump.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "screen_text_layout.h"

namespace coursetool {
namespace {

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", u);
            out += escape;
        } else out += c;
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
    if (typed.options.bidi && typed.options.align) return Quoted(typed.utf8);
    std::string out = "{ text = " + Quoted(typed.utf8);
    if (!typed.options.bidi) out += ", bidi = false";
    if (!typed.options.align) out += ", align = false";
    return out + " }";
}

bool ReadAll(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

void LinesArray(std::ostringstream& out, const char* key, const tutor::ChapterRecord& record, int first, int count) {
    int last = count;
    while (last > 0 && record.Line(first + last - 1).empty()) --last;
    out << key << " = [";
    if (last == 0) {
        out << "]\n";
        return;
    }
    out << "\n";
    for (int j = 0; j < last; ++j) out << "  " << SourceLine(Bytes(record.Line(first + j)), kQuestionWidth) << ",\n";
    out << "]\n";
}

}  // namespace

bool DumpCourse(const std::string& dir, std::string& toml, std::string& problem) {
    std::string table;
    if (!ReadAll(dir + "/f_tab.dat", table)) {
        problem = dir + "/f_tab.dat cannot be read";
        return false;
    }
    if (table.size() < 6 * sizeof(tutor::MenuRecord)) {
        problem = dir + "/f_tab.dat holds " + std::to_string(table.size()) + " bytes; six menus take 1650";
        return false;
    }
    std::vector<tutor::MenuRecord> menus(6);
    for (std::size_t i = 0; i < 6; ++i) {
        std::memcpy(static_cast<void*>(&menus[i]), table.data() + i * sizeof(tutor::MenuRecord), sizeof(tutor::MenuRecord));
        menus[i].Title.normalise_length();
        for (auto& item : menus[i].Items) item.normalise_length();
    }

    std::ostringstream out;
    out << "# The course in " << dir << ", as its files hold it. The menu items carry their numbers.\n";
    out << "numbered = false\n";
    const tutor::MenuRecord& subjects = menus[5];
    const int subject_items = subjects.ItemCount();
    out << "title = " << SourceLine(Bytes(subjects.Title), kMenuTitleWidth) << "\n";
    out << "leave = " << SourceLine(subject_items >= 1 && subject_items <= 6 ? Bytes(subjects.Item(subject_items)) : "",
                                    kMenuItemWidth)
        << "\n";
    for (int s = 1; s <= 5; ++s) {
        const tutor::MenuRecord& menu = menus[static_cast<std::size_t>(s - 1)];
        out << "\n[[subject]]\n";
        out << "name = " << SourceLine(Bytes(subjects.Item(s)), kMenuItemWidth) << "\n";
        out << "title = " << SourceLine(Bytes(menu.Title), kMenuTitleWidth) << "\n";
        const int m = menu.ItemCount();
        out << "leave = " << SourceLine(m >= 1 && m <= 6 ? Bytes(menu.Item(m)) : "", kMenuItemWidth) << "\n";
        const int chapters = m - 1 < 0 ? 0 : (m - 1 > 4 ? 4 : m - 1);

        std::string bank;
        const std::string bank_name = dir + "/ftx" + std::to_string(s) + ".que";
        if (chapters > 0 && !ReadAll(bank_name, bank)) {
            problem = bank_name + " cannot be read";
            return false;
        }
        for (int c = 1; c <= chapters; ++c) {
            out << "\n[[subject.chapter]]\n";
            out << "name = " << SourceLine(Bytes(menu.Item(c)), kMenuItemWidth) << "\n";
            if (bank.size() < static_cast<std::size_t>(c) * sizeof(tutor::ChapterRecord)) {
                problem = bank_name + " holds " + std::to_string(bank.size()) + " bytes; chapter " + std::to_string(c) +
                          " needs " + std::to_string(c * static_cast<int>(sizeof(tutor::ChapterRecord)));
                return false;
            }
            tutor::ChapterRecord record;
            std::memcpy(static_cast<void*>(&record), bank.data() + static_cast<std::size_t>(c - 1) * sizeof record,
                        sizeof record);
            for (auto& line : record.Lines) line.normalise_length();
            for (int q = 1; q <= 5; ++q) {
                out << "\n[[subject.chapter.question]]\n";
                LinesArray(out, "text", record, 5 * (q - 1) + 1, 5);
                LinesArray(out, "solution", record, 25 + 5 * (q - 1) + 1, 4);
                out << "answer = " << Quoted(ScreenBytesToUtf8(Bytes(record.AnswerLine(q)))) << "\n";
                out << "hint = " << SourceLine(Bytes(record.HintLine(q)), kHintWidth) << "\n";
            }
        }
    }
    toml = out.str();
    return true;
}

}  // namespace coursetool
