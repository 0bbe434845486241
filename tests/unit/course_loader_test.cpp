/*
 * Loads menus and chapters from course files and checks both the records in memory and the pending
 * I/O error. The fixture writes a whole course into a test folder; tests then cut, remove or alter
 * a file, load through LoadMenu or LoadChapter and look at CurrentMenu, CurrentChapter and
 * PendingIoError. The error is shared state that stays until IoResult collects it. The last two
 * tests work on RecordFile directly, without the course.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "course/menu_table.h"
#include "course/question_bank.h"
#include "fixture_course.h"
#include "folder_test.h"
#include "system/record_file.h"
#include "test_platform.h"

namespace tutor {
namespace {

class CourseLoaderTest : public testing::FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the course would still be written after a failed set-up.
        if (HasFatalFailure()) return;
        course.WriteTo(dir.path());
    }
    testing::FixtureCourse course;
};

TEST_F(CourseLoaderTest, MenusAndChaptersLoadByRecord) {
    LoadMenu(6);
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(CurrentMenu.ItemCount(), 6);
    EXPECT_EQ(CurrentMenu.Title.view(), "SUBJECTS");
    EXPECT_EQ(CurrentMenu.Item(6).view(), "6 Leave");
    LoadMenu(3);
    EXPECT_EQ(CurrentMenu.Title.view(), "SUBJECT 3");
    LoadChapter(2, 4);
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(CurrentChapter.QuestionLine(5, 5).view(), "Q 2.4.5 line 5");
    EXPECT_EQ(CurrentChapter.SolutionLine(1, 4).view(), "S 2.4.1 4");
    EXPECT_EQ(CurrentChapter.AnswerLine(3).view(), "243");
    EXPECT_EQ(CurrentChapter.HintLine(5).view(), "H 2.4.5");
}

// A menu record has 275 bytes, so menu 6 fills bytes 1375 to 1649. A file of 1375 bytes gives it
// nothing, and one of 1385 gives it the first ten bytes: the item count changes although the load
// ends with error 100.
TEST_F(CourseLoaderTest, FailedLoadsLeavePendingErrors) {
    struct Case {
        const char* what;
        long size;  // the size the menu table is cut to, or -1 to remove it
        bool read_only;
        int code;
        bool menu_changed;
    } const cases[] = {
        {"missing", -1, false, 103, false},
        {"read-only", 1650, true, 103, false},
        {"the record wholly behind the end", 1375, false, 100, false},
        {"the file ends inside the record", 1375 + 10, false, 100, true},
        {"longer than needed", 1700, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTutorState();
        ::chmod("f_tab.dat", 0644);
        // The write permission is given back first, because the read-only case leaves a file that
        // could not be written anew.
        course.WriteTo(dir.path());
        std::vector<std::uint8_t> bytes = testing::ReadBytes("f_tab.dat");
        bytes.resize(static_cast<std::size_t>(c.size < 0 ? 0 : c.size), 0);
        if (c.size < 0)
            ::unlink("f_tab.dat");
        else
            testing::WriteBytes(dir.file("f_tab.dat"), bytes);
        if (c.read_only) testing::MarkReadOnly(dir.file("f_tab.dat"));
        std::memset(static_cast<void*>(&CurrentMenu), 0xAA, sizeof CurrentMenu);
        // A loaded menu 6 has 6 items, so a count of 2 shows that the load left the menu alone.
        CurrentMenu.SetItemCount(2);
        LoadMenu(6);
        EXPECT_EQ(PendingIoError(), c.code);
        if (c.code != 0) {
            EXPECT_NE(std::string(PendingIoErrorDetail()).find("f_tab.dat"), std::string::npos);
        }
        if (c.menu_changed) {
            EXPECT_EQ(CurrentMenu.ItemCount(), 6);
        } else {
            EXPECT_EQ(CurrentMenu.ItemCount(), 2);
        }
        if (c.size == 1385) {
            // The ten bytes read end long before item 6. Its length byte is still the 0xAA of the
            // fill, 170, which is cut to 38; a full load would give 7, for "6 Leave".
            EXPECT_EQ(CurrentMenu.Item(6).length, 38) << "the rest of the record stays as it was";
        }
    }
}

TEST_F(CourseLoaderTest, OutOfRangeLengthsAndCountsAreCut) {
    std::vector<std::uint8_t> table = testing::ReadBytes("f_tab.dat");
    table[1375] = 200;      // ItemCount 200
    table[1375 + 2] = 255;  // title length 255
    testing::WriteBytes(dir.file("f_tab.dat"), table);
    LoadMenu(6);
    EXPECT_EQ(CurrentMenu.ItemCount(), 6);
    EXPECT_EQ(CurrentMenu.Title.size(), 38);

    std::vector<std::uint8_t> bank = testing::ReadBytes("ftx1.que");
    bank[33 * 4] = 99;  // line 5
    testing::WriteBytes(dir.file("ftx1.que"), bank);
    LoadChapter(1, 1);
    EXPECT_EQ(CurrentChapter.Line(5).size(), 32);
}

TEST_F(CourseLoaderTest, AMissingBankDisturbsOnlyItsSubject) {
    ::unlink("ftx4.que");
    LoadChapter(3, 1);
    EXPECT_EQ(PendingIoError(), 0);
    LoadChapter(4, 1);
    EXPECT_EQ(PendingIoError(), 103);
    EXPECT_EQ(CurrentChapter.AnswerLine(1).view(), "311") << "unchanged by the failed load";
    IoResult();
    LoadChapter(3, 4);
    std::vector<std::uint8_t> bank = testing::ReadBytes("ftx3.que");
    // A chapter takes 1815 bytes. Three of them end at byte 5445, just where chapter 4 would
    // begin, so its load reads nothing and gives 100.
    bank.resize(3 * 1815);
    testing::WriteBytes(dir.file("ftx3.que"), bank);
    LoadChapter(3, 4);
    EXPECT_EQ(PendingIoError(), 100);
}

TEST(PendingIoError, OneCodeSetByFailuresOnly) {
    ResetTutorState();
    testing::TempDir dir;
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    testing::WriteBytes(dir.file("f"), std::vector<std::uint8_t>(10, 1));
    RecordFile f;
    AssignFile(f, "missing", 2);
    ResetFile(f);
    EXPECT_EQ(PendingIoError(), 2);
    // The file never opened, so the seek fails too, and its 103 replaces the 2 of the failed open.
    SeekRecord(f, 0);
    EXPECT_EQ(PendingIoError(), 103) << "a later failure overwrites the code";
    RecordFile g;
    AssignFile(g, "f", 2);
    ResetFile(g);
    std::uint8_t buffer[2];
    ReadRecords(g, buffer, 1);
    CloseFile(g);
    EXPECT_EQ(PendingIoError(), 103) << "successful operations leave it alone";
    EXPECT_NE(std::string(PendingIoErrorDetail()).find("missing"), std::string::npos);
    EXPECT_EQ(IoResult(), 103);
    EXPECT_EQ(PendingIoError(), 0) << "collecting the code clears it";
    // The process leaves the folder before dir goes out of scope, so that later tests do not start
    // inside it.
    ASSERT_EQ(::chdir("/"), 0);
}

// A file is read-only to the tutor when none of its write bits is set, whoever runs it: the
// mode bits decide, not whether the system would let this user write.
TEST(PendingIoError, AFileIsMarkedReadOnlyOnlyWhenNoOneMayWriteIt) {
    struct Case {
        mode_t mode;
        bool read_only;
    } const cases[] = {
        {0444, true}, {0644, false}, {0464, false}, {0446, false},  // each write bit alone is enough
    };
    ResetTutorState();
    testing::TempDir dir;
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
        testing::WriteBytes(dir.file("f"), std::vector<std::uint8_t>(4, 1));
        // The mode is set after the file is written, since the umask could change a mode given at
        // creation and 0444 would block the write.
        ASSERT_EQ(::chmod(dir.file("f").c_str(), c.mode), 0);
        RecordFile f;
        AssignFile(f, "f", 2);
        ResetFile(f);
        const std::string detail = PendingIoErrorDetail();
        // Only the wording is checked for the other modes: with 0464 or 0446 the owner has no
        // write bit, so the open may still fail for an ordinary user, but not as marked read-only.
        EXPECT_EQ(detail.find("it is marked read-only") != std::string::npos, c.read_only) << detail;
        if (c.read_only) {
            EXPECT_EQ(PendingIoError(), kIoAccessDenied);
        }
        // The code is collected before and after the close, as closing a file that did not open
        // may set one again, and the next case must start with none.
        IoResult();
        CloseFile(f);
        IoResult();
        ::unlink(dir.file("f").c_str());
    }
    ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace tutor
