// The grade history beside the grades file: one line a save, dated, the columns' names first;
// only ever added to, whole lines, and a history that cannot be added to stops nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

#include <ctime>
#include <string>

#include "folder_test.h"
#include "gradebook/grade_history.h"
#include "gradebook/grade_tables.h"
#include "system/record_file.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;

// The folder, the clock and the grade table are set up afresh here, so that whole history lines,
// dates included, can be compared as text.
class GradeHistoryTest : public testing::FolderTest {
protected:
    // Fixing the zone to UTC keeps the expected dates the same on any machine; tzset makes the C
    // library take up the changed TZ.
    void SetUp() override {
        FolderTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        LoadGrades();
        // Comes after LoadGrades, so that a test starts with an empty table whatever the load
        // brought in.
        ClearCurrentGrades();
    }
    std::string History() { return testing::ReadFile(dir.file(kGradeHistoryFile)); }
    TestPlatform platform;
};

TEST_F(GradeHistoryTest, EachSaveAddsItsGradesDated) {
    const std::string header(GradeHistoryHeader());
    const std::string last = "subject 5,chapter 5.1,chapter 5.2,chapter 5.3,chapter 5.4";
    EXPECT_EQ(header.rfind("saved,subject 1,chapter 1.1,chapter 1.2,chapter 1.3,chapter 1.4,subject 2,", 0), 0u);
    EXPECT_EQ(header.substr(header.size() - last.size()), last);
    // "saved" takes 5, then each of five subjects takes 10 for its ",subject 1" and 12 for each of
    // four ",chapter 1.1": 5 + 5 * 58 = 295 characters.
    EXPECT_EQ(header.size(), 5 + 5 * (10 + 4 * 12)) << "a name for each column";
    CurrentGrades.at(1, 1) = 100;
    CurrentGrades.at(1, 0) = 100;
    SaveGrades();
    platform.seconds_now += 3600 + 61;
    // A grade of 0 is still a grade and is written as 0, while a cell without one leaves nothing
    // between its commas.
    CurrentGrades.at(1, 2) = 0;
    CurrentGrades.at(5, 4) = 75;
    CurrentGrades.at(6, 0) = 50;  // the sixth row is no subject's, and left out
    SaveGrades();
    // 25 columns follow the date, so a line has 25 commas: 2 with the grades and 23 after them in
    // the first, 3 and 22 in the second.
    EXPECT_EQ(History(), header + "\n" +                                                    //
                             "2027-01-01 00:00:00,100,100" + std::string(23, ',') + "\n" +  //
                             "2027-01-01 01:01:01,100,100,0" + std::string(22, ',') + "75\n");
    HistoryEntry entry;
    ASSERT_TRUE(ParseGradeHistoryLine(testing::ReadLines(dir.file(kGradeHistoryFile))[2], entry));
    EXPECT_STREQ(entry.saved, "2027-01-01 01:01:01");
    EXPECT_EQ(entry.grades.at(1, 2), 0);
    EXPECT_EQ(entry.grades.at(5, 4), 75);
    EXPECT_EQ(entry.grades.at(6, 0), NoGrade);
}

// The history is not empty, so no header is added; the new line only gets a line break before it,
// without which its date would run on from the "10".
TEST_F(GradeHistoryTest, ALastLineWithoutItsEndIsLeftAsItIsAndTheNewOneStandsOnItsOwn) {
    const std::string foreign = "notes of a parent,\n2027-01-01 00:00:00,10";  // the end cut off
    testing::WriteText(dir.file(kGradeHistoryFile), foreign);
    SaveGrades();
    EXPECT_EQ(History(), foreign + "\n2027-01-01 00:00:00" + std::string(25, ',') + "\n");
    EXPECT_TRUE(platform.diagnostics.empty());
}

TEST_F(GradeHistoryTest, AHistoryThatCannotBeAddedToIsSaidAndStopsNothing) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    } const cases[] = {
        {"marked read-only",
         [](const std::string& p) {
             testing::WriteText(p, "kept\n");
             testing::MarkReadOnly(p);
         },
         "marked read-only"},
        {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names used are relative, so each case works inside a folder of its own and the first
        // case's read-only history is not in the second's way.
        const std::string folder = dir.file(c.what);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chdir(folder.c_str()), 0);
        c.make(kGradeHistoryFile);
        // Two bytes a grade, five grades a row: subject 2 starts at 1 * 5 * 2 = 10 and chapter 2.1
        // at 12.
        testing::WriteBytes("grades", std::vector<std::uint8_t>(60, 0xFF));
        platform.diagnostics.clear();
        CurrentGrades.at(2, 1) = 60;
        SaveGrades();
        EXPECT_EQ(PendingIoError(), 0) << "the history is no reason to stop";
        EXPECT_EQ(testing::ReadBytes("grades")[10], 0xFF) << "subject 2's grade";
        EXPECT_EQ(testing::ReadBytes("grades")[12], 60) << "chapter 2.1: the grades file is saved";
        // Asserted, since the lines below index the first message.
        ASSERT_EQ(platform.diagnostics.size(), 1u);
        EXPECT_NE(platform.diagnostics[0].find("grades-history.csv"), std::string::npos) << platform.diagnostics[0];
        EXPECT_NE(platform.diagnostics[0].find(c.reason), std::string::npos) << platform.diagnostics[0];
    }
}

}  // namespace
}  // namespace tutor
