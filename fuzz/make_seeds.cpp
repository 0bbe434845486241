// Writes the seed corpora of the fuzz targets, one folder each, from the sample course (its
// source, its built files, its pictures and its tour) and from a few inputs made here that sit
// at the edges the files allow: short and long files, counts and lengths past their room.
//
//   make_fuzz_seeds TOP OUT     TOP the top of the repository, OUT the folder of the corpora
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "course_source.h"
#include "fixture_course.h"
#include "gradebook/grade_tables.h"
#include "picture_convert.h"
#include "screen/picture.h"
#include "system/whole_file.h"
#include "zip_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The parts of the files, as the tutor reads them.
constexpr std::size_t kMenuRecord = tutor::kMenuRecordSize;
constexpr std::size_t kMenuLineBytes = sizeof(tutor::MenuLine);
constexpr std::size_t kChapterRecord = tutor::kChapterRecordSize;
constexpr std::size_t kChapterLineBytes = sizeof(tutor::ChapterLine);
constexpr int kChapterLineRoom = tutor::ChapterLine::capacity;

// Root folder of the corpora. main sets it before the first call of Seed, which builds each path
// from it.
std::string g_out;
// Seeds written so far for each target. Seed takes its file numbers from here and main its closing
// totals, so a seed written by another way would be missing from both.
std::map<std::string, int> g_count;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Joins the parts in order. In the calls, a braced part such as {13} is a vector holding the one
// byte 13, while Bytes(300, 0xFF) in parentheses is 300 bytes of 0xFF; swapping the two forms
// changes the seed.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A file that cannot be read ends the program with status 1, so callers need no check of their
// own.
Bytes ReadAll(const std::string& path) {
    std::string bytes;
    if (!tutor::ReadWholeFile(path, bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return Bytes(bytes.begin(), bytes.end());
}

// Writes one input as the target's next numbered file. The results of mkdir are ignored because
// the folders may exist already; one that could not be made shows up as a failed open below. A
// rerun overwrites seeds of the same number but does not remove higher numbers left from before.
void Seed(const std::string& target, const Bytes& bytes) {
    const std::string dir = g_out + "/" + target;
    ::mkdir(g_out.c_str(), 0777);
    ::mkdir(dir.c_str(), 0777);
    char name[32];
    // A target not seen before enters the map at 0 and is raised before use, so its first file is
    // seed-0001.
    std::snprintf(name, sizeof name, "/seed-%04d", ++g_count[target]);
    std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s%s\n", dir.c_str(), name);
        std::exit(1);
    }
}

// Low byte first, negatives in two's complement: -1 gives FF FF and -32768 gives 00 80.
Bytes Word16(int v) { return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)}; }

Bytes Word32(std::int32_t v) {
    // Made unsigned first so that the shifts move plain bits: -60 becomes the bytes C4 FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

// The stored text of record line k (1-based) of a chapter record.
Bytes LineOf(const Bytes& record, int k) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * kChapterLineBytes;
    // A stored length beyond the room is cut to the room, which keeps the copy inside this line's
    // slot.
    const int length = record[at] > kChapterLineRoom ? kChapterLineRoom : record[at];
    return Bytes(record.begin() + static_cast<long>(at) + 1, record.begin() + static_cast<long>(at) + 1 + length);
}

// Each input is one key character followed by the bytes of a menu table. The table is tried whole,
// absent, cut after five records, one byte short and with 300 bytes too many.
void MenuSeeds(const Bytes& table) {
    for (char key : std::string("15069x")) Seed("menu_table", Cat({{static_cast<std::uint8_t>(key)}, table}));
    Seed("menu_table", Bytes{'1'});
    Seed("menu_table", Cat({{'1'}, Bytes(table.begin(), table.begin() + 5 * kMenuRecord)}));
    Seed("menu_table", Cat({{'1'}, Bytes(table.begin(), table.end() - 1)}));
    Seed("menu_table", Cat({{'1'}, table, Bytes(300, 0xFF)}));
    // Item counts at and past the edges, and lengths past the room, in every record.
    for (int count : {0, 1, 6, 7, -1, 32767, -32768}) {
        Bytes t = table;
        for (int r = 0; r < tutor::kMenuRecords; ++r) {
            // The item count is the first word of a record, low byte first, so 7 is stored as 07
            // 00 and -1 as FF FF.
            const Bytes w = Word16(count);
            t[static_cast<std::size_t>(r) * kMenuRecord] = w[0];
            t[static_cast<std::size_t>(r) * kMenuRecord + 1] = w[1];
        }
        Seed("menu_table", Cat({{'4'}, t}));
    }
    // Starts again from the sample table, so the counts are sound here and only the length bytes
    // are out of range. They come after the count word, one at the start of each line slot, with
    // the title at i = 0.
    Bytes t = table;
    for (int r = 0; r < tutor::kMenuRecords; ++r)
        for (std::size_t i = 0; i < 1 + tutor::kMenuItems; ++i)  // the title and the items
            t[static_cast<std::size_t>(r) * kMenuRecord + tutor::kWordBytes + i * kMenuLineBytes] = 0xFF;
    Seed("menu_table", Cat({{'2'}, t}));
}

