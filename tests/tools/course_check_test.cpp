// Checking a course: every problem said in a teacher's words, in a source and in built files;
// the stored lines shown as the screen has them; the check's command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "binary_check.h"
#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "course_source.h"
#include "fixture_course.h"
#include "screen/code_page_862.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// What Diagnostics::Print writes.
std::string Printed(const Diagnostics& d) {
    // The stream owns a growing buffer, and text and size are only settled once fclose has flushed
    // it, so the string is made after that call. The buffer then belongs to the caller: it is
    // copied into the string by its size and freed.
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    d.Print(out);
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return printed;
}

// Reads a source of these bytes, which must give one error, at this line and column; the error.
Problem OneError(const std::string& bytes, int line, int column, const TempDir& dir) {
    // The name course.toml is used again on each call, so a later source overwrites the earlier
    // one and a test can run its whole table in one TempDir.
    tutor::testing::WriteText(dir.file("course.toml"), bytes);
    Course course;
    Diagnostics d;
    EXPECT_FALSE(ReadCourse(dir.file("course.toml"), course, d));
    // These are EXPECT checks because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns a Problem. The empty list is therefore caught by hand
    // before front() is called; the caller then gets a blank Problem and its own search of the
    // message fails as well.
    EXPECT_EQ(d.problems.size(), 1u) << Printed(d);
    if (d.problems.empty()) return {};
    const Problem& p = d.problems.front();
    EXPECT_TRUE(p.error);
    EXPECT_EQ(p.place.line, line) << p.message;
    EXPECT_EQ(p.place.column, column) << p.message;
    return p;
}

