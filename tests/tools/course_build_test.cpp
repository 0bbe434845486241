// Building, checking and dumping courses: the texts, the pictures, the folder and the zip.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <string>

#include "backends/desktop/png_screen.h"
#include "bundled_pictures.h"
#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "fixture_course.h"
#include "picture_convert.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using tutor::testing::ReadBytes;
using tutor::testing::TempDir;

// A complete, correct course source of five subjects; `question` is the text of every question's
// fields, so a test can put a fault in one place.
std::string CourseSource(const std::string& last_question = "") {
    // Settings of the whole course must come before the first [[subject]] header, because a TOML
    // key belongs to the table whose header stands above it. For the same reason tests that add a
    // top-level key put it in front of this text, and the pictures table is appended at the end.
    std::string s = "title = \"תפריט נושאים\"\nleave = \"סיום\"\n";
    for (int subject = 1; subject <= 5; ++subject) {
        s += "\n[[subject]]\nname = \"נושא " + std::to_string(subject) +
             "\"\ntitle = \"פרקי הנושא\"\nleave = \"חזרה\"\n";
        s += "[[subject.chapter]]\nname = \"פרק ראשון\"\n";
        // Each subject gets one chapter of five questions, so the leave item of a chapter menu is
        // item 2 and that of the subject menu is item 6. Other tests rely on both numbers.
        for (int q = 1; q <= 5; ++q) {
            s += "[[subject.chapter.question]]\n";
            // Only the fifth question of the fifth subject is replaced. It is the last thing in
            // the text, so a search from the end for the question header finds it, and its record
            // is in the last bank.
            if (subject == 5 && q == 5 && !last_question.empty()) {
                // A solution and a hint unless the fields given have their own, so that only the
                // fault put there is found.
                s += last_question;
                // The default solution and hint go after the given fields, so these keep their
                // places: the first field given stands one line below the header and the second
                // two lines below. The check is a plain text search, so a field must be written
                // with exactly one blank before its equals sign to count as given.
                if (last_question.find("solution =") == std::string::npos) s += "solution = [\"`x = 4`\"]\n";
                if (last_question.find("hint =") == std::string::npos) s += "hint = \"העבירו אגף\"\n";
                continue;
            }
            s += "text = [\"פתרו `2x + " + std::to_string(q) + " = 11`\", \"כתבו `x=...`\"]\n";
            // The same reply, x=4, is right for each of the generated questions, which lets the
            // test that plays the tutor type one answer five times.
            s += "solution = [\"`x = 4`\"]\nanswer = \"x=4\"\nhint = \"העבירו אגף\"\n";
        }
    }
    return s;
}

// What one build leaves behind. The files stay empty when the source could not be read, so look at
// the diagnostics before trusting the sizes or bytes of the files.
struct Built {
    Diagnostics diagnostics;
    CourseFiles files;
    // Gives one line per problem, such as "12:error: " and its message, in the order the problems
    // were recorded. Comparing the result with an empty string therefore demands that there are no
    // warnings either, while a check of Errors() lets warnings pass.
    std::string Messages() const {
        std::string all;
        for (const Problem& p : diagnostics.problems)
            all += std::to_string(p.place.line) + ":" + (p.error ? "error: " : "warning: ") + p.message + "\n";
        return all;
    }
};

// Builds the source as the file course.toml in the folder, beside what the test put there.
Built BuildIn(const std::string& dir, const std::string& source) {
    // The source is written to a real file because picture paths in it are looked up from the
    // folder it stands in. The file also stays in the folder afterwards, and a later call with the
    // same folder overwrites it.
    tutor::testing::WriteText(dir + "/course.toml", source);
    Built built;
    Course course;
    // Building is tried only after a successful read. Both steps add to the same diagnostics, so
    // problems of reading come before those of building.
    if (ReadCourse(dir + "/course.toml", course, built.diagnostics))
        built.files = BuildCourse(course, built.diagnostics);
    return built;
}

Built Build(const std::string& source) {
    // A folder of its own for this call, enough for sources that name no picture files. A test
    // that needs files beside the source, or needs the folder later, calls BuildIn with its own
    // folder.
    TempDir dir;
    return BuildIn(dir.path(), source);
}

// Finds the first occurrence of the text and counts the line ends before it, starting from 1. The
// text must occur in the source, because the loop runs up to the position found. To reach a later
// occurrence, callers pass the whole tail of the source from that point, which matches only there.
int LineOf(const std::string& source, const std::string& text) {
    const std::size_t at = source.find(text);
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += source[i] == '\n';
    return line;
}

TEST(CourseBuild, ACorrectCourseBuildsWithoutProblems) {
    const Built built = Build(CourseSource());
    EXPECT_EQ(built.Messages(), "");
    EXPECT_EQ(built.files.menu_table.size(), 1650u);
    // Each subject here has a single chapter, so a bank is one chapter long: 1815 bytes. A bank of
    // four chapters is 4 * 1815 = 7260 bytes, the figure the dump test further down expects.
    for (const auto& bank : built.files.banks) EXPECT_EQ(bank.size(), 1815u);
    // The subject menu: numbered items, aligned to the right edge; the leave item is item 6.
    const std::string item1(reinterpret_cast<const char*>(&built.files.menu_table[1375 + 41 + 1]), 35);
    // The stored text is in screen order, with the letters reversed and the number at the right.
    // "1 אשונ .1" is 9 characters, so 35 - 9 = 26 blanks stand before it to bring it to the right
    // edge.
    EXPECT_EQ(item1, std::string(35 - 9, ' ') + tutor::course_files::Cp862FromUtf8("1 אשונ .1").value());
    // The table's 1650 bytes are six records of 275. The five chapter menus come first, so the
    // subject menu starts at 5 * 275 = 1375 with its count of items: five subjects and the leave
    // item.
    EXPECT_EQ(built.files.menu_table[1375], 6);
    EXPECT_EQ(built.files.menu_table[0], 2) << "one chapter and the leave item";
}

