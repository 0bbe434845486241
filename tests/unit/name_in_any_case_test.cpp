// A file's name found in any case, and the files of records opened and created through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_course.h"
#include "folder_test.h"
#include "system/name_in_any_case.h"
#include "system/record_file.h"

namespace {

using tutor::FoundName;
using tutor::testing::Exists;
using tutor::testing::ReadBytes;
using tutor::testing::WriteBytes;

class NameInAnyCase : public tutor::testing::FolderTest {
protected:
    // The two known bytes let a test tell a file that was left alone from one that was written to.
    void Make(const std::vector<std::string>& names) {
        for (const std::string& name : names) WriteBytes(dir.file(name), {1, 2});
    }
};

TEST_F(NameInAnyCase, TheNameAsWrittenElseTheOneThatMatchesElseNoneAndTwoAreNamedBoth) {
    struct Case {
        std::vector<std::string> there;
        FoundName::Kind kind;
        const char* name;
        const char* other;
    };
    // The whole name has to match, so grades.txt, grade and "Grades." do not count. An exact name
    // does not settle the matter when another case stands beside it: both are reported, the exact
    // one first. Among three without an exact one, the first two in byte order are named, GRADES
    // and then Grades, though they were created in another order.
    const Case cases[] = {
        {{"grades"}, FoundName::kExact, "grades", ""},
        {{"GRADES", "grades.txt", "grade"}, FoundName::kOtherCase, "GRADES", ""},
        {{"Grades.", "gradesX"}, FoundName::kNone, "grades", ""},
        {{"grades", "GRADES"}, FoundName::kTwo, "grades", "GRADES"},
        {{"Grades", "GRADES", "gRADES"}, FoundName::kTwo, "GRADES", "Grades"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since files of an earlier one would count as matches too.
        // The cases with two names need a file system that tells upper from lower case.
        tutor::testing::TempDir folder;
        for (const std::string& name : c.there) WriteBytes(folder.file(name), {1});
        const FoundName found = tutor::FindName(folder.path(), "grades");
        EXPECT_EQ(found.kind, c.kind) << c.there[0];
        EXPECT_EQ(found.name, c.name) << c.there[0];
        EXPECT_EQ(found.other, c.other) << c.there[0];
    }
}

TEST_F(NameInAnyCase, AFileOfRecordsIsReadAndWrittenUnderTheNameTheFolderHolds) {
    Make({"FORWARD1.PIC"});
    tutor::RecordFile file;
    tutor::AssignFile(file, "forward1.pic", 1);
    tutor::ResetFile(file);
    std::uint8_t bytes[2] = {};
    EXPECT_EQ(tutor::ReadRecords(file, bytes, 2), 2);
    // The read left the position at record 2; back at 0 the write replaces the 1 by 7 and leaves
    // the 2 behind it, giving {7, 2}.
    tutor::SeekRecord(file, 0);
    tutor::WriteRecords(file, "\x07", 1);
    tutor::CloseFile(file);
    EXPECT_EQ(tutor::IoResult(), 0);
    EXPECT_EQ(ReadBytes(dir.file("FORWARD1.PIC")), (std::vector<std::uint8_t>{7, 2}));
    EXPECT_FALSE(Exists(dir.file("forward1.pic")));
}

TEST_F(NameInAnyCase, AFileToBeCreatedIsTheOneOfAnotherCaseWhenThereIsOne) {
    Make({"Grades"});
    tutor::RecordFile file;
    tutor::AssignFile(file, "grades", 1);
    // The old content goes entirely: {1, 2} becomes {5}, with no second byte left over, while the
    // file keeps its name Grades.
    tutor::CreateWholeFile(file, "\x05", 1);
    tutor::CloseFile(file);
    EXPECT_EQ(tutor::IoResult(), 0);
    EXPECT_EQ(ReadBytes(dir.file("Grades")), (std::vector<std::uint8_t>{5}));
    EXPECT_FALSE(Exists(dir.file("grades")));
    // With none there, it gets the name the program gives it.
    tutor::AssignFile(file, "end.pic", 1);
    tutor::RewriteFile(file);
    tutor::CloseFile(file);
    EXPECT_EQ(tutor::IoResult(), 0);
    EXPECT_TRUE(Exists(dir.file("end.pic")));
}

TEST_F(NameInAnyCase, TwoThatMatchRefuseTheOpenAndTheCreateAndNameBoth) {
    Make({"GRADES", "Grades"});
    tutor::RecordFile file;
    tutor::AssignFile(file, "grades", 1);
    // Neither name is exactly the one asked for, and picking one could use the wrong file, so the
    // open fails and the detail names both.
    tutor::ResetFile(file);
    EXPECT_EQ(tutor::PendingIoError(), tutor::kIoAccessDenied);
    EXPECT_STREQ(tutor::PendingIoErrorDetail(),
                 "grades could not be opened for reading and writing: two files match grades in any case, GRADES and "
                 "Grades");
    // Takes the open's error away, so that the one looked at next is the create's own.
    tutor::IoResult();
    tutor::CreateWholeFile(file, "\x05", 1);
    EXPECT_EQ(tutor::PendingIoError(), tutor::kIoAccessDenied);
    tutor::IoResult();
    // The refused create must leave no third file behind and must not have touched the bytes of
    // GRADES.
    EXPECT_FALSE(Exists(dir.file("grades")));
    EXPECT_EQ(ReadBytes(dir.file("GRADES")), (std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