// Columns start at 1 and count characters, not bytes. In title = "abc the opening quote is column
// 9 and the line ends at column 13, the place expected. In hint = "5 ש"ח" the letter after the
// inner quote is column 13, although ש takes two bytes and a count of bytes would give 14.
TEST(SourceCheck, ASourceThatIsNotTomlIsExplainedInPlainWordsAtTheParsersPlace) {
    // The field says holds a piece of the message, not the whole of it, so the words around that
    // piece can change without touching the table. The line and column must match exactly.
    struct Case {
        std::string source;
        int line, column;
        std::string says;
    } const cases[] = {
        {"title = \"abc\nleave = \"x\"\n", 1, 13, "its closing quote is missing at the end of the line"},
        {"title = 'abc\n", 1, 13, "its closing quote is missing at the end of the line"},
        {"title = \"\"\"abc\n", 1, 16, "closing quote is missing before the end of the file"},
        {"text = [\"a\" \"b\"]\n", 1, 13, "a comma or the closing ] is missing"},
        {"text = [\"a\", \"b\"\nleave = \"x\"\n", 2, 1, "a comma or the closing ] is missing"},
        {"title =\nleave = \"x\"\n", 1, 8, "a key without its value"},
        {"title = abc\n", 1, 9, "no text in quotes"},
        {"title \"a\"\n", 1, 7, "the = between a key and its value is missing"},
        {"title = \"a\"\ntitle = \"b\"\n", 2, 9, "the key \"title\" is given twice"},
        {"[pictures]\n[pictures]\n", 2, 1, "the table \"pictures\" is given twice"},
        {"[[subject]\n", 1, 11, "the closing ] of this table's name is missing"},
        {"title = { text = \"a\"\n", 1, 21, "the closing } of this line's { ... } is missing"},
        {"title = { text = \"a\" bidi = false }\n", 1, 22, "a comma or the closing } is missing"},
        {"title = \"a\\q\"\n", 1, 12, "a backslash here starts no escape"},
        {"title = \"a\" x\n", 1, 13, "something follows the value on its line"},
        // A quote meant inside the text (the abbreviation ש"ח) ends it.
        {"hint = \"5 ש\"ח\"\n", 1, 13, "a \" inside a text ends it here: write it as \\\" or as the gershayim"},
        {"text = [\"ש\"ח\"]\n", 1, 12, "or put the whole text between single quotes"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Problem p = OneError(c.source, c.line, c.column, dir);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        EXPECT_EQ(p.message.find("parsing"), std::string::npos) << "the parser's own words: " << p.message;
    }
}

TEST(SourceCheck, ASourceThatIsNotUtf8SaysWhereItsFirstBadByteIsAndHowToSaveIt) {
    // The Latin-1 literal is split after \xE9 because a hex escape takes as many hex digits as
    // follow it: joined to "ance", the a would become part of the escape.
    struct Case {
        std::string source;
        int line, column;
    } const cases[] = {
        {"title = \"ok\"\nleave = \"s\xE9"
         "ance\"\n",
         2, 11},                                                    // Latin-1
        {"# \xD7\x90\xD7\x91\ntitle = \"\xD7\x90\xD7\"\n", 2, 11},  // a letter cut short
        {"title = \"ok\" # \xF0\x9F\x98", 1, 16},                   // cut at the end of the file
        {"\xFF\xFEt\0i\0", 1, 1},                                   // UTF-16
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // OneError also requires that the bad byte be the single problem, so a source that fails
        // the UTF-8 test must not go on to gather a TOML error too.
        const Problem p = OneError(c.source, c.line, c.column, dir);
        EXPECT_NE(p.message.find("not UTF-8"), std::string::npos) << p.message;
        EXPECT_NE(p.message.find("save it as UTF-8: in most editors File > Save As > Encoding UTF-8"),
                  std::string::npos)
            << p.message;
    }
}

TEST(SourceCheck, ASourceThatCannotBeReadIsNamedWithTheSystemsReason) {
    TempDir dir;
    Course course;
    // Each read gets its own Diagnostics, since problems add up in the object and the exact text
    // of one error is compared below.
    Diagnostics missing, folder;
    // The whole printed line is compared. An error about the file itself has no line and column,
    // so the word error follows the name directly, unlike the errors inside a source.
    EXPECT_FALSE(ReadCourse(dir.file("none.toml"), course, missing));
    EXPECT_EQ(
        Printed(missing),
        dir.file("none.toml") +
            ": error: cannot read the course source: No such file or directory. Check the file's name and folder\n");
    EXPECT_FALSE(ReadCourse(dir.path(), course, folder));
    EXPECT_EQ(
        Printed(folder),
        dir.path() + ": error: cannot read the course source: Is a directory. Check the file's name and folder\n");
    // The summary takes the singular for one and the plural for zero.
    EXPECT_EQ(folder.Summary(), "1 error, 0 warnings");
}

// The sample course built in memory, its files as the build writes them.
CourseFiles SampleFiles() {
    // Both the reading and the building must pass without even a warning, so whatever a test finds
    // afterwards comes from its own edit. The result is a fresh copy on each call, which the
    // caller may spoil freely.
    Course course;
    Diagnostics d;
    EXPECT_TRUE(ReadCourse(SAMPLE_COURSE_SOURCE, course, d)) << Printed(d);
    CourseFiles files = BuildCourse(course, d);
    EXPECT_EQ(d.problems.size(), 0u) << Printed(d);
    return files;
}

// A record of the built files changed in place.
void EditMenu(CourseFiles& files, int n, const std::function<void(tutor::MenuRecord&)>& edit) {
    // The menu number n starts at 1, so record 6 begins at five times the record size. The record
    // is copied out of the bytes, edited through its own accessors and copied back, which avoids
    // treating unaligned bytes as an object. There is no range check: n must name a record that
    // the table holds.
    tutor::MenuRecord menu;
    std::uint8_t* at = files.menu_table.data() + (n - 1) * sizeof menu;
    std::memcpy(static_cast<void*>(&menu), at, sizeof menu);
    edit(menu);
    std::memcpy(at, &menu, sizeof menu);
}
// Both numbers start at 1: s picks the bank and c the chapter in it. Chapter 4 of bank 3 lies in
// banks[2] after three records of 1815 bytes, at offset 5445. The bank must still have its full
// length here, as the copy is not checked against its size.
void EditChapter(CourseFiles& files, int s, int c, const std::function<void(tutor::ChapterRecord&)>& edit) {
    tutor::ChapterRecord record;
    std::uint8_t* at = files.banks[static_cast<std::size_t>(s - 1)].data() + (c - 1) * sizeof record;
    std::memcpy(static_cast<void*>(&record), at, sizeof record);
    edit(record);
    std::memcpy(at, &record, sizeof record);
}
// N is deduced from the field, so one helper fills titles, items, hints and answers of different
// capacities. The string holds code page 862 bytes in the order the record stores them, not UTF-8.
template <int N>
void Put(tutor::ScreenText<N>& text, const std::string& cp862) {
    text = tutor::TextFromBytes<N>(cp862);
}

// Each case spoils one thing in a sound course and expects the checker to name its file and place.
// A place such as 1.2.3 text 1 reads as bank, chapter, question and line, matching EditChapter(f,
// 1, 2) with QuestionLine(3, 1). Items of a menu are named by the menu's number and the item's,
// except for record 6, which is called menu.
TEST(BuiltCourseCheck, TheSameRulesFromTheBytesEachProblemAtItsFileAndLine) {
    const std::string pi(1, static_cast<char>(tutor::kPiSign));
    // With error false the case expects a warning. Some faults break two rules at once, so
    // problems gives the full count, while place and wording are compared for the first problem
    // alone. An answer of 30 sevens, for example, is one above the 29 a reply holds and is
    // expected to bring two problems. The short bank is cut to 1815 * 2 + 7 = 3637 bytes, where
    // four chapters take 4 * 1815 = 7260.
    struct Case {
        const char* fault;
        std::function<void(CourseFiles&)> spoil;
        bool error;
        std::string at;  // after the folder
        std::string says;
        std::size_t problems = 1;  // the first is the one
    } const cases[] = {
        {"an item without its number",
         [](CourseFiles& f) { EditMenu(f, 6, [](auto& m) { Put(m.Item(2), std::string(32, ' ') + "abc"); }); }, false,
         "/f_tab.dat menu item 2", "picks with the digit 2: it must begin with 2"},
        {"a Hebrew item numbered wrong",
         [](CourseFiles& f) { EditMenu(f, 1, [](auto& m) { Put(m.Item(1), std::string(29, ' ') + "\x80\x81 .3"); }); },
         false, "/f_tab.dat 1 item 1", "begins with \"3. \""},
        {"an item past the right edge",
         [](CourseFiles& f) { EditMenu(f, 2, [](auto& m) { Put(m.Item(1), "1. " + std::string(35, 'a')); }); }, false,
         "/f_tab.dat 2 item 1", "runs past the right edge of the screen by 3 characters", 2},
        {"a title under the headings",
         [](CourseFiles& f) { EditMenu(f, 6, [](auto& m) { Put(m.Title, std::string(37, 'a')); }); }, false,
         "/f_tab.dat menu title",
         "stands under the headings of the reports (it starts at x = 10, 80 is free): shorten it by 9 characters"},
        {"too many items", [](CourseFiles& f) { EditMenu(f, 3, [](auto& m) { m.SetItemCount(7); }); }, true,
         "/f_tab.dat 3", "has 7 items; it holds one to 4 chapters and the leave item"},
        {"a length byte beyond the record",
         [](CourseFiles& f) { EditChapter(f, 1, 2, [](auto& r) { r.QuestionLine(3, 1).length = 40; }); }, true,
         "/ftx1.que 1.2.3 text 1", "its length byte says 40, above the 32"},
        {"a tab in a hint", [](CourseFiles& f) { EditChapter(f, 2, 1, [](auto& r) { Put(r.HintLine(4), "a\tb"); }); },
         false, "/ftx2.que 2.1.4 hint", "a tab, which the screen draws as a junk glyph"},
        {"the code page's own pi in an answer",
         [](CourseFiles& f) { EditChapter(f, 3, 4, [](auto& r) { Put(r.AnswerLine(5), "2\xE3"); }); }, false,
         "/ftx3.que 3.4.5 answer",
         "\"\u03D6\" (the code page's own pi, not the course's pi sign \u03C0), which "
         "the pupil types only as Alt+227 on the keypad"},
        {"a sign above 127 in an answer",
         [](CourseFiles& f) { EditChapter(f, 1, 1, [](auto& r) { Put(r.AnswerLine(1), "90\xF8"); }); }, false,
         "/ftx1.que 1.1.1 answer", "\"\u00B0\", which the pupil types only as Alt+248"},
        {"a control code in an answer",
         [](CourseFiles& f) { EditChapter(f, 1, 1, [](auto& r) { Put(r.AnswerLine(2), "x\r4"); }); }, true,
         "/ftx1.que 1.1.2 answer",
         "the control code 13, which the pupil cannot type: the answer line takes it as "
         "Enter"},
        {"an answer of blanks",
         [](CourseFiles& f) { EditChapter(f, 5, 4, [](auto& r) { Put(r.AnswerLine(5), "  ( ) "); }); }, true,
         "/ftx5.que 5.4.5 answer", "empty once blanks and parentheses are left out"},
        {"an answer longer than a reply",
         [](CourseFiles& f) { EditChapter(f, 5, 1, [](auto& r) { Put(r.AnswerLine(1), std::string(30, '7')); }); },
         true, "/ftx5.que 5.1.1 answer", "a reply holds at most 29: no reply matches it", 2},
        {"a short bank", [](CourseFiles& f) { f.banks[3].resize(1815 * 2 + 7); }, true, "/ftx4.que",
         "the file holds 3637 bytes; the 4 chapters of its menu take 7260"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The files are built anew for each case, so one case's damage cannot show up in the next.
        CourseFiles files = SampleFiles();
        c.spoil(files);
        Diagnostics d;
        // The files are checked in memory; "course" is just the folder name put before each place,
        // and no such folder has to exist.
        CheckBuiltCourse(files, "course", d);
        // This must be an ASSERT: front() on an empty list would be undefined, and a wrong count
        // makes the first problem meaningless.
        ASSERT_EQ(d.problems.size(), c.problems) << Printed(d);
        const Problem& p = d.problems.front();
        EXPECT_EQ(p.error, c.error) << Printed(d);
        EXPECT_EQ(p.at, "course" + c.at) << Printed(d);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
    }
    // The pi sign, which Alt+P types, is no problem in an answer.
    CourseFiles files = SampleFiles();
    // The same answer line that drew a warning with byte E3 now holds the course's own pi code, so
    // the two cases together show that the checker tells the two signs apart.
    EditChapter(files, 3, 4, [pi](auto& r) { Put(r.AnswerLine(5), "2" + pi); });
    Diagnostics d;
    CheckBuiltCourse(files, "course", d);
    EXPECT_TRUE(d.problems.empty()) << Printed(d);
}

// These rules are tried on the example course, which must first pass without problems. All three
// faults are warnings. A hint of three blanks counts as no hint, and a question counts as having
// no text once its five lines are empty. The formula line is 24 blanks plus the 8 characters of
// "3x = 24.", 32 in all, so its full stop takes the last column.
TEST(BuiltCourseCheck, QuestionsMetEmptyAndFormulaLinesThatEndAtTheWrongEdgeFromTheBytes) {
    Course course;
    Diagnostics clean;
    ASSERT_TRUE(ReadCourse(EXAMPLE_COURSE_SOURCE, course, clean));
    const CourseFiles example = BuildCourse(course, clean);
    ASSERT_TRUE(clean.problems.empty()) << Printed(clean);
    struct Case {
        const char* fault;
        std::function<void(CourseFiles&)> spoil;
        std::string at;
        std::string says;
    } const cases[] = {
        {"no hint", [](CourseFiles& f) { EditChapter(f, 2, 1, [](auto& r) { Put(r.HintLine(3), "   "); }); },
         "/ftx2.que 2.1.3", "the question has no hint"},
        {"no text",
         [](CourseFiles& f) {
             EditChapter(f, 1, 1, [](auto& r) {
                 for (int j = 1; j <= 5; ++j) Put(r.QuestionLine(4, j), "");
             });
         },
         "/ftx1.que 1.1.4", "the question has no text"},
        {"a formula line with its full stop at the right edge",
         [](CourseFiles& f) { EditChapter(f, 3, 1, [](auto& r) { Put(r.SolutionLine(2, 1), std::string(24, ' ') + "3x = 24."); }); },
         "/ftx3.que 3.1.2 solution 1", "the \".\" that ends it lands at the right edge of the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A copy is spoiled and example stays whole, so the course is read and built once for the
        // whole table.
        CourseFiles files = example;
        c.spoil(files);
        Diagnostics d;
        CheckBuiltCourse(files, "course", d);
        ASSERT_EQ(d.problems.size(), 1u) << Printed(d);
        EXPECT_FALSE(d.problems.front().error);
        EXPECT_EQ(d.problems.front().at, "course" + c.at);
        EXPECT_NE(d.problems.front().message.find(c.says), std::string::npos) << d.problems.front().message;
    }
}

// The output is collected in memory and searched for whole lines. A leading line break in the
// pattern ties the place to the start of a line, so that "5 item 5 |" cannot be found in the
// middle of another one. The first question's text has 16 characters, so 16 blanks come before it
// to fill the 32.
TEST(BuiltCourseCheck, ShowPrintsEveryStoredLineAsTheScreenHasItWithItsPlace) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    ShowCourse(SampleFiles(), out);
    std::fclose(out);
    const std::string shown(text, size);
    std::free(text);
    // Visual order, right-aligned to the place's 32 characters, in UTF-8.
    EXPECT_NE(shown.find("\n1.1.1 text 1 |" + std::string(16, ' ') + ":האוושמה תא ורתפ|\n"), std::string::npos)
        << shown.substr(0, 2000);
    // The menu's title opens the listing, so it has no line break before it and is looked for at
    // position 0.
    EXPECT_EQ(shown.find("menu title |"), 0u);
    EXPECT_NE(shown.find("\nmenu item 6 |"), std::string::npos);
    EXPECT_NE(shown.find("\n5 item 5 |"), std::string::npos);
    EXPECT_NE(shown.find("\n5.4.5 answer |"), std::string::npos);
    // The pi sign as the π the screen draws, not as the code page's name of its code.
    EXPECT_NE(shown.find("\u03C0/2"), std::string::npos);
    EXPECT_EQ(shown.find("\u2229"), std::string::npos);
    // Nothing of the record's unused lines: the first question has three lines of text.
    EXPECT_EQ(shown.find("1.1.1 text 4 |"), std::string::npos);
    // Two bars side by side would mean that an empty stored line had been printed.
    EXPECT_EQ(shown.find("||"), std::string::npos);
}

using Ran = tutor::testing::ProgramRun;

// The program's path goes first, as its argv[0], and the test's arguments follow. What comes back
// holds the exit status and the two output streams apart, which the tests below rely on.
Ran RunTool(const std::vector<std::string>& args, const TempDir& dir) {
    std::vector<std::string> all = {COURSETOOL};
    all.insert(all.end(), args.begin(), args.end());
    return tutor::testing::RunProgram(all, dir.path());
}

// Standard output carries what was asked for, standard error the problems and the closing summary,
// so a clean check leaves the first one empty. The steps depend on their order: the folder built
// here is checked whole, then checked again after one bank has been removed.
TEST(CheckCommand, EndsWithOneSummaryLineOnStandardErrorForASourceAndForBuiltFiles) {
    TempDir dir;
    const Ran clean = RunTool({"check", SAMPLE_COURSE_SOURCE}, dir);
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.err, "0 errors, 0 warnings\n");
    EXPECT_EQ(clean.out, "");

    const Ran build = RunTool({"build", SAMPLE_COURSE_SOURCE, "-o", dir.file("built")}, dir);
    ASSERT_EQ(build.status, 0);
    EXPECT_EQ(build.out, "wrote the ten course files into " + dir.file("built") + "\n") << "build says what it did";
    // The option is written after the path here and before it in the comparison below, so both
    // orders must be accepted.
    const Ran built = RunTool({"check", dir.file("built"), "--show"}, dir);
    EXPECT_EQ(built.status, 0);
    EXPECT_EQ(built.err, "0 errors, 0 warnings\n");
    EXPECT_EQ(built.out, RunTool({"check", "--show", SAMPLE_COURSE_SOURCE}, dir).out) << "the same lines, built or not";
    EXPECT_EQ(built.out.find("menu title |"), 0u);

    ::unlink(dir.file("built/ftx3.que").c_str());
    // One lacking bank is reported by its own path and gives status 1. It must not be taken for a
    // folder without a course, which has another message below.
    const Ran missing = RunTool({"check", dir.file("built")}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, dir.file("built/ftx3.que") +
                               ": error: cannot read the file: No such file or directory. Build the course into the "
                               "folder again\n1 error, 0 warnings\n");

    // A folder that holds no course at all: one line says so.
    ::mkdir(dir.file("empty").c_str(), 0755);
    const Ran empty = RunTool({"check", dir.file("empty")}, dir);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, dir.file("empty") +
                             ": error: this folder holds no course: none of f_tab.dat, ftx1.que ... ftx5.que is in it. "
                             "Name the folder that coursetool build -o wrote, or a course source (.toml)\n"
                             "1 error, 0 warnings\n");

    // The second title is told at 2:9, the place of its value: "title = " takes eight columns.
    tutor::testing::WriteText(dir.file("bad.toml"), "title = \"a\"\ntitle = \"b\"\n");
    const Ran bad = RunTool({"check", dir.file("bad.toml")}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, dir.file("bad.toml") +
                           ":2:9: error: the key \"title\" is given twice in the same table: give it once\n"
                           "1 error, 0 warnings\n");
}

