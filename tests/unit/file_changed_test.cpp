// The platform hears of every close of a file the program changed, and of no other: a browser
// keeps its storage up to date from these.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "fixture_course.h"
#include "folder_test.h"
#include "gradebook/grade_tables.h"
#include "system/record_file.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;
using Names = std::vector<std::string>;

class FileChangedTest : public testing::FolderTest {
protected:
    TestPlatform platform;
};

TEST_F(FileChangedTest, CreatingTheGradesFileAtStartUpIsAChange) {
    LoadGrades();
    EXPECT_EQ(platform.files_changed, Names{"grades"});
    EXPECT_EQ(testing::ReadBytes(dir.file("grades")).size(), 60u) << "heard of after the bytes are there";
}

TEST_F(FileChangedTest, ReadingAnExistingGradesFileIsNone) {
    testing::WriteBytes(dir.file("grades"), std::vector<std::uint8_t>(60, 0xFF));
    LoadGrades();
    EXPECT_TRUE(platform.files_changed.empty());
}

TEST_F(FileChangedTest, EverySaveIsOne) {
    testing::WriteBytes(dir.file("grades"), std::vector<std::uint8_t>(60, 0xFF));
    LoadGrades();
    ClearCurrentGrades();
    CurrentGrades.at(1, 1) = 80;
    SaveGrades();
    SaveGrades();
    EXPECT_EQ(platform.files_changed, (Names{"grades", "grades-history.csv", "grades", "grades-history.csv"}));
}

TEST_F(FileChangedTest, ReadingCourseRecordsIsNone) {
    testing::WriteBytes(dir.file("f_tab.dat"), std::vector<std::uint8_t>(6 * 275, 0));
    std::vector<std::uint8_t> record(275);
    ReadRecordAt("f_tab.dat", 275, 2, record.data());
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_TRUE(platform.files_changed.empty());
}

TEST_F(FileChangedTest, AFailedSaveIsNone) {
    LoadGrades();
    platform.files_changed.clear();
    ::unlink(dir.file("grades").c_str());
    SaveGrades();
    EXPECT_EQ(PendingIoError(), kIoFileNotOpen);
    EXPECT_TRUE(platform.files_changed.empty());
}

TEST_F(FileChangedTest, EmptyingAFileIsOneEvenWithoutAWrite) {
    RecordFile file;
    AssignFile(file, "scratch", 2);
    RewriteFile(file);
    CloseFile(file);
    // Reopened and only read: no change.
    ResetFile(file);
    CloseFile(file);
    // Opened again over a changed handle that was never closed: the first is heard of then.
    RewriteFile(file);
    ResetFile(file);
    CloseFile(file);
    EXPECT_EQ(platform.files_changed, (Names{"scratch", "scratch"}));
    EXPECT_EQ(PendingIoError(), 0);
}

}  // namespace
}  // namespace tutor
