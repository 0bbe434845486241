// The worked example of docs/course-source.md: its course source builds without a problem, with
// the title picture of its own, and the tutor plays it to its normal end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course_build.h"
#include "course_source.h"
#include "fixture_course.h"
#include "grade_book_text.h"
#include "picture_convert.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// Every question of the course answered with its expected answer: each subject, each of its
// chapters, the chapter menu's leave item, the subject report; then the subject menu's leave item,
// the overall report and the last screen.
std::string EveryAnswerRight(const Course& course) {
    std::string keys = tutor::testing::kThroughIntroduction;
    for (std::size_t s = 0; s < course.subjects.size(); ++s) {
        const SourceSubject& subject = course.subjects[s];
        keys += std::to_string(s + 1);
        for (std::size_t c = 0; c < subject.chapters.size(); ++c) {
            keys += std::to_string(c + 1);
            for (const SourceQuestion& question : subject.chapters[c].questions)
                keys += question.answer.text + "<Enter>";
        }
        keys += std::to_string(subject.chapters.size() + 1) + "<Enter>";
    }
    return keys + std::to_string(course.subjects.size() + 1) + "<Enter><Enter>";
}

TEST(WorkedExample, BuildsWithoutAProblemAndPlaysToTheEnd) {
    Course course;
    Diagnostics diagnostics;
    ASSERT_TRUE(ReadCourse(EXAMPLE_COURSE_SOURCE, course, diagnostics));
    const CourseFiles files = BuildCourse(course, diagnostics);
    EXPECT_EQ(diagnostics.Errors(), 0);
    EXPECT_EQ(diagnostics.Warnings(), 0) << "the example's check finds nothing";

    // The title picture is the example's own PNG, the other three the tool's.
    tutor::course_files::Bytes title;
    ASSERT_EQ(PngFileToPicture(course.folder + "/" + course.pictures[0].path, title), "");
    EXPECT_EQ(files.pictures[0], title);

    TempDir dir;
    std::string problem;
    ASSERT_TRUE(WriteCourseFiles(files, dir.path(), problem)) << problem;
    const tutor::testing::RunResult run = tutor::testing::RunTutor(dir.path(), EveryAnswerRight(course));
    EXPECT_EQ(run.exit_status, 0) << run.err;

    std::vector<GradeBookRow> rows;
    ASSERT_TRUE(ReadGradeBook(dir.path(), rows, problem)) << problem;
    ASSERT_FALSE(rows.empty());
    for (const GradeBookRow& row : rows) EXPECT_EQ(row.grade, 100) << row.subject << "." << row.chapter;
    EXPECT_EQ(rows.front().name, course.subjects.front().name.text);
}

// The page shows the beginning of the example's source as the file has it.
TEST(WorkedExample, ThePageShowsTheSourceWordForWord) {
    const std::string example = EXAMPLE_COURSE_SOURCE;
    const std::string folder = example.substr(0, example.rfind('/'));
    const std::string page = tutor::testing::ReadFile(folder + "/../course-source.md");
    const std::string marker = "<!-- the beginning of docs/example/course.toml, word for word -->\n```toml\n";
    const std::size_t begin = page.find(marker);
    ASSERT_NE(begin, std::string::npos) << "the page marks the example's source";
    const std::size_t start = begin + marker.size();
    const std::string shown = page.substr(start, page.find("```", start) - start);
    EXPECT_NE(shown.find("[[subject.chapter.question]]"), std::string::npos);
    EXPECT_EQ(tutor::testing::ReadFile(example).substr(0, shown.size()), shown);
}

}  // namespace
}  // namespace coursetool