// Each case puts one faulty field into an otherwise correct course and checks three things about
// the first problem found: whether it is an error or a warning, a phrase of its message, and the
// line it points to.
TEST(CourseBuild, EachProblemIsExplainedAtItsPlace) {
    struct Case {
        std::string question;  // the fields of the last question
        bool error;
        std::string says;
    } const cases[] = {
        {"text = [\"מחיר 5€\"]\nanswer = \"5\"\n", true, "U+20AC"},
        {"text = [\"" + std::string(33, 'a') + "\"]\nanswer = \"5\"\n", true, "33 characters long; it holds 32"},
        {"text = [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\"]\nanswer = \"5\"\n", true, "at most 5"},
        {"text = [\"א\"]\nanswer = \" ( ) \"\n", true, "empty"},
        {"text = [\"א\"]\nanswer = \"(q+1)\"\n", false, "leave"},
        {"text = [\"א\"]\nanswer = \"cos x\"\n", false, "hint"},
        {"text = [\"א\"]\nanswer = \"y=2x+1+3x-4z+7+1\"\n", false, "first 14"},
        {"text = [\"פתרו `x+1\"]\nanswer = \"5\"\n", true, "backquote"},
        {"txet = [\"א\"]\nanswer = \"5\"\n", true, "unknown key"},
        {"text = [\"שורה\\tעם טאב\"]\nanswer = \"5\"\n", false, "holds a tab, which the screen draws as a junk glyph"},
        {"text = [\"חשבו (x+1)/2 עכשיו\"]\nanswer = \"5\"\n", false,
         "moves the formula (x+1)/2; on the screen the line stands as \"וישכע 2/(x+1) ובשח\". Put it between "
         "backquotes to keep it as typed: `(x+1)/2`"},
        {"text = [\"הערך הוא -5 או x=...\"]\nanswer = \"5\"\n", false,
         "Put each between backquotes to keep it as "
         "typed: `-5`, `x=...`"},
        {"text = [\"א\"]\nanswer = \"2ϖ\"\n", false,
         "\"ϖ\" (the code page's own pi, not the course's pi sign π), which the pupil types only as Alt+227 on "
         "the keypad: say so in the question, or write it with the keys of a keyboard (without Alt codes a pupil types "
         "ASCII, the Hebrew letters, and π, the "
         "sign of pi, as Alt+P)"},
        {"text = [\"א\"]\nanswer = \"x\\t4\"\n", true, "the control code 9, which the pupil cannot type"},
        {"text = [\"א\"]\nanswer = \"" + std::string(30, '7') + "\"\n", true, "no reply matches it"},
        // A character the screen lacks, named, with what to write instead.
        {"text = [\"א\"]\nanswer = \"2⁷\"\n", true,
         "the character \"⁷\" (U+2077) is not in the screen's character set (code page 862): write ^7 for it: "
         "answer = \"2^7\""},
        {"text = [\"א\"]\nanswer = \"x¹²×3\"\n", true, "answer = \"x^12*3\""},
        {"text = [\"שטח של ¾ מהריבוע\"]\nanswer = \"5\"\n", true,
         "(U+00BE) is not in the screen's character "
         "set (code page 862): write 3/4 for it"},
        {"text = [\"שָׁלוֹם\"]\nanswer = \"5\"\n", true, "leave the vowel point out"},
        // An expected answer that blanks or parentheses make ambiguous.
        {"text = [\"א\"]\nanswer = \"23/6\"\n", false,
         "the expected answer \"23/6\" is compared without its blanks, so the wrong reply \"2 3/6\" would be taken: "
         "choose the question's numbers so that the fraction's numerator has one digit"},
        {"text = [\"א\"]\nanswer = \"y=2x-2\"\n", false,
         "the expected answer \"y=2x-2\" is compared without its parentheses, so the wrong reply \"y=2(x-2)\" would "
         "be taken, and the right \"y=2(x-1)\" refused: ask for numbers rather than this expression"},
        {"text = [\"א\"]\nanswer = \"(k+1)(3k+2)/2\"\n", false,
         "so the wrong reply \"(k+13)(k+2)/2\" would be taken: ask for a form without parentheses around a sum"},
    };
    // Only the first problem is examined, so a case may bring further ones without failing. A new
    // case must write its text on the first line and its answer on the second, since the expected
    // line is worked out from that layout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string source = CourseSource(c.question);
        const Built built = Build(source);
        // This must stop the test rather than only note a failure, because front() on an empty
        // list is undefined.
        ASSERT_FALSE(built.diagnostics.problems.empty()) << "no problem found";
        const Problem& p = built.diagnostics.problems.front();
        EXPECT_EQ(p.error, c.error) << built.Messages();
        EXPECT_NE(p.message.find(c.says), std::string::npos) << built.Messages();
        // The last question's header, then its first field; the answer is on the line after.
        const int header = LineOf(source, source.substr(source.rfind("[[subject.chapter.question]]")));
        // A search from the end that may only match at position 0 is a test for "begins with".
        // Messages that open this way concern the answer, two lines below the header; the others
        // concern the first field, one line below it.
        const bool about_answer = p.message.rfind("the expected answer", 0) == 0;
        EXPECT_EQ(p.place.line, header + (about_answer ? 2 : 1)) << built.Messages();
    }
}

