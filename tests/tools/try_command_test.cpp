// coursetool try: each reply judged as the tutor judges it, with the forms it compares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_course.h"

namespace {

using tutor::testing::TempDir;

// A course source whose first chapter asks for these answers; every other question's answer is 1.
std::string SourceWithAnswers(const std::vector<std::string>& answers) {
    std::string s = "title = \"נושאים\"\nleave = \"סיום\"\n";
    for (int subject = 1; subject <= 5; ++subject) {
        s += "[[subject]]\nname = \"נושא\"\ntitle = \"פרקים\"\nleave = \"חזרה\"\n[[subject.chapter]]\nname = \"פרק\"\n";
        for (std::size_t q = 0; q < 5; ++q) {
            // A short list leaves the rest at 1: with three answers, 1.1.4 and 1.1.5 expect 1.
            // Answers past the fifth are not used. The text goes between quotes as it is, so an
            // answer must hold nothing that needs escaping in TOML.
            const std::string answer = subject == 1 && q < answers.size() ? answers[q] : "1";
            s += "[[subject.chapter.question]]\ntext = [\"חשבו\"]\nsolution = [\"פתרון\"]\nanswer = \"" + answer +
                 "\"\nhint = \"רמז\"\n";
        }
    }
    return s;
}

tutor::testing::ProgramRun Try(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {COURSETOOL, "try"};
    all.insert(all.end(), args.begin(), args.end());
    return tutor::testing::RunProgram(all, dir.path());
}

TEST(TryCommand, TheRepliesTheComparisonMisjudgesAreTakenOrRefusedAsTheTutorDoes) {
    TempDir dir;
    tutor::testing::WriteText(dir.file("course.toml"), SourceWithAnswers({"23/6", "(k+1)(3k+2)/2", "y=2x-2"}));
    // Without its blank the mixed number 2 3/6, which is 2.5, reads as the fraction 23/6, about
    // 3.83, so the reply is taken and the tool adds that its value differs.
    const auto mixed = Try(dir, {dir.file("course.toml"), "1.1.1", "2 3/6"});
    EXPECT_EQ(mixed.status, 0) << mixed.err;
    EXPECT_EQ(mixed.out,
              "1.1.1: the expected answer \"23/6\" is compared as \"23/6\"\n"
              "taken    \"2 3/6\"  compared as \"23/6\" (though it means another value than the expected answer)\n");
    // Without parentheses this reply and the expected answer both become k+13k+2/2, so a different
    // product is taken.
    EXPECT_EQ(Try(dir, {dir.file("course.toml"), "1.1.2", "(k+13)(k+2)/2"}).status, 0);
    // Losing the parentheses turns y=2(x-2), which is 2x-4, into the expected form, while
    // y=2(x-1), which equals 2x-2, becomes Y=2X-1 and is refused. That one refusal makes the
    // status 1 although two replies are taken.
    const auto line = Try(dir, {dir.file("course.toml"), "1.1.3", "y=2(x-2)", "y=2(x-1)", "Y = 2x-2"});
    EXPECT_EQ(line.status, 1) << "one is refused";
    EXPECT_EQ(line.out,
              "1.1.3: the expected answer \"y=2x-2\" is compared as \"Y=2X-2\"\n"
              "taken    \"y=2(x-2)\"  compared as \"Y=2X-2\" (though it means another value than the expected answer)\n"
              "refused  \"y=2(x-1)\"  compared as \"Y=2X-1\" (though it means the same as the expected answer)\n"
              "taken    \"Y = 2x-2\"  compared as \"Y=2X-2\"\n");
}

TEST(TryCommand, CommandsUntypableRepliesAndQuestionsTheCourseLacks) {
    TempDir dir;
    tutor::testing::WriteText(dir.file("course.toml"), SourceWithAnswers({"c=5"}));
    const auto command = Try(dir, {dir.file("course.toml"), "1.1.1", "c = 5", "2€", std::string(30, '1')});
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.out,
              "1.1.1: the expected answer \"c=5\" is compared as \"C=5\"\n"
              "command  \"c = 5\"  compared as \"C=5\": at the first try it is the hint command; after the hint it is "
              "taken\n"
              "cannot be typed  \"2€\": its character 2 is not in the screen's character set\n"
              "cannot be typed  \"" +
                  std::string(30, '1') + "\": the answer line holds 29 characters\n");
    // The built files answer the same; a question the course does not have ends with status 2.
    tutor::testing::FixtureCourse().WriteTo(dir.path());
    // The fixture's answers are the digits of their place, so 2.1.3 expects 213 and the reply
    // matches once its blanks are gone.
    EXPECT_EQ(Try(dir, {dir.path(), "2.1.3", "2 1 3"}).status, 0);
    // Chapter 5, subject 6 and question 6 are each one too high, and 1.1 names no question. The
    // message must go to the error stream, with nothing on standard output.
    for (const char* place : {"2.5.1", "6.1.1", "1.1.6", "1.1"}) {
        const auto missing = Try(dir, {dir.path(), place, "1"});
        EXPECT_EQ(missing.status, 2) << place;
        EXPECT_EQ(missing.out, "") << place;
        EXPECT_NE(missing.err.find("coursetool: "), std::string::npos) << place;
    }
}

}  // namespace