// Each input is a mode byte, one chapter record and then the keys typed at it. With four chapters
// in all five banks this makes 42 seeds: one of right answers for each of the 20 chapters, four
// more for each first chapter, and the two at the end.
void QuestionSeeds(const std::array<Bytes, 5>& banks) {
    for (int s = 1; s <= 5; ++s)
        for (int c = 1; c <= 4; ++c) {
            const Bytes& bank = banks[static_cast<std::size_t>(s - 1)];
            const auto chapter = static_cast<std::size_t>(c);
            // A subject may have fewer than four chapters, or an empty bank; copying a record that
            // is not there would read past the bank's end.
            if (bank.size() < chapter * kChapterRecord) continue;
            const Bytes record(bank.begin() + static_cast<long>((chapter - 1) * kChapterRecord),
                               bank.begin() + static_cast<long>(chapter * kChapterRecord));
            const std::uint8_t mode = (s == 3 && c >= 3) ? 1 : 0;
            // Every answer right.
            Bytes right;
            for (int q = 1; q <= 5; ++q) right = Cat({right, LineOf(record, 25 + 5 * q), {13}});
            Seed("question_bank", Cat({{mode}, record, right}));
            if (c != 1) continue;
            // Wrong answers with the correction's key, the hint then the answer, leaving.
            Seed("question_bank", Cat({{mode}, record, FromText("0\r \r \r \r \r ")}));
            Bytes hints;
            for (int q = 1; q <= 5; ++q) hints = Cat({hints, FromText("c\r"), LineOf(record, 25 + 5 * q), {13}});
            Seed("question_bank", Cat({{mode}, record, hints}));
            Seed("question_bank", Cat({{mode}, record, FromText("q\r")}));
            Seed("question_bank", Cat({{mode},
                                       record,
                                       FromText("ab\x08"
                                                "c\x1b\x00\x48"
                                                "12345678901234567890123456789\r "),
                                       {0, 59, 13}}));
        }
    // Every line claims 255 characters while its text is all zero bytes.
    Bytes long_lines(kChapterRecord, 0);
    for (int k = 0; k < tutor::kChapterLines; ++k) long_lines[static_cast<std::size_t>(k) * kChapterLineBytes] = 0xFF;
    Seed("question_bank", Cat({{0}, long_lines, FromText("\r\r\r\r\r\r\r\r\r\r")}));
    Seed("question_bank", Bytes{1});
}

// A table is 30 cells of two bytes, 60 bytes in all. The target reads the first 60 as the previous
// grades and bytes 60-119, when present, as the current ones.
void GradesSeeds() {
    Seed("grades_file", {});
    Seed("grades_file", Bytes(tutor::kGradesFileBytes, 0xFF));
    Bytes grades;
    // Every fifth cell is 80; the remainder by 101 keeps the others within 0-100, as in cell 16,
    // where 112 gives 11.
    for (int k = 0; k < 30; ++k) grades = Cat({grades, Word16(k % 5 == 0 ? 80 : (k * 7) % 101)});
    Seed("grades_file", grades);
    // Seven bytes end in the middle of the fourth cell, 20 after ten whole cells, and 59 one byte
    // before the table is complete.
    Seed("grades_file", Bytes(grades.begin(), grades.begin() + 7));
    Seed("grades_file", Bytes(grades.begin(), grades.begin() + 20));
    Seed("grades_file", Bytes(grades.begin(), grades.begin() + 59));
    Seed("grades_file", Cat({grades, FromText("TAIL")}));
    Bytes present;
    // The remainder by 102, less 1, covers -1 to 100, so an empty cell can also turn up outside
    // every fifth place.
    for (int k = 0; k < 30; ++k) present = Cat({present, Word16(k % 5 == 0 ? -1 : (k * 13) % 102 - 1)});
    Seed("grades_file", Cat({grades, present}));
    Bytes odd;
    for (int v : {101, -1, -5, 0, 100, 32767, -32768, 255, 256, 50}) odd = Cat({odd, Word16(v)});
    // Ten values are 20 bytes; six copies make 120, which fills both the previous and the current
    // table with grades in and out of range.
    Seed("grades_file", Cat({odd, odd, odd, odd, odd, odd}));
}