TEST(CourseBuild, AQuestionThatAPupilWouldMeetEmptyIsWarnedOf) {
    struct Case {
        std::string question;
        std::string says;
    } const cases[] = {
        {"text = []\nanswer = \"5\"\n", "the question has no text: the pupil sees an empty question"},
        {"text = [\"א\"]\nsolution = [\"\", \" \"]\nanswer = \"5\"\n",
         "the question has no solution: a pupil who answers wrong is shown an empty one"},
        {"text = [\"א\"]\nanswer = \"5\"\nhint = \"  \"\n",
         "the question has no hint: a pupil who asks for it pays 5 points for an empty line. Write one in hint"},
    };
    // Each case leaves exactly one thing empty, and CourseSource fills in the solution and hint
    // that the case does not mention. That is why exactly one problem is demanded, where the test
    // above looks only at the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string source = CourseSource(c.question);
        const Built built = Build(source);
        ASSERT_EQ(built.diagnostics.problems.size(), 1u) << built.Messages();
        const Problem& p = built.diagnostics.problems.front();
        EXPECT_FALSE(p.error);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
        // The warning points to the question's header and not to a field, even where the field is
        // present but blank, as with the hint of two spaces.
        EXPECT_EQ(p.place.line, LineOf(source, source.substr(source.rfind("[[subject.chapter.question]]"))));
    }
}

// A line with no Hebrew letter runs left to right, so its final full stop appears at the right,
// where a Hebrew reader starts. The test checks the warning with its exact column, then four near
// misses that must give no message.
TEST(CourseBuild, AFormulaLineThatEndsWithASentenceSignIsWarnedOfWhereItLands) {
    const std::string source = CourseSource("text = [\"חשבו את\", \"`f(x) = sin^2(x)`.\"]\nanswer = \"5\"\n");
    const Built built = Build(source);
    ASSERT_EQ(built.diagnostics.problems.size(), 1u) << built.Messages();
    const Problem& p = built.diagnostics.problems.front();
    EXPECT_NE(p.message.find("a line of the question holds no Hebrew letter, so it stands left to right, and the "
                             "\".\" that ends it lands at the right edge of the screen, where the question's Hebrew "
                             "lines begin. Leave the \".\" out"),
              std::string::npos)
        << p.message;
    EXPECT_EQ(p.place.line, LineOf(source, "text = [\"חשבו את\""));
    // Columns count characters from 1, not bytes. The eight characters up to the bracket, the
    // first string in 9 to 17, the comma and blank, and the opening quote at 20 put the backquote
    // at 21 and the full stop at 38. Counted in UTF-8 bytes, the six Hebrew letters before it
    // would make this 44.
    EXPECT_EQ(p.place.column, 38) << "at the full stop";
    // Signs that belong to the formula, a line that is not at the right edge, a question without
    // Hebrew, and a line that holds Hebrew are left alone.
    for (const char* question :
         {"text = [\"חשבו את\", \"`x = ...`\"]\nsolution = [\"ולכן\", \"`(n+1)!`\"]\nanswer = \"5\"\n",
          "text = [\"חשבו את\", { text = \"f(x) = x^2.\", align = false }]\nanswer = \"5\"\n",
          "text = [\"Compute\", \"f(x) = x^2.\"]\nsolution = [\"x = 5.\"]\nanswer = \"5\"\nhint = \"Solve it.\"\n",
          "text = [\"חשבו את `f(x) = x^2`.\"]\nanswer = \"5\"\n"}) {
        SCOPED_TRACE(question);
        EXPECT_EQ(Build(CourseSource(question)).Messages(), "");
    }
}

TEST(CourseBuild, AnswersTypedWithoutAltCodesAreNotWarnedOf) {
    // π is the pi sign, which Alt+P types; Hebrew letters come from a Hebrew layout.
    for (const char* answer : {"2π", "πr^2", "x=5,y=-1", "כן", "~!@#$%^&*_+{}|"}) {
        SCOPED_TRACE(answer);
        // The answers go into the quoted TOML string as they are, so one added to this list must
        // not contain a double quote or a backslash.
        const Built built = Build(CourseSource(std::string("text = [\"א\"]\nanswer = \"") + answer + "\"\n"));
        EXPECT_EQ(built.Messages(), "");
    }
    // The absence of warnings does not show what was stored, so the bytes are checked as well. The
    // pi sign takes two bytes in the UTF-8 source but one in the screen's character set, which
    // makes the stored length 2 and not 3.
    const Built pi = Build(CourseSource("text = [\"א\"]\nanswer = \"2π\"\n"));
    const std::vector<std::uint8_t>& bank = pi.files.banks[4];  // the last question is subject 5's
    const std::string stored = {'\x02', '2', '\xEF'};           // the answer's length byte, 2 and the pi sign
    // The whole bank is searched for the byte sequence, so the test does not depend on where in
    // the record the answer stands.
    EXPECT_NE(std::string(bank.begin(), bank.end()).find(stored), std::string::npos);
}

