// One question from the pupil's side, through whole runs: the question screen, the answer line,
// the leave and hint commands, the praise and rebuke lines and the correction screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "lesson_scenario.h"

namespace tutor::testing::lesson {
namespace {

// The texts of the feedback and the correction, as stored (visual order).
const char* const kPraise[4] = {"** דואמ הפי **", "** דובכה לכ **", "**  יטסטנפ  **", "** דואמ בוט **"};
const char* const kRebuke[4] = {"   **  ןוכנ אל  **", "   **   .תיעט   **", "   **    ספוא   **", "   **  תיעט,לבח **"};
const char* const kCorrectAnswerIs = ": איה הנוכנה הבושתה";
const char* const kHintLabel = " : זמר";
const char* const kPressReturn = "< RETURN שקה >";

std::string ToChapter(int s, int c) {
    return std::string(kThroughIntroduction) + std::to_string(s) + std::to_string(c);
}

// The event right after the first Enter typed in the chapter (the chapter choice is event 6).
int EventAfterEnter(const Lesson& lesson, int occurrence = 1) {
    for (std::size_t i = 6; i < lesson.run.trace.size(); ++i)
        if (lesson.run.trace[i] == "key 13" && --occurrence == 0) return static_cast<int>(i) + 2;
    return 0;
}

// Whether the answer just ended was judged right: praise draws no wait, so the question's
// one-second pause comes next; a correction waits for a key first.
bool JudgedRight(const Lesson& lesson, int event_after) {
    return event_after >= 1 && event_after <= static_cast<int>(lesson.run.trace.size()) &&
           lesson.run.trace[static_cast<std::size_t>(event_after - 1)] == "pause 1000";
}

// The answer field: the prompt at (153, 80) and the characters from (171, 80), in colour 14.
Canvas AnswerField(std::string_view typed) {
    Canvas k;
    return k.Text(153, 80, "> ", 14).Text(171, 80, typed, 14);
}

// The correction screen of a question 1 answered wrongly with `typed`, as the k-th feedback.
Canvas CorrectionScreen(const FixtureCourse& course, int s, int c, std::string_view typed, int rebuke) {
    const cf::Question& question = QuestionOf(course, s, c, 1);
    const bool compact = s == 3 && c >= 3;
    Canvas k = QuestionScreen(course, s, c, 1);
    k.Text(171, 80, typed, 14);
    k.Utf8Text(150, 90, kRebuke[rebuke], 14);
    k.Text(10, 100, question.answer.substr(0, 14), 14);
    k.Utf8Text(160, 100, kCorrectAnswerIs, 14);
    k.Text(10, 110, question.hint + Cp(kHintLabel), 0);
    for (int i = 1; i <= 4; ++i)
        k.Text(30, compact ? 110 + 8 * i : 110 + 10 * i, question.solution[static_cast<std::size_t>(i - 1)], 14);
    return k.Utf8Text(20, 90, kPressReturn, 14);
}

TEST(QuestionScreen, ShowsTheQuestionLinesAndTheAnswerPrompt) {
    struct Case {
        int s, c;
    } const cases[] = {{1, 1}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {5, 3}};
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE("subject " + std::to_string(c.s) + " chapter " + std::to_string(c.c));
        const auto lesson = RunLesson(course, ToChapter(c.s, c.c));
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        // Lines 10 pixels apart from y = 20, or 8 apart from y = 18 for chapters 3 and 4 of subject 3.
        EXPECT_TRUE(Shows(lesson->last(), QuestionScreen(course, c.s, c.c, 1)));
    }
}

TEST(QuestionScreen, TheBorderPaintsOverThePictureInColourZero) {
    FixtureCourse course;
    std::vector<std::array<std::uint8_t, 198>> rows(200);
    for (auto& row : rows) row.fill(1);
    course.plain_picture = cf::EncodePicture(rows);
    const auto lesson = RunLesson(course, ToChapter(1, 1));
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;

    Canvas expected;
    for (int y = 1; y <= 199; ++y) expected.HLine(0, 148, y, 1);  // picture columns 50-198
    expected.Bar(1, 1, 310, 10, 0).Bar(1, 1, 10, 190, 0).Bar(300, 1, 310, 190, 0).Bar(1, 180, 310, 190, 0);
    for (int j = 1; j <= 5; ++j) expected.Text(30, 10 + 10 * j, "Q 1.1.1 line " + std::to_string(j), 2);
    expected.Text(153, 80, "> ", 14);
    EXPECT_TRUE(Shows(lesson->last(), expected));
}

TEST(QuestionScreen, EachQuestionStartsOnAFreshScreen) {
    const FixtureCourse course;
    // A hint, a wrong answer and its correction on question 1 leave nothing on question 2.
    const auto lesson = RunLesson(course, ToChapter(1, 1) + "c<Enter>x<Enter> ");
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    EXPECT_TRUE(Shows(lesson->last(), QuestionScreen(course, 1, 1, 2)));
}

TEST(AnswerLine, EchoesAndErasesThroughAWholeRun) {
    struct Case {
        const char* name;
        const char* keys;  // typed before Enter; the answer of question 1.1.1 is 111
        const char* line;  // what stays on the answer line
        bool right = true;
        const char* answer = nullptr;  // of question 1.1.1, in place of 111
        // clang-format off
    } const cases[] = {
        // Keys the line erases with or passes over.
        {"plain", "111", "111"},
        {"Backspace", "12<Backspace>11", "111"},
        {"Escape", "12<Esc>11", "111"},
        {"Tab", "12<Tab>11", "111"},
        {"control letters", "12<1>1<26>11", "111"},
        {"code 29", "12<29>11", "111"},
        {"erasing at the first position does nothing", "<Backspace><Esc>111", "111"},
        {"code 30 does nothing", "1<30>11", "111"},
        {"a scan code typed and erased", "1112<Home><Backspace>", "111"},
        {"a second code below 30 erases", "11111<0><8>", "111"},
        {"a second code of 30 does nothing", "1111<0><30>", "111"},
        // Keys the line stores.
        {"code 31 is stored", "11<31>1", "11\x1f" "1", false},
        {"code 127 is stored", "111<127>", "111\x7f", false},
        {"a key of two codes: the zero erases, the scan code is typed", "1111<Del>", "111S", false},
        {"a and b, erase, c", "ab<Backspace>c", "ac", false},
        {"blanks are stored but draw nothing", " 1 1 1", " 1 1 1", true},
        // π is the course's pi sign, as is the code page's name of its code; the code page's own pi is another code.
        {"pi as the pupil types it", "2\xCF\x80", "2\xEF", true, "2\xEF"},
        {"the code page's name of the pi sign's code", "2\xE2\x88\xA9", "2\xEF", true, "2\xEF"},
        {"the code page's own pi", "2<227>", "2\xE3", false, "2\xEF"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureCourse course;
        if (c.answer != nullptr) course.question(1, 1, 1).answer = c.answer;
        const auto lesson = RunLesson(course, ToChapter(1, 1) + c.keys + "<Enter>");
        const int after = EventAfterEnter(*lesson);
        ASSERT_GT(after, 0);
        EXPECT_EQ(JudgedRight(*lesson, after), c.right);
        EXPECT_TRUE(ShowsIn(lesson->screen(after), AnswerField(c.line), 0, 80, 319, 87));
    }
}

TEST(AnswerLine, ARecordWritesThePiSignAsPiAndTheCodePagesPiAsItsCodeAndReplaysBoth) {
    FixtureCourse course;
    course.question(1, 1, 1).answer = "2\xEF";
    course.question(1, 1, 2).answer = "\xE3";
    TempDir dir;
    course.WriteTo(dir.path());
    RunOptions recorded;
    recorded.extra_args = {"--record", dir.file("record")};
    // Both answers right, the second typed as the code page's pi; then a ∩ at question 3.
    const RunResult run =
        RunTutor(dir.path(), ToChapter(1, 1) + "2\xCF\x80<Enter><227><Enter>\xE2\x88\xA9<Enter>", recorded);
    ASSERT_EQ(run.exit_status, 120) << run.err;
    const std::string record = ReadFile(dir.file("record"));
    EXPECT_NE(record.find("2\xCF\x80<Enter>"), std::string::npos) << record;
    EXPECT_NE(record.find("<227><Enter>"), std::string::npos) << record;
    EXPECT_NE(record.find("\xCF\x80<Enter>", record.find("<227>")), std::string::npos) << "∩ is the same code as π";
    EXPECT_EQ(record.find("\xE2\x88\xA9"), std::string::npos) << record;

    TempDir again;
    course.WriteTo(again.path());
    const RunResult replay = RunTutor(again.path(), record);
    EXPECT_EQ(replay.exit_status, 120) << replay.err;
    EXPECT_EQ(replay.trace, run.trace);
    EXPECT_EQ(std::count(run.trace.begin(), run.trace.end(), "pause 1000"), 2) << "both answers judged right";
}

TEST(AnswerLine, TheTwentyNinthCharacterEndsTheLineWithoutEnter) {
    FixtureCourse course;
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123";  // 29 characters
    ASSERT_EQ(full.size(), 29u);
    course.question(1, 1, 1).answer = full;
    const auto lesson = RunLesson(course, ToChapter(1, 1) + full);
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    // Right at once: the question's pause follows the 29th key.
    const int pause = EventOf(lesson->run, "pause 1000");
    EXPECT_EQ(pause, 7 + 29 + 1);  // after the chapter menu's pause and the 29 keys
    // 18 characters fit wholly on the screen, the 19th in part, the rest lie beyond its edge.
    EXPECT_TRUE(ShowsIn(lesson->screen(pause), AnswerField(full), 0, 80, 319, 87));

    // A wrong line of 29 characters: the next key is the correction screen's, not the line's.
    const auto wrong = RunLesson(course, ToChapter(1, 1) + std::string(29, 'x') + "y");
    ASSERT_GE(wrong->run.trace.size(), 7u + 29u + 2u);
    EXPECT_EQ(wrong->run.trace[7 + 29], "key 121");
    EXPECT_EQ(wrong->run.trace[7 + 30], "pause 1000");
}

TEST(AnswerLine, EnterAtOnceIsJudgedAsAnEmptyAnswer) {
    FixtureCourse course;
    const auto against_digits = RunLesson(course, ToChapter(1, 1) + "<Enter>");
    EXPECT_FALSE(JudgedRight(*against_digits, EventAfterEnter(*against_digits)));
    EXPECT_TRUE(Shows(against_digits->last(), CorrectionScreen(course, 1, 1, "", 0)));

    course.question(1, 1, 1).answer = " ( ) ";
    const auto against_blanks = RunLesson(course, ToChapter(1, 1) + "<Enter>");
    EXPECT_TRUE(JudgedRight(*against_blanks, EventAfterEnter(*against_blanks)));
}

TEST(LeaveCommand, EndsTheChapterWithGradeZeroAndNoScore) {
    const char* const replies[] = {"q", "Q", " q", "(q)", "quit", "((  Q", "q1"};
    const FixtureCourse course;
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        const auto lesson = RunLesson(course, ToChapter(1, 1) + reply + "<Enter>5 6  ");
        EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
        const int after = EventAfterEnter(*lesson);
        // The question's pause, then the chapter menu with its key and two-second pause.
        EXPECT_EQ(lesson->trace_from(after),
                  ExpectedTrace().Pause(1000).Key('5').Pause(2000).Key(' ').Key('6').Pause(2000).Keys("  ").lines);
        // Nothing is drawn for the command: no feedback, no hint, no score lines.
        Canvas expected = QuestionScreen(course, 1, 1, 1);
        expected.Text(171, 80, reply, 14);
        EXPECT_TRUE(Shows(lesson->screen(after), expected));
        EXPECT_TRUE(Shows(lesson->screen(after + 1), MenuScreen(course.chapter_menus[0])));
        EXPECT_EQ(lesson->grades(), Words(GradeTable({{1, 1, 0}})));
    }
}

TEST(LeaveCommand, LeavingAtTheFifthQuestionGivesZeroAfterFourRightAnswers) {
    const FixtureCourse course;
    const auto lesson =
        RunLesson(course, std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 3, "RRRRQ") + "5 6  ");
    EXPECT_EQ(lesson->run.exit_status, 0) << lesson->run.err;
    EXPECT_EQ(EventOf(lesson->run, "pause 1000", 5), EventAfterEnter(*lesson, 5));
    EXPECT_EQ(EventOf(lesson->run, "pause 1500"), 0) << "no score after leaving";
    EXPECT_EQ(lesson->grades(), Words(GradeTable({{1, 3, 0}})));
}

