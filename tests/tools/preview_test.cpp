// The preview of one screen: the very screen a headless run of the tutor waits on at that place,
// on the sample course and on the fixture course; and the screens a course does not have.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/desktop/png_screen.h"
#include "backends/keyboard/key_script.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "course_dump.h"
#include "fixture_course.h"
#include "preview.h"

namespace coursetool {
namespace {

namespace fs = std::filesystem;
using tutor::testing::FixtureCourse;
using tutor::testing::TempDir;

const std::string kSampleCourse = SAMPLE_COURSE_DIR;

// The previous grades of the report cases: some chapters of subject 3, some subjects.
tutor::course_files::Bytes SomeGrades() {
    std::array<std::int16_t, tutor::GradeTable::kCells> words;
    words.fill(tutor::NoGrade);
    words[0] = 72, words[2 * 5] = 64, words[2 * 5 + 1] = 100, words[2 * 5 + 3] = 0, words[4 * 5] = 35;
    return tutor::course_files::GradesBytes(words);
}

// A course folder of the test's own: the sample course's built files or the fixture course.
void WriteCourse(bool sample, const std::string& dir) {
    if (!sample) return FixtureCourse().WriteTo(dir);
    // The ten course files alone: the built folder may hold a grades file and key scripts too.
    for (const NamedFile& file : NamedFiles(CourseFiles{}))
        fs::copy_file(fs::path(kSampleCourse) / file.name, fs::path(dir) / file.name);
}

// The expected answer of question q of chapter c of subject s, as stored in the course, typed and
// ended with Enter: a key script.
std::string TypedAnswer(const std::string& dir, int s, int c, int q) {
    const std::vector<std::uint8_t> bank = tutor::testing::ReadBytes(dir + "/" + tutor::QuestionBankFile(s).text);
    tutor::ChapterRecord record;
    std::memcpy(&record, &bank.at(static_cast<std::size_t>(c - 1) * sizeof record), sizeof record);
    std::string answer = std::string(record.AnswerLine(q).view());
    while (!answer.empty() && answer.back() == ' ') answer.pop_back();
    std::string keys;
    for (unsigned char code : answer) keys += tutor::KeyScriptText(code);
    return keys + "<Enter>";
}

// The keys of chapter c of subject s up to question q: the chapter's choice and the answers before q.
std::string IntoQuestion(const std::string& dir, int s, int c, int q) {
    std::string keys = "   " + std::to_string(s) + std::to_string(c);
    for (int k = 1; k < q; ++k) keys += TypedAnswer(dir, s, c, k);
    return keys;
}

struct PreviewCase {
    std::vector<std::string> words;
    std::string answer;  // for a correction; "" for the default
    bool grades;         // a grades file of previous grades
    // The tutor's keys up to the screen, written for the course in the folder.
    std::string (*keys)(const std::string& dir);
};

const PreviewCase kCases[] = {
    {{"title"}, "", false, [](const std::string&) { return std::string(); }},
    {{"intro1"}, "", false, [](const std::string&) { return std::string(" "); }},
    {{"intro2"}, "", false, [](const std::string&) { return std::string("<Enter>x"); }},
    {{"menu"}, "", false, [](const std::string&) { return std::string("   "); }},
    {{"menu", "2"}, "", false, [](const std::string&) { return std::string("   2"); }},
    {{"question", "1.1.1"}, "", false, [](const std::string& d) { return IntoQuestion(d, 1, 1, 1); }},
    {{"question", "2.3.4"}, "", false, [](const std::string& d) { return IntoQuestion(d, 2, 3, 4); }},
    // The compact layout of the last chapters of subject 3.
    {{"question", "3.4.5"}, "", false, [](const std::string& d) { return IntoQuestion(d, 3, 4, 5); }},
    {{"correction", "1.2.3"}, "", false, [](const std::string& d) { return IntoQuestion(d, 1, 2, 3) + "?<Enter>"; }},
    {{"correction", "3.3.2"},
     "שלום π",
     false,
     [](const std::string& d) { return IntoQuestion(d, 3, 3, 2) + "שלום<Space>π<Enter>"; }},
    {{"correction", "4.1.1"},
     "12345678901234567890123456789",
     false,
     [](const std::string& d) { return IntoQuestion(d, 4, 1, 1) + "12345678901234567890123456789"; }},
    {{"hint", "5.4.5"}, "", false, [](const std::string& d) { return IntoQuestion(d, 5, 4, 5) + "c<Enter>"; }},
    {{"report", "3"}, "", false, [](const std::string&) { return std::string("   35"); }},
    {{"report", "3"}, "", true, [](const std::string&) { return std::string("   35"); }},
    {{"report"}, "", true, [](const std::string&) { return std::string("   6"); }},
};

std::string Named(const PreviewCase& c) {
    std::string name;
    for (const std::string& word : c.words) name += (name.empty() ? "" : " ") + word;
    return name + (c.answer.empty() ? "" : " --answer " + c.answer) + (c.grades ? " with grades" : "");
}

class PreviewOfCourse : public ::testing::TestWithParam<bool> {};

TEST_P(PreviewOfCourse, IsTheScreenTheTutorWaitsOnThere) {
    for (const PreviewCase& c : kCases) {
        SCOPED_TRACE(Named(c));
        TempDir course, scratch;
        WriteCourse(GetParam(), course.path());
        const std::string grades = c.grades ? scratch.file("previous-grades") : "";
        if (c.grades) tutor::testing::WriteBytes(grades, SomeGrades());

        PreviewScreen screen;
        ASSERT_EQ(ParsePreviewScreen(c.words, screen), "");
        if (!c.answer.empty()) screen.answer = c.answer;
        tutor::Framebuffer frame;
        ASSERT_EQ(DrawPreview(course.path(), screen, grades, frame), "");
        ASSERT_EQ(tutor::WriteScreenPng(scratch.file("preview.png"), frame), "");
        EXPECT_FALSE(tutor::testing::Exists(course.file(tutor::kGradesFile))) << "the course folder was touched";

        if (c.grades) tutor::testing::WriteBytes(course.file(tutor::kGradesFile), SomeGrades());
        tutor::testing::RunOptions options;
        options.screens = true;
        const tutor::testing::RunResult run = tutor::testing::RunTutor(course.path(), c.keys(course.path()), options);
        ASSERT_EQ(run.exit_status, 120) << run.err;
        const std::vector<std::string> names = tutor::testing::ScreenNames(run);
        ASSERT_FALSE(names.empty());
        ASSERT_NE(names.back().find("-key.png"), std::string::npos);
        const tutor::testing::Screen expected = tutor::testing::LoadScreen(run.screens + "/" + names.back());
        const tutor::testing::Screen shown = tutor::testing::LoadScreen(scratch.file("preview.png"));
        EXPECT_EQ(shown.width, expected.width);
        EXPECT_TRUE(shown.pixels == expected.pixels) << "the preview differs from " << names.back();
    }
}

INSTANTIATE_TEST_SUITE_P(SampleAndFixture, PreviewOfCourse, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "SampleCourse" : "FixtureCourse");
                         });

