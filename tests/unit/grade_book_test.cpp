#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixture_course.h"
#include "folder_test.h"
#include "gradebook/chapter_score.h"
#include "gradebook/grade_tables.h"
#include "gradebook/number_text.h"
#include "screen/graphics.h"
#include "system/record_file.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;

// Only values from 0 to 100 count, so in the first case the 0 does and NoGrade does not: 155 / 3 =
// 51.67 gives 52. If the counted grades add up to 0 the result is NoGrade, yet a mean that merely
// rounds to 0 stays 0, as 1 / 4 does.
TEST(AverageGrade, RoundedMeanOfTheGradesThatCount) {
    struct Case {
        std::vector<std::int16_t> chapters;
        std::int16_t mean;
        // clang-format off
    } const cases[] = {
        {{80, 75, NoGrade, 0}, 52},
        {{85, 90, NoGrade, NoGrade}, 88},
        {{0, 0, NoGrade, NoGrade}, NoGrade},
        {{NoGrade, NoGrade, NoGrade, NoGrade}, NoGrade},
        {{100, NoGrade, NoGrade, NoGrade}, 100},
        {{1, 0, 0, 0}, 0},
        {{101, -5, 50, 200}, 50},
        {{99, 100, 100, 100}, 100},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The tables are global, so a case would otherwise start with the grades of the one
        // before.
        ResetTutorState();
        ClearCurrentGrades();
        for (int j = 1; j <= 4; ++j) CurrentGrades.at(2, j) = c.chapters[static_cast<std::size_t>(j - 1)];
        CurrentGrades.at(2, 0) = 100;  // the subject grade is not among the chapters
        EXPECT_EQ(AverageGrade(2), c.mean);
    }
}

TEST(AverageGrade, OverallMeanOfTheSubjectGradesRowSixIncluded) {
    ResetTutorState();
    ClearCurrentGrades();
    CurrentGrades.at(1, 0) = 80;
    CurrentGrades.at(2, 0) = 65;
    // 145 / 2 = 72.5 gives 73: a half goes up, where rounding to the even neighbour would give 72.
    EXPECT_EQ(AverageGrade(0), 73);
    CurrentGrades.at(6, 0) = 20;
    // Row 6 joins in: (80 + 65 + 20) / 3 = 55.
    EXPECT_EQ(AverageGrade(0), 55);
    CurrentGrades.at(1, 1) = 100;  // chapter grades play no part
    // A negative row is taken like 0 and gives the overall mean.
    EXPECT_EQ(AverageGrade(-3), 55);
}

TEST(GradeText, ShortestDecimalOrDash) {
    EXPECT_EQ(GradeText(0).view(), "0");
    EXPECT_EQ(GradeText(7).view(), "7");
    EXPECT_EQ(GradeText(100).view(), "100");
    EXPECT_EQ(GradeText(101).view(), "-");
    EXPECT_EQ(GradeText(-1).view(), "-");
    EXPECT_EQ(GradeText(-5).view(), "-");
    // The lowest 16-bit value has no positive counterpart in that width, so it can't be turned
    // into digits by negating it as a 16-bit number.
    EXPECT_EQ(NumberText(-32768).view(), "-32768");
}

class GradesFileTest : public testing::FolderTest {
protected:
    std::vector<std::uint8_t> File() { return testing::ReadBytes(dir.file("grades")); }
    TestPlatform platform;
};

// A flush of a file to the disk as the flush call saw it: which file, what it held then, and how
// many closes of changed files the platform had heard of by then.
struct FlushSeen {
    ino_t file;
    std::vector<std::uint8_t> bytes;
    std::size_t closes_heard;
};

class FlushWatch;
FlushWatch* g_watch = nullptr;

// Sees every flush while it lives, runs `at_flush` at each, then lets the flush go to the disk.
class FlushWatch {
public:
    explicit FlushWatch(const TestPlatform& platform, std::function<void()> at_flush = {})
        : platform_(platform), at_flush_(std::move(at_flush)) {
        g_watch = this;
        SetDiskFlushCall(&Seen);
    }
    ~FlushWatch() {
        SetDiskFlushCall(nullptr);
        g_watch = nullptr;
    }
    FlushWatch(const FlushWatch&) = delete;
    FlushWatch& operator=(const FlushWatch&) = delete;