// The counterpart of the cases about moved formulas: numbers, brackets and formulas in Hebrew
// lines that come out as typed must not bring a warning, or authors would be told to add
// backquotes they do not need.
TEST(CourseBuild, LinesTheLayoutKeepsAsTypedAreNotWarnedOf) {
    for (const char* line : {"המספרים 3, 5 ו-7.", "נסע ל-60 קמ\"ש", "מצאו את f(x) = x^2", "הזווית 30° בדיוק",
                             "פתרו: `2x + 3 = 11`", "חשבו (ראו סעיף 3)", "המשיק f'(x) שווה ל-3-"}) {
        SCOPED_TRACE(line);
        std::string text = line;
        // A double quote within a line is escaped for the TOML string, so קמ"ש becomes קמ\"ש. The
        // search goes on two places further, past the backslash and the quote it now precedes; a
        // shorter step would find the same quote again without end.
        for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2))
            text.insert(at, "\\");
        EXPECT_EQ(Build(CourseSource("text = [\"" + text + "\"]\nanswer = \"5\"\n")).Messages(), "");
    }
}

TEST(CourseBuild, ItemsThatCarryTheirOwnNumbersAreNumberedAsThePupilPicksThem) {
    // With this setting the tool adds no numbers, so the names below have to bring their own, and
    // the build checks them against the digit the pupil presses.
    std::string source = "numbered = false\n" + CourseSource();
    // Changes each occurrence in the captured source in place. The search resumes after the
    // inserted text, so a replacement is not itself searched again.
    auto replace = [&](const std::string& from, const std::string& to) {
        for (std::size_t at = source.find(from); at != std::string::npos; at = source.find(from, at + to.size()))
            source.replace(at, from.size(), to);
    };
    for (int s = 1; s <= 5; ++s) replace("\"נושא " + std::to_string(s) + "\"", "\"" + std::to_string(s) + ". נושא\"");
    replace("\"פרק ראשון\"", "\"1. פרק ראשון\"");
    replace("leave = \"חזרה\"", "leave = \"2. חזרה\"");
    // With bidi off the text is taken as it will stand on the screen, so it is written reversed
    // with its number at the right end. The number is 6 because five subjects come before it.
    replace("leave = \"סיום\"", "leave = { text = \"םויס .6\", bidi = false }");
    EXPECT_EQ(Build(source).Messages(), "") << "numbered 1, 2, ... with the leave item last";

    // Two faults are put into a copy of the correct source: the second subject claims number 3,
    // with blanks before it, and the subject menu's leave item claims 5.
    std::string wrong = source;
    wrong.replace(wrong.find("\"2. נושא\""), std::string("\"2. נושא\"").size(), "\"  3. נושא\"");
    wrong.replace(wrong.find("םויס .6"), std::string("םויס .6").size(), "םויס .5");
    const Built built = Build(wrong);
    ASSERT_EQ(built.diagnostics.problems.size(), 2u) << built.Messages();
    // Subject 3 rightly has the same text, but LineOf takes the first occurrence, which is the
    // changed name of subject 2. The problem about the leave item comes second although its line
    // is nearer the top of the source, so problems are not sorted by line.
    EXPECT_EQ(built.diagnostics.problems[0].place.line, LineOf(wrong, "3. נושא"));
    EXPECT_NE(built.Messages().find("the subject's name is item 2 of its menu, which the pupil picks with the digit 2: "
                                    "it must begin with 2"),
              std::string::npos)
        << built.Messages();
    EXPECT_EQ(built.diagnostics.problems[1].place.line, LineOf(wrong, "םויס .5"));
    EXPECT_NE(built.Messages().find("the subject menu's leave item is item 6"), std::string::npos);
}

TEST(CourseBuild, AnItemsLengthCountsTheNumberTheToolPutsBeforeIt) {
    std::string source = CourseSource();
    const std::string name = "\"נושא 1\"";
    // Two limits apply, and the added "1. " counts towards both. 34 letters and 3 make 37, which
    // is 2 more than the 35 that fit on the screen but within the 38 the item holds. 36 letters
    // and 3 make 39, which is over that as well.
    source.replace(source.find(name), name.size(), "\"" + std::string(34, 'a') + "\"");
    EXPECT_NE(Build(source).Messages().find("the subject's name runs past the right edge of the screen by 2 "
                                            "characters, counting the number \"1. \" that the tool puts before it"),
              std::string::npos);
    source.replace(source.find(std::string(34, 'a')), 34, std::string(36, 'a'));
    EXPECT_NE(Build(source).Messages().find("the subject's name is 39 characters long, counting the number \"1. \" "
                                            "that the tool puts before it; it holds 38"),
              std::string::npos);
}