// What DrawPreview says of a screen on a course, with the course changed first.
std::string PreviewProblem(const std::vector<std::string>& words, void (*change)(FixtureCourse&),
                           const std::string& answer = "?") {
    TempDir course;
    FixtureCourse fixture;
    if (change != nullptr) change(fixture);
    fixture.WriteTo(course.path());
    PreviewScreen screen;
    const std::string parsed = ParsePreviewScreen(words, screen);
    if (!parsed.empty()) return parsed;
    screen.answer = answer;
    tutor::Framebuffer frame;
    return DrawPreview(course.path(), screen, "", frame);
}

TEST(Preview, ScreensTheCourseDoesNotHaveAreNamed) {
    struct Case {
        std::vector<std::string> words;
        void (*change)(FixtureCourse&);
        std::string answer;
        std::string problem;
    };
    const Case cases[] = {
        {{"menu", "6"}, nullptr, "?", "there is no subject 6: a course has subjects 1-5"},
        {{"report", "0"}, nullptr, "?", "there is no subject 0"},
        {{"question", "1.5.1"}, nullptr, "?", "there is no chapter 5 in subject 1: its menu lists 4 chapter(s)"},
        {{"hint", "2.0.1"}, nullptr, "?", "there is no chapter 0 in subject 2"},
        {{"question", "2.2.2"},
         [](FixtureCourse& f) {
             f.chapter_menus[1].items = {"1 one", "2 back"};
         },
         "?",
         "there is no chapter 2 in subject 2: its menu lists 1 chapter(s)"},
        {{"correction", "1.1.6"}, nullptr, "?", "there is no question 6: a chapter has questions 1-5"},
        // An earlier answer the answer line takes as the leave command.
        {{"question", "4.2.3"},
         [](FixtureCourse& f) { f.question(4, 2, 2).answer = "q1"; },
         "?",
         "the expected answer of question 4.2.2 is taken as the leave command at the first try, "
         "so the run never shows question 4.2.3"},
        {{"correction", "1.1.2"},
         nullptr,
         "112",
         "the answer \"112\" is right: question 1.1.2 shows no correction after it"},
        {{"correction", "1.1.2"}, nullptr, " ( 1 1 2 )", "is right"},
        {{"correction", "1.1.2"}, nullptr, "Q", "the answer \"Q\" is the leave command, not a wrong answer"},
        {{"correction", "1.1.2"}, nullptr, "c", "is the hint command"},
        {{"correction", "1.1.2"}, nullptr, "1234567890123456789012345678901", "longer than the answer line"},
        {{"question"}, nullptr, "?", "question takes S.C.Q"},
        {{"question", "1.2"}, nullptr, "?", "question takes S.C.Q"},
        {{"title", "1"}, nullptr, "?", "title takes nothing more"},
        {{"menu", "x"}, nullptr, "?", "menu takes at most a subject number"},
        {{"score"}, nullptr, "?", "no screen score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : std::string()));
        const std::string problem = PreviewProblem(c.words, c.change, c.answer);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << "[" << problem << "]";
    }
}

// A file the run needs stops it as it stops the tutor, with the tutor's own report line.
TEST(Preview, AStopOfTheTutorIsReportedWithItsReportLine) {
    TempDir course;
    FixtureCourse().WriteTo(course.path());
    fs::remove(course.file("blank.pic"));
    PreviewScreen screen;
    ASSERT_EQ(ParsePreviewScreen({"question", "1.1.1"}, screen), "");
    tutor::Framebuffer frame;
    const std::string problem = DrawPreview(course.path(), screen, "", frame);

    const tutor::testing::RunResult run = tutor::testing::RunTutor(course.path(), "   11");
    ASSERT_EQ(run.exit_status, 2);
    // The tutor's line goes on to say where it read the course files from, which the preview was given.
    EXPECT_EQ(run.err.rfind(problem + ". The course files are read from the current folder", 0), 0u) << run.err;
    EXPECT_NE(problem.find("blank.pic"), std::string::npos) << problem;
}

// The command: a course source is built on the way and gives the screens of its built folder; a
// screen the course lacks or a source that does not build ends it with status 1.
TEST(Preview, TheCommandTakesASourceOrAFolder) {
    TempDir course, scratch;
    FixtureCourse().WriteTo(course.path());
    const std::string source = scratch.file("course.toml");
    std::string toml, problem;
    ASSERT_TRUE(DumpCourse(course.path(), toml, problem, source)) << problem;
    tutor::testing::WriteText(source, toml);
    tutor::testing::WriteText(scratch.file("broken.toml"), "title = 1\n");

    auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {std::string(TEST_OUTPUT_DIR) + "/coursetool", "preview"};
        all.insert(all.end(), args.begin(), args.end());
        return tutor::testing::RunProgram(all, scratch.path()).status;
    };
    const std::vector<std::string> screen = {"correction", "2.1.3", "--answer", "x"};
    for (const std::string& from : {course.path(), source}) {
        std::vector<std::string> args = {from, "-o", scratch.file("preview.png")};
        args.insert(args.end(), screen.begin(), screen.end());
        ASSERT_EQ(run(args), 0) << tutor::testing::ReadFile(scratch.file("err"));
        fs::rename(scratch.file("preview.png"), scratch.file(from == source ? "source.png" : "folder.png"));
    }
    EXPECT_TRUE(tutor::testing::LoadScreen(scratch.file("source.png")).pixels ==
                tutor::testing::LoadScreen(scratch.file("folder.png")).pixels);

    EXPECT_EQ(run({course.path(), "menu", "7", "-o", scratch.file("bad.png")}), 1);
    EXPECT_EQ(tutor::testing::ReadFile(scratch.file("err")),
              "coursetool: there is no subject 7: a course has subjects 1-5\n");
    EXPECT_EQ(run({course.path(), "menu", "--answer", "x", "-o", scratch.file("bad.png")}), 1);
    EXPECT_EQ(run({scratch.file("broken.toml"), "title", "-o", scratch.file("bad.png")}), 1);
    EXPECT_FALSE(tutor::testing::Exists(scratch.file("bad.png")));
}

}  // namespace
}  // namespace coursetool