// Each input is two 32-bit shifts, low byte first, followed by the bytes of a picture file.
void PictureSeeds(const std::string& top) {
    const char* names[] = {"forward1", "wolf", "blank", "end"};
    const int shifts[][2] = {{-60, 0}, {-40, 0}, {0, 0}, {40, 0}, {50, 0}, {30, -10}};
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's. Only the name is needed afterwards, so the descriptor is closed at once.
    char scratch[] = "/tmp/make-fuzz-seeds-XXXXXX";
    const int fd = ::mkstemp(scratch);
    if (fd >= 0) ::close(fd);
    for (const char* name : names) {
        const std::string png = top + "/course/pictures/" + name + ".png";
        // A picture that is missing or does not convert is passed over, so the number of picture
        // seeds can differ between trees without the run failing.
        if (::access(png.c_str(), R_OK) != 0) continue;
        if (!coursetool::PngToPicture(png, scratch).empty()) continue;
        const Bytes picture = ReadAll(scratch);
        for (const auto& shift : shifts) Seed("picture", Cat({Word32(shift[0]), Word32(shift[1]), picture}));
    }
    ::unlink(scratch);
    Seed("picture", Cat({Word32(0), Word32(0), tutor::testing::ExamplePicture()}));
    // A record is 128 bytes, so 130 is one whole record and two bytes of a second.
    Seed("picture", Cat({Word32(0), Word32(0), Bytes(130, 0xFF)}));
    // One record more than a picture may have: 21 records, 2688 bytes.
    Seed("picture",
         Cat({Word32(-1000), Word32(1000), Bytes((tutor::kPictureMaxRecords + 1) * tutor::kPictureRecordSize, 0x7F)}));
    // The two ends of the 32-bit range, where adding a shift to a coordinate could overflow. The
    // lowest value is written as a subtraction because 2147483648 does not fit an int.
    Seed("picture", Cat({Word32(2147483647), Word32(-2147483647 - 1), Bytes(256, 0xC0)}));
    Seed("picture", Cat({Word32(0), Word32(0)}));
}

void KeyScriptSeeds(const std::string& top) {
    Seed("key_script", ReadAll(top + "/course/tour.keys"));
    Seed("key_script", FromText("<Enter><Esc><Backspace><Tab><Space><lt><F1><F2><F3><F4><F5><F6><F7><F8><F9><F10>"
                                "<Up><Down><Left><Right><Home><End><PgUp><PgDn><Ins><Del><0><255><013>"));
    Seed("key_script", FromText("   11\r\nx=8<Enter>\r\nשלום ∩ π\n"));
    // 256 is one more than a key code's byte can hold. The byte FF never occurs in UTF-8, and E2
    // 82 is the three-byte form of the euro sign without its last byte; the whole sign comes last.
    for (const char* bad : {"<", "<Foo>", "<256>", "<1000>", "a\n<Enter\n>", "\xff", "\xe2\x82", "€"})
        Seed("key_script", FromText(bad));
}

void LayoutSeeds(const coursetool::Course& course) {
    auto line = [](const coursetool::SourceLine& l, int width) {
        // Bit 0 is bidi and bit 1 is align, so the handmade seeds below that start with 3 have
        // both on. The second byte is the width.
        const std::uint8_t flags = static_cast<std::uint8_t>((l.bidi ? 1 : 0) | (l.align ? 2 : 0));
        Seed("screen_text_layout", Cat({{flags, static_cast<std::uint8_t>(width)}, FromText(l.text)}));
    };
    line(course.title, 37);
    line(course.leave, 35);
    // Counts chapters across all subjects, not within one. Questions are taken from the first six
    // only; later chapters still give their names.
    int n = 0;
    for (const auto& subject : course.subjects) {
        line(subject.name, 35);
        line(subject.title, 37);
        for (const auto& chapter : subject.chapters) {
            line(chapter.name, 35);
            if (++n > 6) continue;
            for (const auto& q : chapter.questions) {
                for (const auto& l : q.text) line(l, 32);
                for (const auto& l : q.solution) line(l, 32);
                line(q.answer, 0);
                line(q.hint, 32);
            }
        }
    }
    Seed("screen_text_layout", Cat({{3, 32}, FromText("שורה עם `נוסחה` ו-``גרש`` וסוגריים (x+1)/2 – π")}));
    Seed("screen_text_layout", Cat({{3, 32}, FromText("טקסט\xff\xfe לא תקין")}));
}