TEST(CourseBuild, MenusThatDoNotFitTheGradeBookOrTheReports) {
    std::string source = CourseSource();
    // Five chapters in the first subject.
    std::string chapter = "[[subject.chapter]]\nname = \"פרק\"\n";
    for (int q = 0; q < 5; ++q) chapter += "[[subject.chapter.question]]\ntext = [\"א\"]\nanswer = \"1\"\n";
    std::string five = source;
    // The second search starts one character after the first match and so finds the second
    // subject. Chapter headers do not match, as they have a dot where this text has its closing
    // brackets. Chapters inserted here belong to the first subject, giving it 1 + 4 = 5.
    const std::size_t second_subject = five.find("[[subject]]", five.find("[[subject]]") + 1);
    for (int i = 0; i < 4; ++i) five.insert(second_subject, chapter);
    EXPECT_NE(Build(five).Messages().find("at most four chapters"), std::string::npos);

    // Six subjects (a course of fewer is fine: fewer_subjects_test.cpp).
    std::string six = source + source.substr(source.rfind("[[subject]]"));
    EXPECT_NE(Build(six).Messages().find("one to five subjects"), std::string::npos);

    // A subject name long enough to stand under the grade columns of the overall report.
    std::string wide = source;
    // The new name has 29 characters, 32 with its number, so it still fits the 35 of a menu item.
    // The warning is thus about the report's columns alone and not about the item's length.
    wide.replace(wide.find("נושא 1"), std::string("נושא 1").size(), "נושא ארוך מאוד מאוד מאוד מאוד");
    const std::string messages = Build(wide).Messages();
    EXPECT_NE(messages.find("warning: the subject's name stands under the grade columns"), std::string::npos)
        << messages;
}

TEST(CourseDump, AHandMadeCourseDumpsToReadableTextAndBuildsBack) {
    // A course written directly in visual-order bytes, as an old course is.
    tutor::testing::FixtureCourse fixture;
    // Takes text written in the order it stands on the screen, converts it to the screen's
    // character set and pads it on the left to the width. The default width of 0 pads nothing,
    // which gives the line that the dump must mark with align = false.
    auto visual = [](const char* utf8_visual, int width = 0) {
        return tutor::course_files::RightAligned(tutor::course_files::Cp862FromUtf8(utf8_visual).value(), width);
    };
    fixture.subject_menu.title = visual("םיאשונ טירפת", 37);
    fixture.subject_menu.items[0] = visual("הרבגלא .1", 35);
    tutor::course_files::Question& q = fixture.question(1, 1, 1);
    q.text[0] = visual("2x + 3 = 11 ורתפ", 32);
    q.text[1] = visual("x=... ובתכ");  // not aligned
    q.hint = visual("ףגא וריבעה", 32);
    // Without lines, the dump must still write text and solution as empty lists. The search below
    // spans the header and the three lines after it, so it also fixes their order.
    fixture.question(1, 1, 2).text = {};  // a question of no lines
    fixture.question(1, 1, 2).solution = {};
    TempDir dir;
    fixture.WriteTo(dir.path());

    std::string toml, problem;
    ASSERT_TRUE(DumpCourse(dir.path(), toml, problem)) << problem;
    EXPECT_NE(toml.find("title = \"תפריט נושאים\""), std::string::npos) << toml;
    EXPECT_NE(toml.find("name = \"1. אלגברה\""), std::string::npos);
    EXPECT_NE(toml.find("\"פתרו 2x + 3 = 11\""), std::string::npos);
    // The dump adds backquotes only where the layout would otherwise move something: this line
    // needs them, while the formula 2x + 3 = 11 above comes out right without them.
    EXPECT_NE(toml.find("{ text = \"כתבו `x=...`\", align = false }"), std::string::npos);
    EXPECT_NE(toml.find("hint = \"העבירו אגף\""), std::string::npos);
    EXPECT_NE(toml.find("\n[[subject.chapter.question]]\ntext = []\nsolution = []\nanswer = \"112\"\n"),
              std::string::npos);
    // The dumped names keep the numbers stored in the old files, such as "1. אלגברה". Without this
    // setting the build would put a second number before them and the bytes would differ.
    EXPECT_NE(toml.find("numbered = false"), std::string::npos);

    Built built = Build(toml);
    // Only errors are ruled out, because the question without text and solution, kept to test the
    // round trip, brings warnings.
    ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
    EXPECT_EQ(built.files.menu_table, tutor::testing::ReadBytes(dir.file("f_tab.dat")));
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(built.files.banks[static_cast<std::size_t>(s - 1)],
                  tutor::testing::ReadBytes(dir.file("ftx" + std::to_string(s) + ".que")));
}

TEST(CourseDump, MissingOrShortFilesAreExplained) {
    TempDir dir;
    tutor::testing::FixtureCourse().WriteTo(dir.path());
    std::vector<std::uint8_t> bank = tutor::testing::ReadBytes(dir.file("ftx2.que"));
    // Cuts the bank to three whole chapters, 3 * 1815 = 5445 bytes, where the fixture's menu calls
    // for four.
    bank.resize(1815 * 3);
    tutor::testing::WriteBytes(dir.file("ftx2.que"), bank);
    std::string toml, problem;
    EXPECT_FALSE(DumpCourse(dir.path(), toml, problem));
    EXPECT_NE(problem.find("ftx2.que holds 5445 bytes; chapter 4 needs 7260"), std::string::npos) << problem;
    ::unlink(dir.file("f_tab.dat").c_str());
    // The bank is still short at this point, yet the missing menu table is what gets reported: the
    // table says how many chapters a bank must hold, and the first fault ends the dump.
    EXPECT_FALSE(DumpCourse(dir.path(), toml, problem));
    EXPECT_NE(problem.find("f_tab.dat cannot be read: No such file or directory"), std::string::npos) << problem;
}

