// Every text of the bundled courses and of the worked example, laid out as the course tool lays it
// and drawn where the lesson draws it, reads back from the screen as its source writes it (the
// formulas' backquotes aside): what the web page's text of the screen says.
#include <gtest/gtest.h>

#include <string>

#include "course_source.h"
#include "screen/shown_text.h"
#include "screen_text_layout.h"
#include "test_platform.h"

namespace coursetool {
namespace {

std::string WithoutBackquotes(const std::string& typed) {
    std::string out;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '`')
            out += typed[i];
        else if (i + 1 < typed.size() && typed[i + 1] == '`')
            out += typed[i++];
    }
    return out;
}

class CourseTextsReadBack : public ::testing::Test {
protected:
    void SetUp() override { tutor::testing::ResetWithOpenScreen(); }

    // The text laid out for a place of width characters at x, drawn with what the lesson puts
    // before it (a menu item's number) and after it on the screen (the hint's label), and read back.
    void ReadsBack(const SourceLine& line, int x, int width, const std::string& added = "",
                   const std::string& label = "", const std::string& label_read = "") {
        if (line.text.empty()) return;
        LayoutOptions options;
        options.bidi = line.bidi;
        options.align = line.align;
        options.width = width;
        const LaidOutText laid = LayOut(added + line.text, options);
        ASSERT_TRUE(laid.ok) << line.text;
        tutor::ResetGraphics();
        int driver = tutor::CGA, mode = tutor::CGAC0;
        tutor::initgraph(driver, mode, " ");
        std::string drawn = laid.bytes;
        std::string label_bytes;
        int bad_column = 0;
        ASSERT_TRUE(Utf8ToScreenBytes(label, label_bytes, bad_column));
        drawn += label_bytes;
        tutor::outtextxy(x, 50, reinterpret_cast<const std::uint8_t*>(drawn.data()), static_cast<int>(drawn.size()));
        const std::vector<tutor::ShownLine> lines = tutor::ShownLines();
        ASSERT_EQ(lines.size(), 1u) << line.text;
        EXPECT_EQ(lines[0].text, label_read + WithoutBackquotes(added + line.text)) << "line " << line.place.line;
        ++texts_;
    }

    void AllTexts(const std::string& path) {
        Course course;
        Diagnostics diagnostics;
        ASSERT_TRUE(ReadCourse(path, course, diagnostics)) << path;
        auto item = [&](const SourceLine& line, int n) {
            ReadsBack(line, tutor::kMenuItemX, kMenuItemWidth, course.numbered ? std::to_string(n) + ". " : "");
        };
        ReadsBack(course.title, tutor::kMenuTitleX, kMenuTitleWidth);
        int s = 0;
        for (const SourceSubject& subject : course.subjects) {
            item(subject.name, ++s);
            ReadsBack(subject.title, tutor::kMenuTitleX, kMenuTitleWidth);
            int c = 0;
            for (const SourceChapter& chapter : subject.chapters) {
                item(chapter.name, ++c);
                for (const SourceQuestion& question : chapter.questions) {
                    for (const SourceLine& line : question.text) ReadsBack(line, tutor::kQuestionX, kQuestionWidth);
                    for (const SourceLine& line : question.solution) ReadsBack(line, tutor::kQuestionX, kQuestionWidth);
                    ReadsBack(question.hint, tutor::kHintX, kHintWidth, "", " : זמר", "רמז : ");
                }
            }
        }
    }

    tutor::testing::TestPlatform platform;
    int texts_ = 0;  // read back so far
};

TEST_F(CourseTextsReadBack, EveryTextOfTheBundledCoursesAndTheWorkedExample) {
    const std::string sample = SAMPLE_COURSE_SOURCE;
    const std::string folder = sample.substr(0, sample.rfind('/'));
    for (const std::string& path : {sample, folder + "/five-unit-course.toml", std::string(EXAMPLE_COURSE_SOURCE)}) {
        SCOPED_TRACE(path);
        const int before = texts_;
        AllTexts(path);
        EXPECT_GT(texts_ - before, 50) << "the course's texts were read";
    }
}

}  // namespace
}  // namespace coursetool