void SourceSeeds(const std::string& top) {
    Seed("course_source", ReadAll(top + "/course/sample-course.toml"));
    // A complete course of one subject, one chapter and one question, with a text line in each
    // form: a plain string, and a table that turns bidi and align off.
    Seed("course_source",
         FromText("title = \"x\"\nleave = \"y\"\n[[subject]]\nname = \"a\"\ntitle = \"b\"\nleave = \"c\"\n"
                  "[[subject.chapter]]\nname = \"d\"\n[[subject.chapter.question]]\n"
                  "text = [\"t\", { text = \"u\", bidi = false, align = false }]\n"
                  "solution = [\"s\"]\nanswer = \"q1\"\nhint = \"h\"\n"));
    // Well-formed TOML with values of the wrong kind and an unknown key; the seed after it is not
    // TOML at all, its string being left open.
    Seed("course_source", FromText("numbered = 3\ntitle = [1]\n[[subject]]\nwhat = 1\n"));
    Seed("course_source", FromText("title = \"unterminated\n"));
}

// The target cuts its input after the menu table and writes the rest as all five banks, so one
// bank is enough here. The table alone gives five empty banks.
void DumpSeeds(const coursetool::CourseFiles& files) {
    Seed("course_dump", Cat({files.menu_table, files.banks[0]}));
    Seed("course_dump", Cat({files.menu_table, files.banks[2]}));
    Seed("course_dump", files.menu_table);
}

// The sample course, read and built as the course tool builds it. False, with its problems
// written on standard error, when it cannot be read or has errors.
// The sample course as a zip, its names in upper case, whole and damaged in the ways an old copy is.
void ImportSeeds(const coursetool::CourseFiles& files) {
    // An entry holds a pointer to its bytes, not the bytes. The copy made for the damaged archive
    // can therefore be pointed elsewhere without touching the first, but the changed buffers must
    // live until StoredZip has returned.
    std::vector<coursetool::NamedFile> entries;
    for (const coursetool::NamedFile& file : coursetool::NamedFiles(files)) {
        std::string name = file.name;
        for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        entries.push_back({name, file.bytes});
    }
    Seed("course_import", coursetool::StoredZip(entries));
    Bytes short_bank = files.banks[1];
    // Three bytes short, so the bank's last chapter is no longer a whole record. The sample must
    // have a second subject for this.
    short_bank.resize(short_bank.size() - 3);
    Bytes long_picture = files.pictures[1];
    // 23 records and 7 bytes, 2951 in all, past the 20 records a picture may have; the added bytes
    // are zero.
    long_picture.resize(23 * tutor::kPictureRecordSize + 7, 0);
    std::vector<coursetool::NamedFile> damaged = entries;
    // These places depend on the order NamedFiles gives: entry 2 has to be the second bank and
    // entry 7 the second picture. A change of that order would damage other files than meant.
    // Dropping the last entry leaves the archive one file short.
    damaged[2].bytes = &short_bank;
    damaged[7].bytes = &long_picture;
    damaged.pop_back();
    Seed("course_import", coursetool::StoredZip(damaged));
}

bool BuildSampleCourse(const std::string& top, coursetool::Course& course, coursetool::CourseFiles& files) {
    coursetool::Diagnostics diagnostics;
    if (!coursetool::ReadCourse(top + "/course/sample-course.toml", course, diagnostics)) {
        diagnostics.Print(stderr);
        return false;
    }
    files = coursetool::BuildCourse(course, diagnostics);
    // Reading and building report to the same diagnostics, so files is fit for use only when no
    // error came from either. Lesser problems do not stop the run and are not printed.
    if (diagnostics.Errors() == 0) return true;
    diagnostics.Print(stderr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_fuzz_seeds TOP OUT\n", stderr);
        return 64;
    }
    g_out = argv[2];
    const std::string top = argv[1];
    coursetool::Course course;
    coursetool::CourseFiles files;
    // Built before any seed is written, so a sample course with errors leaves the corpora
    // untouched.
    if (!BuildSampleCourse(top, course, files)) return 1;
    MenuSeeds(files.menu_table);
    QuestionSeeds(files.banks);
    GradesSeeds();
    PictureSeeds(top);
    KeyScriptSeeds(top);
    LayoutSeeds(course);
    SourceSeeds(top);
    DumpSeeds(files);
    ImportSeeds(files);
    int total = 0;
    for (const auto& [target, n] : g_count) total += n;
    std::printf("make_fuzz_seeds: %d seeds for %zu targets in %s\n", total, g_count.size(), g_out.c_str());
    return 0;
}