// Pictures drawn by a function of the pixel, for PNG fixtures.
struct Image {
    int width = 0, height = 0;
    // A plain function pointer, so only lambdas without captures can be given. That is also what
    // allows an Image to be a constant expression.
    std::uint8_t (*colour)(int x, int y) = nullptr;

    // Gives the rows in the form EncodePicture takes. Pixels to the right of the width stay 0, and
    // the width must not exceed the length of a PictureRow. The 199-pixel image below is therefore
    // only ever written as a PNG.
    std::vector<cf::PictureRow> Rows() const {
        std::vector<cf::PictureRow> rows(static_cast<std::size_t>(height), cf::PictureRow{});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour(x, y);
        return rows;
    }
    void WritePng(const std::string& path) const {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
        // An empty string means success. A failure here leaves only this function, not the calling
        // test, which then goes on without the file.
        ASSERT_EQ(tutor::WriteIndexedPng(path, pixels.data(), width, height), "");
    }
};

// A block of colour 2, 10 x 5 pixels, at the top left of the picture.
constexpr Image kBlock{10, 5, [](int, int) { return std::uint8_t{2}; }};

// A PNG of red, green and blue pixels rather than palette indices.
void WriteRgbPng(const std::string& path) {
    // libpng's simplified interface wants the structure zeroed and its version set before anything
    // else.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 2;
    image.format = PNG_FORMAT_RGB;
    const std::vector<std::uint8_t> pixels(4 * 2 * 3, 0x55);
    // The call returns 0 on failure. The stride of 0 tells libpng that the rows are packed, here 4
    // * 3 = 12 bytes each, and no colour map is passed because the pixels are RGB.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
}

std::string WithPictures(const std::string& table) { return CourseSource() + "\n[pictures]\n" + table; }

cf::Bytes Bundled(std::string_view name) {
    cf::Bytes picture;
    // Failures are noted with EXPECT here because the ASSERT macros return without a value and do
    // not compile in a function that returns one. A picture that cannot be converted leaves the
    // noted failure behind, and the caller goes on.
    EXPECT_EQ(PngBytesToPicture(BundledPng(name), std::string(name), picture), "");
    return picture;
}

TEST(CoursePictures, ANamedPictureIsConvertedAndTheOthersAreTheBundledOnes) {
    TempDir dir;
    std::string problem;
    ASSERT_TRUE(MakeFolder(dir.file("art"), problem)) << problem;
    kBlock.WritePng(dir.file("art/title.png"));
    // The path is relative to the folder of course.toml and not to the one the test runs in.
    const Built built = BuildIn(dir.path(), WithPictures("forward1 = \"art/title.png\"\n"));
    ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
    EXPECT_EQ(built.files.pictures[0], cf::EncodePicture(kBlock.Rows()));
    // Starts at 1 because picture 0 is the one the source names itself. The pictures are indexed
    // in the order of kCoursePictureNames.
    for (int p = 1; p < tutor::kCoursePictures; ++p) {
        SCOPED_TRACE(tutor::kCoursePictureNames[p]);
        EXPECT_FALSE(BundledPng(tutor::kCoursePictureNames[p]).empty()) << "the tool carries every picture";
        EXPECT_EQ(built.files.pictures[static_cast<std::size_t>(p)], Bundled(tutor::kCoursePictureNames[p]));
    }
}

TEST(CoursePictures, APictureThatCannotBeUsedIsAnErrorAtItsLineInTheTable) {
    TempDir dir;
    kBlock.WritePng(dir.file("good.png"));
    Image{199, 2, [](int, int) { return std::uint8_t{1}; }}.WritePng(dir.file("wide.png"));
    Image{10, 2, [](int x, int) { return static_cast<std::uint8_t>(x == 7 ? 5 : 0); }}.WritePng(dir.file("five.png"));
    // One run per pixel: 2772 runs, 22 records.
    Image{198, 14, [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + y) % 2); }}.WritePng(
        dir.file("busy.png"));
    WriteRgbPng(dir.file("rgb.png"));
    struct Case {
        std::string line;  // the faulty line of the table, after a good one
        std::string says;
    } const cases[] = {
        {"end = \"none.png\"", "cannot read " + dir.file("none.png") + ": No such file or directory"},
        {"end = \"/dev/zero\"", "cannot read /dev/zero: not a file"},
        {"end = \"rgb.png\"", "rgb.png: not an indexed (palette) PNG"},
        {"end = \"wide.png\"", "wide.png: 199 pixels wide; a picture is at most 198"},
        {"end = \"five.png\"", "five.png: the pixel at (7, 0) has palette index 5"},
        {"end = \"busy.png\"", "busy.png: the picture needs 22 records"},
        {"end = 3", "the picture end is the path of a PNG file in quotes"},
        {"title = \"good.png\"", "unknown picture \"title\": the pictures are forward1, wolf, blank and end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A good entry comes first, so the faulty line is the second of the table and a problem
        // reported at the table's header or first entry would fail the check.
        const std::string source = WithPictures("wolf = \"good.png\"\n" + c.line + "\n");
        const Built built = BuildIn(dir.path(), source);
        ASSERT_EQ(built.diagnostics.Errors(), 1) << built.Messages();
        // Picks out the error from among possible warnings. The assertion that there is exactly
        // one error has to come first, as it guarantees that the iterator can be dereferenced.
        const Problem& p = *std::find_if(built.diagnostics.problems.begin(), built.diagnostics.problems.end(),
                                         [](const Problem& problem) { return problem.error; });
        EXPECT_NE(p.message.find(c.says), std::string::npos) << built.Messages();
        EXPECT_EQ(p.place.line, LineOf(source, c.line));
    }
}