// The table is put into a copy of the example, and its three values are followed both through the
// command's output and through ReadCourse.
TEST(CheckCommand, ACourseSaysWhoWroteItWhichEditionItIsAndOfWhen) {
    TempDir dir;
    std::string source = tutor::testing::ReadFile(EXAMPLE_COURSE_SOURCE);
    const std::size_t first_table = source.find("\n[");
    // The search finds the line break before the first table heading, and one past it is the
    // bracket itself. The new table must go there, because in TOML keys written after a heading
    // belong to it: placed at the top, [course] would take the title. The example must therefore
    // hold a heading that starts a later line.
    source.insert(first_table + 1, "[course]\nauthor = \"דנה כהן\"\nedition = 3\ndate = 2027-01-01\n\n");
    // The copy stands in a folder of its own, so title.png is linked in beside it from the
    // example's folder.
    tutor::testing::WriteText(dir.file("course.toml"), source);
    ::symlink((std::string(EXAMPLE_COURSE_SOURCE).substr(0, std::string(EXAMPLE_COURSE_SOURCE).rfind('/')) +
               "/title.png")
                  .c_str(),
              dir.file("title.png").c_str());
    const Ran info = RunTool({"check", dir.file("course.toml")}, dir);
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out, dir.file("course.toml") + ": author דנה כהן, edition 3, date 2027-01-01\n");
    EXPECT_EQ(info.err, "0 errors, 0 warnings\n");
    Course course;
    Diagnostics d;
    // The source writes the edition as a number and the date as a TOML date, without quotes, yet
    // both are kept as text.
    ASSERT_TRUE(ReadCourse(dir.file("course.toml"), course, d));
    EXPECT_EQ(course.info.author, "דנה כהן");
    EXPECT_EQ(course.info.edition, "3");
    EXPECT_EQ(course.info.date, "2027-01-01");

    // A key the table does not hold, and the title written under it, which TOML gives the table.
    for (const auto& [table, says] :
         {std::pair<std::string, std::string>{"[course]\nauthr = \"x\"\n", "unknown key \"authr\" in [course]: it "
                                                                           "holds author, edition and date"},
          {"[course]\ntitle = \"x\"\n", "\"title\" stands under [course], which takes it as its own: write title, "
                                         "leave and numbered at the top of the file, before any [table]"}}) {
        tutor::testing::WriteText(dir.file("bad.toml"), table);
        Diagnostics bad;
        ReadCourse(dir.file("bad.toml"), course, bad);
        ASSERT_FALSE(bad.problems.empty());
        EXPECT_EQ(bad.problems.front().message, says);
        EXPECT_EQ(bad.problems.front().place.line, 2);
    }
}

// Comparing rfind from position 0 with 0 asks whether the text begins with the given words.
TEST(CheckCommand, TheVersionAndAnUnknownSubcommand) {
    TempDir dir;
    const Ran version = RunTool({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("coursetool ", 0), 0u) << version.out;
    // The version number itself is left open; the output must just be as long as the shortest
    // form, 17 characters with the line break.
    EXPECT_GE(version.out.size(), std::string("coursetool 0.0.0\n").size()) << version.out;

    // A wrong command line ends with 64, apart from the 1 that a faulty course gives. The list of
    // subcommands is compared as far as dump, so names added after it do not break the test.
    const Ran unknown = RunTool({"frob", "x"}, dir);
    EXPECT_EQ(unknown.status, 64);
    EXPECT_EQ(unknown.err.rfind("coursetool: no subcommand 'frob' (build, check, dump, ", 0), 0u) << unknown.err;
}

}  // namespace
}  // namespace coursetool