TEST(HintCommand, ShowsTheHintAndWipesASingleRequestLetter) {
    struct Case {
        const char* reply;
    } const cases[] = {{"c"}, {"C"}, {" c"}, {"cx"}, {"(c)"}, {"cos"}, {" (C"}};
    const FixtureCourse course;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto lesson = RunLesson(course, ToChapter(1, 1) + c.reply + "<Enter>");
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        EXPECT_EQ(lesson->run.trace.back(), "key 13") << "the second answer is awaited at once";
        Canvas expected = QuestionScreen(course, 1, 1, 1);
        expected.Text(171, 80, c.reply, 14);
        expected.Text(171, 80, "c", 0).Text(171, 80, "C", 0);  // only the first cell is wiped
        expected.Text(10, 110, "H 1.1.1" + Cp(kHintLabel), 14);
        EXPECT_TRUE(Shows(lesson->last(), expected));
    }
}

TEST(HintCommand, TheSecondReplyIsAlwaysJudgedAsAnAnswer) {
    struct Case {
        const char* name;
        const char* expected_answer;
        const char* first;
        const char* second;
        bool right;
        // clang-format off
    } const cases[] = {
        {"q after a hint is a wrong answer", "111", "c", "q", false},
        {"c after a hint is a wrong answer", "111", "c", "c", false},
        {"the right answer after a hint", "111", "C", "111", true},
        {"an answer that begins with c is a hint request first", "cos x", "cos x", "COS(X)", true},
        {"an answer that begins with q can be given after a hint", "Q1", "c", "q1", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureCourse course;
        course.question(1, 1, 1).answer = c.expected_answer;
        const std::string correction_key = c.right ? "" : " ";
        const auto lesson =
            RunLesson(course, ToChapter(1, 1) + c.first + "<Enter>" + c.second + "<Enter>" + correction_key);
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        EXPECT_EQ(JudgedRight(*lesson, EventAfterEnter(*lesson, 2)), c.right);
        // Either way the chapter goes on with question 2.
        EXPECT_TRUE(Shows(lesson->last(), QuestionScreen(course, 1, 1, 2)));
    }
}

TEST(HintCommand, TheHintStaysWithThePraiseAndGoesWithTheCorrection) {
    const FixtureCourse course;
    Canvas hinted = QuestionScreen(course, 1, 1, 1);
    hinted.Text(171, 80, "c", 14).Text(171, 80, "c", 0).Text(171, 80, "C", 0);
    hinted.Text(10, 110, "H 1.1.1" + Cp(kHintLabel), 14);

    const auto right = RunLesson(course, ToChapter(1, 1) + "c<Enter>111<Enter>");
    const int after_right = EventAfterEnter(*right, 2);
    ASSERT_TRUE(JudgedRight(*right, after_right));
    Canvas praised = hinted;
    praised.Text(171, 80, "111", 14).Utf8Text(150, 90, kPraise[0], 14);
    EXPECT_TRUE(Shows(right->screen(after_right), praised));

    const auto wrong = RunLesson(course, ToChapter(1, 1) + "c<Enter>x<Enter>");
    ASSERT_EQ(wrong->run.exit_status, 120) << wrong->run.err;
    // The correction draws the hint line again in colour 0, which wipes it.
    EXPECT_TRUE(Shows(wrong->last(), CorrectionScreen(course, 1, 1, "x", 0)));
}

TEST(Feedback, PraiseAndRebukeLinesFollowTheFixedSequenceOfTheRun) {
    const FixtureCourse course;
    // Right and wrong answers over three chapters; the k-th feedback of the run draws text
    // 0, 0, 1, 0, 2, 1, 1, 3, 3, 0, 2 of its own table.
    const std::string plan = "RWRWR"
                             "WRRWW"
                             "W";
    const int text_number[] = {0, 0, 1, 0, 2, 1, 1, 3, 3, 0, 2};
    const std::string keys = std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, plan.substr(0, 5)) +
                             ChapterKeys(1, 2, plan.substr(5, 5)) + ChapterKeys(1, 3, plan.substr(10));
    const auto lesson = RunLesson(course, keys);
    ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE("feedback " + std::to_string(k));
        const bool praise = plan[static_cast<std::size_t>(k - 1)] == 'R';
        const int n = text_number[k - 1];
        Canvas expected;
        expected.Utf8Text(150, 90, praise ? kPraise[n] : kRebuke[n], 14);
        // The question's pause follows the feedback; the screen still shows it.
        const int pause = EventOf(lesson->run, "pause 1000", k);
        ASSERT_GT(pause, 0);
        EXPECT_TRUE(ShowsIn(lesson->screen(pause), expected, 150, 90, 319, 97));
    }
}