const std::string kCourseFileNames[] = {"f_tab.dat", "ftx1.que",     "ftx2.que", "ftx3.que",  "ftx4.que",
                                        "ftx5.que",  "forward1.pic", "wolf.pic", "blank.pic", "end.pic"};

TEST(CourseOutput, ATextOnlyCourseBuildsIntoANewFolderAndTheTutorRunsItToItsEnd) {
    TempDir dir;
    kBlock.WritePng(dir.file("title.png"));
    const Built built = BuildIn(dir.path(), WithPictures("forward1 = \"title.png\"\n"));
    ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
    // None of these three nested folders exists yet, so the writer has to make the whole path.
    const std::string out = dir.file("made/for/it");
    std::string problem;
    ASSERT_TRUE(WriteCourseFiles(built.files, out, problem)) << problem;
    for (const std::string& name : kCourseFileNames) EXPECT_TRUE(tutor::testing::Exists(out + "/" + name)) << name;

    // One chapter of five right answers, its leave item, the subject menu's, the last two screens.
    std::string keys = std::string(tutor::testing::kThroughIntroduction) + "11";
    for (int q = 0; q < 5; ++q) keys += "x=4<Enter>";
    keys += "2 6  ";
    tutor::testing::RunOptions screens;
    screens.screens = true;
    const tutor::testing::RunResult run = tutor::testing::RunTutor(out, keys, screens);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The title picture is drawn 60 pixels to the right: its block stands at (61, 1) - (70, 5).
    const tutor::testing::Screen title = tutor::testing::ScreenOfEvent(run, 1);
    // The block is 10 * 5 = 50 pixels. The same count over the whole 320 x 200 screen shows that
    // colour 2 appears nowhere else.
    EXPECT_EQ(title.count(61, 1, 70, 5, 2), 50);
    EXPECT_EQ(title.count(0, 0, 319, 199, 2), 50);
    const std::vector<std::uint8_t> grades = ReadBytes(out + "/grades");
    ASSERT_EQ(grades.size(), 60u);
    EXPECT_EQ(grades[2], 100) << "the chapter's grade";
}

// Runs a command with the output into files in the folder; returns its exit status.
int RunCommand(const std::vector<std::string>& args, const TempDir& dir, std::string& err) {
    // Only the error output is handed back, which is why the Python script prints its listing to
    // stderr. A message given to sys.exit goes there too, with exit status 1.
    const tutor::testing::ProgramRun run = tutor::testing::RunProgram(args, dir.path());
    err = run.err;
    return run.status;
}

TEST(CourseOutput, TheZipHoldsTheTenFilesStoredAtItsTopWithTheirChecksums) {
    TempDir dir;
    const Built built = BuildIn(dir.path(), CourseSource());
    std::string problem;
    ASSERT_TRUE(WriteCourseZip(built.files, dir.file("new/course.zip"), problem)) << problem;
    // Python's zipfile checks every entry's CRC-32 (testzip) and lists them in order.
    const char* const kUnpack =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "if bad: sys.exit('bad entry ' + bad)\n"
        "for i in z.infolist(): print(i.filename, i.compress_type, i.file_size, file=sys.stderr)\n"
        "z.extractall(sys.argv[2])\n";
    std::string listing;
    ASSERT_EQ(RunCommand({"python3", "-c", kUnpack, dir.file("new/course.zip"), dir.file("unpacked")}, dir, listing), 0)
        << listing;
    std::string expected;
    for (const NamedFile& file : NamedFiles(built.files)) {
        // The 0 is zipfile's code for an entry stored without compression. As the listing is
        // compared as one string, the order of the entries and the absence of extra ones are
        // checked too.
        expected += file.name + " 0 " + std::to_string(file.bytes->size()) + "\n";
        EXPECT_EQ(ReadBytes(dir.file("unpacked/" + file.name)), *file.bytes) << file.name;
    }
    EXPECT_EQ(listing, expected);
}