    std::vector<FlushSeen> flushes;

private:
    static int Seen(int handle) {
        struct stat st;
        if (::fstat(handle, &st) != 0) return -1;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        if (::pread(handle, bytes.data(), bytes.size(), 0) != st.st_size) return -1;
        g_watch->flushes.push_back({st.st_ino, bytes, g_watch->platform_.files_changed.size()});
        if (g_watch->at_flush_) g_watch->at_flush_();
        return ::fsync(handle);
    }
    const TestPlatform& platform_;
    std::function<void()> at_flush_;
};

ino_t FileNumber(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(GradesFileTest, MissingFileIsCreatedWithNoGrades) {
    LoadGrades();
    // Six rows of five 16-bit words make 60 bytes, and a word of two 0xFF bytes is -1, which reads
    // as NoGrade.
    EXPECT_EQ(File(), std::vector<std::uint8_t>(60, 0xFF));
    EXPECT_EQ(PendingIoError(), 0);
    for (int r = 1; r <= 6; ++r)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(PreviousGrades.at(r, j), NoGrade);
}

// The names in a folder, in order.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(GradesFileTest, TheCreatedFileIsAnOrdinaryFileAndNoOtherNameStays) {
    // With this mask an ordinary creation gives 0666 less 022, which is 0644. The mask belongs to
    // the whole process and is put back right after the load, so later tests keep their own.
    const mode_t mask = ::umask(022);
    LoadGrades();
    ::umask(mask);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"grades"});
    struct stat st;
    ASSERT_EQ(::stat(dir.file("grades").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "made as any file the program creates";
    // The listing above sees only this folder; the link count also rules out a second name
    // elsewhere.
    EXPECT_EQ(st.st_nlink, 1u);
}

// A run killed while it created the grades file may leave the name it wrote it under, which
// holds a part of the table or, killed after the file took its own name, is a second name of
// that file. A later run of the same process number takes that name away and never writes
// through it.
TEST_F(GradesFileTest, ANameLeftByAKilledCreationIsNeverWrittenThrough) {
    // The leftover has to carry this process's number, as that is the name the load will want to
    // use.
    const std::string left = dir.file("grades." + std::to_string(::getpid()) + ".new");
    const std::vector<std::uint8_t> kept = {'K', 'E', 'P', 'T'};
    struct Case {
        const char* what;
        std::function<void()> leave;
    } const cases[] = {
        {"a part of the table, read-only",
         [&] {
             testing::WriteBytes(left, std::vector<std::uint8_t>(17, 0xFF));
             testing::MarkReadOnly(left);
         }},
        {"a second name of another file",
         [&] {
             testing::WriteBytes(dir.file("other"), kept);
             // Both names now lead to the same bytes, so opening the leftover for writing would
             // destroy the contents of `other`. An assertion that fails here leaves only the
             // lambda, not the test.
             ASSERT_EQ(::link(dir.file("other").c_str(), left.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTutorState();
        ::unlink(dir.file("grades").c_str());
        ::unlink(dir.file("other").c_str());
        // Comes after the grades file is removed: only a load that finds none creates one and so
        // meets the leftover name.
        c.leave();
        LoadGrades();
        EXPECT_EQ(PendingIoError(), 0) << PendingIoErrorDetail();
        EXPECT_EQ(File(), std::vector<std::uint8_t>(60, 0xFF));
        EXPECT_FALSE(testing::Exists(left));
        if (testing::Exists(dir.file("other"))) {
            EXPECT_EQ(testing::ReadBytes(dir.file("other")), kept);
        }
    }
}

// Another run may make the grades file between this run's look for it and the moment its own
// takes the name. That file is kept as it is, and this run goes on with no previous grades.
TEST_F(GradesFileTest, AGradesFileMadeByAnotherRunDuringTheCreationIsKept) {
    std::array<std::int16_t, GradeTable::kCells> words;
    words.fill(NoGrade);
    words[1] = 80;  // subject 1, chapter 1
    const std::vector<std::uint8_t> theirs = course_files::GradesBytes(words);
    {
        // This run's table is on the disk under its own name when the other run's file appears.
        FlushWatch watch(platform, [&] { testing::WriteBytes(dir.file("grades"), theirs); });
        LoadGrades();
        ASSERT_EQ(watch.flushes.size(), 1u);
    }
    EXPECT_EQ(PendingIoError(), 0) << PendingIoErrorDetail();
    EXPECT_EQ(File(), theirs);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"grades"});
    EXPECT_TRUE(platform.files_changed.empty()) << "this run changed no file of the name";
    for (int r = 1; r <= kGradeRows; ++r)
        for (int j = 0; j < kGradeColumns; ++j) EXPECT_EQ(PreviousGrades.at(r, j), NoGrade) << r << ", " << j;
}

TEST_F(GradesFileTest, ShortFilesFillWhatTheyHold) {
    // 7 bytes: three words, and a fourth whose low byte is the seventh byte.
    testing::WriteBytes(dir.file("grades"), {10, 0, 20, 0, 30, 0, 0x32});
    LoadGrades();
    EXPECT_EQ(PendingIoError(), 0) << "a short file is no error";
    EXPECT_EQ(PreviousGrades.at(1, 0), 10);
    EXPECT_EQ(PreviousGrades.at(1, 2), 30);
    // The file gives only the low byte 0x32; the high byte keeps the 0xFF of the NoGrade that was
    // there before the read.
    EXPECT_EQ(PreviousGrades.at(1, 3), static_cast<std::int16_t>(0xFF32));
    EXPECT_EQ(PreviousGrades.at(1, 4), NoGrade);
    EXPECT_EQ(PreviousGrades.at(6, 4), NoGrade);
    EXPECT_EQ(File().size(), 7u) << "loading never writes an existing file";

    // 20 bytes fill rows 1 and 2.
    std::vector<std::uint8_t> twenty;
    for (int k = 0; k < 10; ++k) twenty.insert(twenty.end(), {static_cast<std::uint8_t>(k), 0});
    testing::WriteBytes(dir.file("grades"), twenty);
    LoadGrades();
    // Word 9 counted from 0 is row 2, column 4, as 1 * 5 + 4 = 9, and the next word already
    // belongs to row 3.
    EXPECT_EQ(PreviousGrades.at(2, 4), 9);
    EXPECT_EQ(PreviousGrades.at(3, 0), NoGrade);
}

TEST_F(GradesFileTest, SaveWritesTheTableOverTheFirstSixtyBytes) {
    std::vector<std::uint8_t> long_file(64, 0x07);
    testing::WriteBytes(dir.file("grades"), long_file);
    LoadGrades();
    EXPECT_EQ(PreviousGrades.at(1, 0), 0x0707);
    ClearCurrentGrades();
    CurrentGrades.at(1, 1) = 90;
    CurrentGrades.at(6, 4) = 55;
    SaveGrades();
    EXPECT_EQ(PendingIoError(), 0);
    std::vector<std::uint8_t> expected(60, 0xFF);
    // Cell (1, 1) is word 1, so it takes bytes 2 and 3, low byte first. Cell (6, 4) is word 5 * 5
    // + 4 = 29, at bytes 58 and 59.
    expected[2] = 90;
    expected[3] = 0;
    expected[58] = 55;
    expected[59] = 0;
    expected.insert(expected.end(), 4, 0x07);
    EXPECT_EQ(File(), expected) << "bytes behind byte 59 stay";
}

// The table is on the disk itself before the file is closed, so that a crash after the close
// finds it there: at the creation of the file and at every save.
TEST_F(GradesFileTest, TheTableIsFlushedToTheDiskBeforeTheFileIsClosed) {
    std::vector<std::uint8_t> saved(60, 0xFF);
    saved[2] = 75;
    saved[3] = 0;
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::uint8_t> table;
    } const cases[] = {
        {"the creation at start-up", [] { LoadGrades(); }, std::vector<std::uint8_t>(60, 0xFF)},
        {"a save",
         [] {
             ClearCurrentGrades();
             CurrentGrades.at(1, 1) = 75;
             SaveGrades();
         },
         saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.files_changed.clear();
        FlushWatch watch(platform);
        c.act();
        EXPECT_EQ(PendingIoError(), 0) << PendingIoErrorDetail();
        // The grades file's flush comes first; a save's line of the grade history has its own after it.
        ASSERT_FALSE(watch.flushes.empty());
        const FlushSeen& flush = watch.flushes.front();
        EXPECT_EQ(flush.file, FileNumber(dir.file("grades")));
        EXPECT_EQ(flush.bytes, c.table) << "flushed after the table was written";
        EXPECT_EQ(flush.closes_heard, 0u) << "flushed before the close";
        ASSERT_FALSE(platform.files_changed.empty());
        EXPECT_EQ(platform.files_changed.front(), "grades");
        for (std::size_t n = 1; n < watch.flushes.size(); ++n)
            EXPECT_NE(watch.flushes[n].file, flush.file) << "the grades file flushed twice";
    }
}

TEST_F(GradesFileTest, TheCourseWritersGradesFileIsWhatLoadAndSaveAgreeOn) {
    // Words of both signs and both bytes, a different one in every cell, row by row.
    std::array<std::int16_t, GradeTable::kCells> words;
    for (std::size_t k = 0; k < words.size(); ++k)
        words[k] = static_cast<std::int16_t>(2203 * static_cast<int>(k) - 32768);
    words[1] = 0x1234;
    const course_files::Bytes bytes = course_files::GradesBytes(words);
    EXPECT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes[2], 0x34);
    EXPECT_EQ(bytes[3], 0x12);
    testing::WriteBytes(dir.file("grades"), bytes);
    LoadGrades();
    for (int r = 1; r <= kGradeRows; ++r)
        for (int j = 0; j < kGradeColumns; ++j)
            EXPECT_EQ(PreviousGrades.at(r, j), words[static_cast<std::size_t>((r - 1) * 5 + j)]) << r << ", " << j;
    CurrentGrades = PreviousGrades;
    // Empties the file but keeps it, since a save needs one to open. What is compared afterwards
    // can then come only from SaveGrades.
    testing::WriteBytes(dir.file("grades"), {});
    SaveGrades();
    EXPECT_EQ(File(), bytes);
}

TEST_F(GradesFileTest, FailuresAreLeftPending) {
    struct Case {
        const char* what;
        void (*arrange)(const std::string& path);
        bool load;  // the failure is met by LoadGrades, else by SaveGrades
        int code;
        // clang-format off
    } const cases[] = {
        {"read-only at start-up", [](const std::string& p) { testing::WriteBytes(p, {}); testing::MarkReadOnly(p); }, true, 103},
        {"a directory at start-up", [](const std::string& p) { ::mkdir(p.c_str(), 0755); }, true, 103},
        {"removed before the save", [](const std::string& p) { ::unlink(p.c_str()); }, false, 103},
        {"read-only before the save", [](const std::string& p) { testing::MarkReadOnly(p); }, false, 103},
        {"a full disk at the save", [](const std::string& p) { ::unlink(p.c_str()); ::symlink("/dev/full", p.c_str()); }, false, 101},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTutorState();
        ::chmod(dir.file("grades").c_str(), 0644);
        ::unlink(dir.file("grades").c_str());
        ::rmdir(dir.file("grades").c_str());
        if (c.load) {
            c.arrange(dir.file("grades"));
            LoadGrades();
        } else {
            LoadGrades();
            ASSERT_EQ(PendingIoError(), 0);
            c.arrange(dir.file("grades"));
            ClearCurrentGrades();
            CurrentGrades.at(1, 1) = 50;
            SaveGrades();
            EXPECT_EQ(CurrentGrades.at(1, 1), 50) << "the tables in memory stay whole";
        }
        EXPECT_EQ(PendingIoError(), c.code);
        EXPECT_NE(std::string(PendingIoErrorDetail()).find("grades"), std::string::npos) << PendingIoErrorDetail();
        EXPECT_STREQ(PendingMissingCourseFile(), "") << "the grades file is the pupil's, not the course's";
    }
}

// A folder that is gone under the run: the grades file is missing at start-up and cannot be
// created either. The open's "not found" is collected, and the create's failure is no missing file.
TEST_F(GradesFileTest, AGradesFileThatCannotBeCreatedIsNoMissingCourseFile) {
    const std::string gone = dir.file("gone");
    ASSERT_EQ(::mkdir(gone.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);
    LoadGrades();
    EXPECT_EQ(PendingIoError(), 103);
    EXPECT_STREQ(PendingMissingCourseFile(), "");
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
}

TEST(ChapterScore, TwentyPointsAnswerLessFivePerHint) {
    // With five questions the grade is 20 * correct - 5 * hints and never falls below 0: 2 correct
    // with 5 hints give 40 - 25 = 15, while 1 correct with 5 hints would give -5 and is held at 0.
    struct Case {
        std::int16_t correct, hints, grade;
    } const cases[] = {{5, 0, 100}, {4, 1, 75}, {3, 2, 50}, {2, 5, 15}, {1, 5, 0}, {0, 0, 0}, {5, 2, 90}};
    for (const Case& c : cases) {
        // A new platform for each case keeps the pauses of earlier cases out of its events.
        TestPlatform platform;
        testing::ResetWithOpenScreen();
        EXPECT_EQ(ChapterScore(c.correct, 5, c.hints), c.grade);
        EXPECT_EQ(platform.events, std::vector<std::string>{"pause 1500"});
    }
}

}  // namespace
}  // namespace tutor