TEST(Correction, ShowsTheAnswerCutTo14CharactersAndTheSolutionAndWaits) {
    struct Case {
        int s, c;
        const char* answer;
        // clang-format off
    } const cases[] = {
        {1, 1, "2(x + y) - Abcdef"},  // shown as stored, cut to "2(x + y) - Abc"
        {3, 3, "2(x + y) - Abcdef"},  // solution lines 8 pixels apart
        {3, 4, "12345678901234"},      // exactly 14 characters
        {2, 2, "7"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + "." + std::to_string(c.c) + " " + c.answer);
        FixtureCourse course;
        course.question(c.s, c.c, 1).answer = c.answer;
        const auto lesson = RunLesson(course, ToChapter(c.s, c.c) + "x<Enter>");
        ASSERT_EQ(lesson->run.exit_status, 120) << lesson->run.err;
        EXPECT_EQ(lesson->run.trace.back(), "key 13") << "the correction waits for a key";
        EXPECT_TRUE(Shows(lesson->last(), CorrectionScreen(course, c.s, c.c, "x", 0)));
    }
}

TEST(Correction, TheWholeAnswerLineIsJudgedAndComesBackWithTheNextLoad) {
    FixtureCourse course;
    course.question(1, 1, 1).answer = "2(x + y) - Abcdef";
    const auto cut = RunLesson(course, ToChapter(1, 1) + "2(x + y) - Abc<Enter>");
    EXPECT_FALSE(JudgedRight(*cut, EventAfterEnter(*cut)));

    // Wrong first (the correction shortens the line in memory), then the chapter again.
    const std::string keys =
        std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, "WRRRR") + "1" + "2(x+y)-abcdef<Enter>";
    const auto again = RunLesson(course, keys);
    EXPECT_TRUE(JudgedRight(*again, EventAfterEnter(*again, 6)));
}

TEST(Correction, TheSecondCodeOfAKeyAtTheWaitStartsTheNextAnswer) {
    struct Case {
        const char* name;
        const char* keys;  // at the correction wait and then for question 2
        const char* line;
        // clang-format off
    } const cases[] = {
        {"F1: its scan code 59 is the character ;", "<F1>2<Enter>", ";2"},
        {"a second code below 30 is an erase on the empty line", "<0><8>;2<Enter>", ";2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureCourse course;
        course.question(1, 1, 2).answer = ";2";
        const auto lesson = RunLesson(course, ToChapter(1, 1) + "x<Enter>" + c.keys);
        const int after = EventAfterEnter(*lesson, 2);
        EXPECT_TRUE(JudgedRight(*lesson, after));
        EXPECT_TRUE(ShowsIn(lesson->screen(after), AnswerField(c.line), 0, 80, 319, 87));
    }
}

}  // namespace
}  // namespace tutor::testing::lesson