TEST(CourseOutput, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    TempDir dir;
    // The build leaves course.toml in this folder as a plain file, and the first two cases use it
    // as the thing under which no folder can be made.
    const Built built = BuildIn(dir.path(), CourseSource());
    std::string problem;
    // A folder with the name of an output file makes opening that file for writing fail, even
    // where file permissions would not stop the test's user.
    ASSERT_TRUE(MakeFolder(dir.file("taken/f_tab.dat"), problem)) << problem;
    struct Case {
        bool zip;
        std::string path;
        std::string says;
    } const cases[] = {
        // A folder under a file.
        {false, dir.file("course.toml/out"),
         "cannot make the folder " + dir.file("course.toml/out") + ": Not a directory"},
        {true, dir.file("course.toml/c.zip"),
         "cannot make the folder " + dir.file("course.toml") + ": Not a directory"},
        // A folder where a file is to be written; a full disk.
        {false, dir.file("taken"), "cannot write " + dir.file("taken/f_tab.dat") + ": Is a directory"},
        {true, "/dev/full", "cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that a message from the case before cannot pass for this one.
        problem.clear();
        EXPECT_FALSE(c.zip ? WriteCourseZip(built.files, c.path, problem)
                           : WriteCourseFiles(built.files, c.path, problem));
        EXPECT_EQ(problem, c.says);
    }
}

// Dumps the course in `course_dir` beside a source in a fresh folder and builds that source.
Built DumpAndBuild(const std::string& course_dir, const TempDir& work, std::string& toml) {
    std::string problem;
    // The last argument says where the source will stand. The pictures are written beside it as
    // PNG files, and the dumped text names them relative to that place, so the build must use the
    // same folder.
    EXPECT_TRUE(DumpCourse(course_dir, toml, problem, work.file("course.toml"))) << problem;
    return BuildIn(work.path(), toml);
}

TEST(CourseDump, DumpAndBuildGiveTheSameTenFilesPicturesAndAll) {
    for (const std::string& course_dir :
         {std::string(SAMPLE_COURSE_DIR), std::string(TEST_OUTPUT_DIR) + "/demo-course"}) {
        SCOPED_TRACE(course_dir);
        ASSERT_TRUE(tutor::testing::Exists(course_dir + "/f_tab.dat")) << "the build makes " << course_dir;
        TempDir work;
        std::string toml;
        const Built built = DumpAndBuild(course_dir, work, toml);
        ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
        EXPECT_NE(toml.find("forward1 = \"pictures/forward1.png\""), std::string::npos) << toml;
        // The source text may differ from what the author once wrote; what must hold is that each
        // built file equals the course's own, byte for byte.
        for (const NamedFile& file : NamedFiles(built.files))
            EXPECT_EQ(*file.bytes, ReadBytes(course_dir + "/" + file.name)) << file.name;
        for (const std::string_view name : tutor::kCoursePictureNames)
            EXPECT_TRUE(tutor::testing::Exists(work.file("pictures/" + std::string(name) + ".png"))) << name;
    }
    // The demonstration course's pictures are its own, so the round trip does not lean on the bundled ones.
    EXPECT_NE(ReadBytes(std::string(TEST_OUTPUT_DIR) + "/demo-course/forward1.pic"), Bundled(tutor::kTitlePicture));
}

TEST(CourseDump, APictureThatDoesNotComeBackAsItWasIsSaidSo) {
    TempDir old_course, work;
    const tutor::testing::FixtureCourse fixture;
    fixture.WriteTo(old_course.path());
    ::unlink(old_course.file("wolf.pic").c_str());
    // 21 records of two-pixel runs of colour 1, of which the tutor draws the first 20.
    tutor::testing::WriteBytes(old_course.file("end.pic"), std::vector<std::uint8_t>(21 * 128, 0x41));
    std::string toml;
    const Built built = DumpAndBuild(old_course.path(), work, toml);
    ASSERT_EQ(built.diagnostics.Errors(), 0) << built.Messages();
    // The menu picture is missing: the bundled one stands in.
    EXPECT_NE(toml.find("# wolf.pic cannot be read (No such file or directory): the bundled picture stands in."),
              std::string::npos)
        << toml;
    // No entry is written for the missing picture, and a picture that the source does not name is
    // taken from the bundled ones.
    EXPECT_EQ(toml.find("wolf ="), std::string::npos);
    EXPECT_EQ(built.files.pictures[1], Bundled(tutor::kMenuPicture));
    // The title's two runs of colour 1 come back as one: the same pixels, other bytes.
    EXPECT_NE(toml.find("# pictures/forward1.png builds to other bytes than the 128 of forward1.pic, which the tutor "
                        "draws the same."),
              std::string::npos)
        << toml;
    // The expected bytes come from encoding three pixels of colour 1 afresh: neighbouring runs of
    // one colour are joined, so the picture looks the same while its bytes differ.
    EXPECT_EQ(built.files.pictures[0], cf::EncodePicture({cf::PictureRow{1, 1, 1}}));
    // The plain picture's runs are as the tool lays them out: byte for byte, without a note.
    EXPECT_EQ(toml.find("of blank.pic"), std::string::npos) << toml;
    EXPECT_EQ(built.files.pictures[2], fixture.plain_picture);
    // The last picture: 20 records' 5120 pixels, in runs of 64 now.
    EXPECT_NE(toml.find("# pictures/end.png builds to other bytes than the 2688 of end.pic"), std::string::npos);
    // 20 records of 128 bytes with two pixels a byte give 5120 pixels. At 198 a row that is 25
    // full rows and 170 pixels of another, hence 26 rows, the last filled out with colour 0.
    std::vector<cf::PictureRow> drawn(26, cf::PictureRow{});
    for (int i = 0; i < 20 * 128 * 2; ++i)
        drawn[static_cast<std::size_t>(i / 198)][static_cast<std::size_t>(i % 198)] = 1;
    EXPECT_EQ(built.files.pictures[3], cf::EncodePicture(drawn));
    // With runs of up to 64 pixels in place of 2, the picture needs far fewer bytes, and the file
    // shrinks from 21 records to a single one of 128 bytes.
    EXPECT_EQ(built.files.pictures[3].size(), 128u);
}

}  // namespace
}  // namespace coursetool
