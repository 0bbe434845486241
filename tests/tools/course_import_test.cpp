// Old courses as they are found: the ten files and the grades file under names in any case, in
// the tutor and the course tool, and `coursetool import` of a folder, a zip archive and a FAT disk
// image, with what it mends.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "course_build.h"
#include "fixture_course.h"
#include "zip_writer.h"

namespace {

using tutor::testing::Exists;
using tutor::testing::ReadBytes;
using tutor::testing::ReadFile;
using tutor::testing::RunProgram;
using tutor::testing::RunTutor;
using tutor::testing::TempDir;
using tutor::testing::WriteBytes;

// The names are in lower case, as they stand in the sample folder. Several tests fill a second
// vector in this order and pair the two by index.
const std::vector<std::string> kCourseFiles = {"f_tab.dat", "ftx1.que",     "ftx2.que", "ftx3.que",  "ftx4.que",
                                               "ftx5.que",  "forward1.pic", "wolf.pic", "blank.pic", "end.pic"};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
// F_tab.Dat, Ftx1.Que: the first letter of each part upper case.
std::string Mixed(std::string name) {
    // At k = 0 the first test already decides, so name[k - 1] is not read before the start. After
    // the dot the test holds again: forward1.pic gives Forward1.Pic.
    for (std::size_t k = 0; k < name.size(); ++k)
        if (k == 0 || name[k - 1] == '.')
            name[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[k])));
    return name;
}
// Leaves the name alone, so that CopySample can be given a lower-case copy through the same
// function pointer as the other two.
std::string Same(std::string name) { return name; }

// The sample course's ten files copied into the folder under the names `rename` gives them.
void CopySample(const std::string& dir, std::string (*rename)(std::string)) {
    for (const std::string& name : kCourseFiles)
        WriteBytes(dir + "/" + rename(name), ReadBytes(SAMPLE_COURSE_DIR "/" + name));
}

// The names in the folder, hidden ones left out, sorted.
std::vector<std::string> Listing(const std::string& dir) {
    // A folder that cannot be opened gives an empty list. Sorting is needed because readdir gives
    // names in no fixed order, and the lists are compared whole before and after a run.
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.emplace_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The key presses that are fed to the tutor, kept beside the sample course and used for each
// playing run here.
std::string Tour() { return ReadFile(SAMPLE_COURSE_DIR "/tour.keys"); }

// Every screen of a run, as the PNG files' bytes.
std::vector<std::vector<std::uint8_t>> Screens(const tutor::testing::RunResult& run) {
    // The pictures are kept in the order ScreenNames gives, so two runs compare equal only if they
    // have the same number of screens, in the same order and with the same bytes.
    std::vector<std::vector<std::uint8_t>> screens;
    for (const std::string& name : tutor::testing::ScreenNames(run))
        screens.push_back(ReadBytes(run.screens + "/" + name));
    return screens;
}

// A grades file of known grades: 30 words, 61 + the cell's number.
std::vector<std::uint8_t> KnownGrades() {
    // A word is stored low byte first, and its high byte is zero since the highest grade is 61 +
    // 29 = 90. The file is 60 bytes and starts 61, 0, 62, 0. As the values differ from cell to
    // cell, a grade put in the wrong cell would show.
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < 30; ++k) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(61 + k), 0});
    return bytes;
}

// Runs the course tool with these arguments and returns its status and both outputs.
tutor::testing::ProgramRun Tool(const std::vector<std::string>& args, const TempDir& dir) {
    std::vector<std::string> all = {COURSETOOL};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all, dir.path());
}

// The course of `source` built into `out` gives the sample course's ten files, byte for byte.
void ExpectBuildsToSample(const std::string& source, const std::string& out, const TempDir& dir) {
    // The ASSERT leaves this helper but not the test that called it. A failed build is thus
    // recorded, the comparison is skipped, and the caller goes on with its next step.
    const auto built = Tool({"build", source, "-o", out}, dir);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    for (const std::string& name : kCourseFiles)
        EXPECT_EQ(ReadBytes(out + "/" + name), ReadBytes(SAMPLE_COURSE_DIR "/" + name)) << name;
}

// The run in lower case sets the measure: status, output, trace, screens and the grades file of
// the other two runs must equal it. All three start from the same known grades, since the tour may
// be scored into them.
TEST(OldCourseNames, ATourInUpperAndMixedCasePlaysAsInLowerCaseAndKeepsAnUpperCaseGradesFile) {
    tutor::testing::RunOptions options;
    options.screens = true;
    TempDir lower;
    CopySample(lower.path(), Same);
    WriteBytes(lower.file("grades"), KnownGrades());
    const auto expected = RunTutor(lower.path(), Tour(), options);
    ASSERT_EQ(expected.exit_status, 0) << expected.err;
    // The same function renames the course files and the grades file, so a folder is in one style
    // throughout: GRADES beside F_TAB.DAT, then Grades beside F_tab.Dat.
    for (auto rename : {Upper, Mixed}) {
        TempDir dir;
        CopySample(dir.path(), rename);
        WriteBytes(dir.file(rename("grades")), KnownGrades());
        const auto run = RunTutor(dir.path(), Tour(), options);
        EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.trace, expected.trace);
        // The comparison stands inside EXPECT_TRUE so that a failure prints the short message and
        // not the bytes of the pictures.
        EXPECT_TRUE(Screens(run) == Screens(expected)) << rename("grades") << ": the screens differ";
        // The grades went to the file there was, and no second one was made beside it.
        EXPECT_EQ(ReadBytes(dir.file(rename("grades"))), ReadBytes(lower.file("grades")));
        // The folder must hold the ten files, the one grades file and the history, nothing else.
        // The list is sorted after the renaming, because upper-case letters sort before lower-case
        // ones and the order changes with the style.
        std::vector<std::string> names;
        for (const std::string& name : kCourseFiles) names.push_back(rename(name));
        names.push_back(rename("grades"));
        names.push_back("grades-history.csv");  // the tutor's own, made beside the grades file
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Listing(dir.path()), names);
        // The checker must find the files under these names too, and must not complain about the
        // grades and history files beside them.
        const auto check = Tool({"check", dir.path()}, dir);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.err.find("0 errors, 0 warnings"), std::string::npos) << check.err;
    }
}

// A name in the exact lower-case spelling gets no preference: grades beside GRADES is refused just
// as Grades beside GRADES is. The folder has to be on a file system that tells case apart, or the
// two names would be one file.
TEST(OldCourseNames, TwoNamesThatDifferOnlyInCaseStopTheRunNamingBothAndChangeNothing) {
    struct Case {
        const char* a;
        const char* b;
        const char* asked;
    };
    for (const Case& c : {Case{"grades", "GRADES", "grades"}, Case{"Grades", "GRADES", "grades"},
                          Case{"FORWARD1.PIC", "forward1.pic", "forward1.pic"}}) {
        TempDir dir;
        CopySample(dir.path(), Upper);
        // The copy is in upper case, so FORWARD1.PIC is already there and just its twin
        // forward1.pic is written, with the sample's bytes. For the grades neither name exists
        // yet, and both are made.
        if (Exists(dir.file(c.a)) || Exists(dir.file(c.b))) {
            WriteBytes(dir.file(Exists(dir.file(c.a)) ? c.b : c.a), ReadBytes(SAMPLE_COURSE_DIR "/forward1.pic"));
        } else {
            WriteBytes(dir.file(c.a), KnownGrades());
            WriteBytes(dir.file(c.b), KnownGrades());
        }
        // Taken after the twins are in place and before the run, so a history file or any other
        // new name would show as a difference.
        const std::vector<std::string> before = Listing(dir.path());
        const auto run = RunTutor(dir.path(), Tour());
        EXPECT_NE(run.exit_status, 0) << c.a;
        EXPECT_NE(run.err.find(std::string("two files match ") + c.asked + " in any case"), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.a), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.b), std::string::npos) << run.err;
        EXPECT_EQ(Listing(dir.path()), before);
        // The names alone would not show a write into an existing file, so the second grade book
        // is also compared by its bytes.
        if (std::string(c.asked) == "grades") {
            EXPECT_EQ(ReadBytes(dir.file(c.b)), KnownGrades());
        }
    }
}

// The folder is in upper case and the zip in mixed case, so the line "found ... for f_tab.dat"
// shows which of the two was read. The extra files stand in the folder alone, and so do the lines
// about leaving them.
TEST(CourseImport, ACourseInUpperCaseInAFolderOrAZipBuildsBackToTheSameFiles) {
    TempDir dir;
    ::mkdir(dir.file("old").c_str(), 0777);
    CopySample(dir.file("old"), Upper);
    WriteBytes(dir.file("old/GRADES"), KnownGrades());
    tutor::testing::WriteText(dir.file("old/READ.ME"), "an old note\n");
    // The zip entries point into this vector, so it must be complete before the first address is
    // taken: another push_back could move its elements and leave the pointers hanging.
    std::vector<tutor::course_files::Bytes> bytes;
    for (const std::string& name : kCourseFiles) bytes.push_back(ReadBytes(SAMPLE_COURSE_DIR "/" + name));
    std::vector<coursetool::NamedFile> entries;
    for (std::size_t k = 0; k < kCourseFiles.size(); ++k) entries.push_back({Mixed(kCourseFiles[k]), &bytes[k]});
    WriteBytes(dir.file("old.zip"), coursetool::StoredZip(entries));
    for (const std::string& from : {dir.file("old"), dir.file("old.zip")}) {
        const std::vector<std::string> before = Listing(dir.file("old"));
        // The folder src is not made beforehand, so the import must create it. The second round
        // writes over the source of the first, which must succeed as well.
        const auto imported = Tool({"import", from, "-o", dir.file("src/course.toml")}, dir);
        ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
        EXPECT_NE(imported.out.find("nothing had to be mended"), std::string::npos) << imported.out;
        EXPECT_NE(imported.out.find(from == dir.file("old") ? "found F_TAB.DAT for f_tab.dat"
                                                            : "found F_tab.Dat for f_tab.dat"),
                  std::string::npos)
            << imported.out;
        if (from == dir.file("old")) {
            EXPECT_NE(imported.out.find("left alone READ.ME: it is no file of the course"), std::string::npos);
            EXPECT_NE(imported.out.find("left alone GRADES: it is a pupil's grade book"), std::string::npos);
        }
        EXPECT_EQ(Listing(dir.file("old")), before);
        ExpectBuildsToSample(dir.file("src/course.toml"), dir.file("built"), dir);
    }
}

// A zip as the common tools write it, its entries deflated; one byte changed in it is named.
TEST(CourseImport, ADeflatedZipImportsAndADamagedOneIsNamed) {
    // Python's zipfile makes the archive, so the reader is tried on deflated entries from another
    // writer and not just on those of StoredZip. python3 has to be installed for this test.
    TempDir dir;
    const std::string zip = dir.file("OLD.ZIP");
    const auto made = RunProgram({"python3", "-c",
                                  "import sys, zipfile\n"
                                  "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                  "    for name in sys.argv[3:]:\n"
                                  "        z.write(sys.argv[2] + '/' + name, name.upper())\n",
                                  zip, SAMPLE_COURSE_DIR, "f_tab.dat", "ftx1.que", "ftx2.que", "ftx3.que", "ftx4.que",
                                  "ftx5.que", "forward1.pic", "wolf.pic", "blank.pic", "end.pic"},
                                 dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto imported = Tool({"import", zip, "-o", dir.file("src/course.toml")}, dir);
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    ExpectBuildsToSample(dir.file("src/course.toml"), dir.file("built"), dir);

    std::vector<std::uint8_t> bytes = ReadBytes(zip);
    // A zip entry starts with a fixed header of 30 bytes, and F_TAB.DAT takes 9 more, so index 59
    // lies 20 bytes into the packed data. XOR with a value other than zero is sure to change the
    // byte.
    bytes[30 + 9 + 20] ^= 0x55;  // inside the first entry's data, past its header and name
    WriteBytes(dir.file("bad.zip"), bytes);
    const auto bad = Tool({"import", dir.file("bad.zip"), "-o", dir.file("bad/course.toml")}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bad.zip cannot be read: the zip entry F_TAB.DAT is damaged"), std::string::npos) << bad.err;
    // A damaged archive must not leave a half-made source behind.
    EXPECT_FALSE(Exists(dir.file("bad/course.toml")));
}

TEST(CourseImport, ADamagedCopyIsMendedAndEachMendIsToldWithItsFileAndRecord) {
    TempDir dir;
    ::mkdir(dir.file("old").c_str(), 0777);
    CopySample(dir.file("old"), Upper);
    // Reads one file of the old copy, lets the given function edit its bytes and writes it back
    // under the same name. The sample folder itself is not touched.
    auto change = [&](const std::string& name, auto edit) {
        std::vector<std::uint8_t> bytes = ReadBytes(dir.file("old/" + name));
        edit(bytes);
        WriteBytes(dir.file("old/" + name), bytes);
    };
    change("F_TAB.DAT", [](auto& b) { b.insert(b.end(), 5, 'x'); });
    change("FTX2.QUE", [](auto& b) { b.resize(b.size() - 3); });
    change("FTX3.QUE", [](auto& b) { b.insert(b.end(), 4, 0); });
    // 23 * 128 + 7 = 2951 bytes: 23 whole records and 7 bytes over. As the tutor draws 20 records,
    // the import must tell of records 21 to 23 and of the 7 bytes as two separate mends.
    change("WOLF.PIC", [](auto& b) { b.resize(23 * 128 + 7, 0); });
    ::unlink(dir.file("old/END.PIC").c_str());
    const auto imported = Tool({"import", dir.file("old"), "-o", dir.file("src/course.toml")}, dir);
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    // The seven lines before the last are the seven changes it counts. The missing END.PIC is told
    // under its lower-case name, as there is no file whose spelling could be used.
    for (const char* line :
         {"mended F_TAB.DAT: 5 bytes after record 6 left out", "mended FTX2.QUE record 4 (chapter 4): 3 bytes short",
          "mended FTX3.QUE: 4 bytes after record 4 left out",
          "mended WOLF.PIC records 21-23 left out: the tutor draws the first 20 records",
          "mended WOLF.PIC: 7 bytes after record 23 left out", "could not read end.pic: there is none",
          "rebuilt WOLF.PIC differs from record 8: its runs are laid out otherwise, and the tutor draws the same",
          "7 changes told above"})
        EXPECT_NE(imported.out.find(line), std::string::npos) << line << "\n" << imported.out;
    // What was whole comes back whole.
    const auto built = Tool({"build", dir.file("src/course.toml"), "-o", dir.file("built")}, dir);
    // The files that lost bytes or were rebuilt, ftx2.que, wolf.pic and end.pic, are left out of
    // the comparison. FTX3.QUE and F_TAB.DAT had bytes added after their last record, so dropping
    // those gives the sample's files again.
    for (const char* name : {"ftx1.que", "ftx3.que", "ftx4.que", "ftx5.que", "forward1.pic", "blank.pic"})
        EXPECT_EQ(ReadBytes(dir.file(std::string("built/") + name)),
                  ReadBytes(std::string(SAMPLE_COURSE_DIR "/") + name))
            << name << "\n"
            << built.err;
    EXPECT_EQ(ReadBytes(dir.file("built/f_tab.dat")), ReadBytes(SAMPLE_COURSE_DIR "/f_tab.dat"));

    // Whole records lacking stand empty in the source, which then fails its check there.
    change("FTX3.QUE", [](auto& b) { b.resize(1815 + 100); });
    const auto cut = Tool({"import", dir.file("old"), "-o", dir.file("cut/course.toml")}, dir);
    ASSERT_EQ(cut.status, 0) << cut.out << cut.err;
    for (const char* line : {"mended FTX3.QUE record 2 (chapter 2): 1715 bytes short; filled with zero bytes",
                             "could not read FTX3.QUE records 3-4 (chapters 3-4): the file ends before them"})
        EXPECT_NE(cut.out.find(line), std::string::npos) << line << "\n" << cut.out;
    // The import still ends with 0, since it has told what is lacking; the later check is what
    // refuses the course until the empty chapters are filled.
    EXPECT_NE(Tool({"check", dir.file("cut/course.toml")}, dir).status, 0);
}

// Files that do not belong to the course are mentioned and the import goes on with status 0. Two
// candidates for one name, or a zip whose files lie in a folder, stop it with 1.
TEST(CourseImport, BadInputGetsAPlainMessageAndLeavesTheFolderAlone) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;  // files added to an upper-case copy; "-NAME" removes one
        bool zip_in_folder;
        int status;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"twins",
         {"f_tab.dat"},
         false,
         1,
         "two files match f_tab.dat in any case, f_tab.dat and F_TAB.DAT; nothing is written"},
        {"not 8.3",
         {"a long name.text"},
         false,
         0,
         "left alone a long name.text: it is no file of the course, nor a name"},
        {"unused name", {"NOTES.DAT"}, false, 0, "left alone NOTES.DAT: it is no file of the course"},
        {"zip with folders", {}, true, 1, "in a folder inside"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ::mkdir(dir.file("old").c_str(), 0777);
        CopySample(dir.file("old"), Upper);
        for (const std::string& name : c.extra) tutor::testing::WriteText(dir.file("old/" + name), "x");
        std::string from = dir.file("old");
        if (c.zip_in_folder) {
            // Here too the bytes are gathered in full before the entries point at them. The entry
            // names get the prefix OLD/, which puts the course one folder down inside the archive.
            std::vector<tutor::course_files::Bytes> bytes;
            for (const std::string& name : kCourseFiles) bytes.push_back(ReadBytes(dir.file("old/" + Upper(name))));
            std::vector<coursetool::NamedFile> entries;
            for (std::size_t k = 0; k < kCourseFiles.size(); ++k)
                entries.push_back({"OLD/" + Upper(kCourseFiles[k]), &bytes[k]});
            from = dir.file("old/course.zip");
            WriteBytes(from, coursetool::StoredZip(entries));
        }
        // Listed after the zip has been written into the same folder, so the archive counts as
        // part of what must stay as it was.
        const std::vector<std::string> before = Listing(dir.file("old"));
        const auto imported = Tool({"import", from, "-o", dir.file("src/course.toml")}, dir);
        EXPECT_EQ(imported.status, c.status) << c.what << "\n" << imported.out << imported.err;
        // Notes about files left alone and errors may come on different streams, so the two are
        // searched together.
        EXPECT_NE((imported.out + imported.err).find(c.said), std::string::npos) << c.what << "\n"
                                                                                 << imported.out << imported.err;
        // The C++ runtime prints this word when an exception is not caught, so its absence shows
        // that bad input ended in a proper message and not in an abort.
        EXPECT_EQ(imported.err.find("terminate"), std::string::npos) << imported.err;
        EXPECT_EQ(Listing(dir.file("old")), before) << c.what;
        // The source must exist exactly when the import succeeded, so a refusal that leaves a file
        // behind fails as well.
        EXPECT_EQ(Exists(dir.file("src/course.toml")), c.status == 0) << c.what;
    }
}

// A course on a FAT floppy image, written and read back with mtools: its names come out in upper
// case, as a DOS disk holds them.
TEST(CourseImport, ACourseFromAFatDiskImageImportsAndPlays) {
    TempDir dir;
    const std::string image = dir.file("floppy.img");
    // The option -C creates the image file, and 1440 counts blocks of 1024 bytes, the size of a
    // 3.5-inch floppy. mtools works on the image directly, so nothing is mounted and no special
    // rights are needed.
    const auto made = RunProgram({"mkfs.vfat", "-C", image, "1440"}, dir.path());
    ASSERT_EQ(made.status, 0) << "mkfs.vfat (dosfstools) is needed: " << made.err;
    for (const std::string& name : kCourseFiles)
        ASSERT_EQ(
            RunProgram({"mcopy", "-i", image, SAMPLE_COURSE_DIR "/" + name, "::/" + Upper(name)}, dir.path()).status, 0)
            << "mcopy (mtools) is needed";
    const auto listed = RunProgram({"mdir", "-b", "-i", image, "::/"}, dir.path());
    EXPECT_NE(listed.out.find("F_TAB.DAT"), std::string::npos) << listed.out << listed.err;
    ::mkdir(dir.file("disk").c_str(), 0777);
    // With several sources mcopy takes its last argument as the folder to copy into, so disk is
    // added after the ten names and must exist by then.
    std::vector<std::string> get = {"mcopy", "-i", image};
    for (const std::string& name : kCourseFiles) get.push_back("::/" + Upper(name));
    get.push_back(dir.file("disk"));
    ASSERT_EQ(RunProgram(get, dir.path()).status, 0);
    const auto imported = Tool({"import", dir.file("disk"), "-o", dir.file("src/course.toml")}, dir);
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    ExpectBuildsToSample(dir.file("src/course.toml"), dir.file("built"), dir);
    // The tutor plays the files just as they came off the disk, not the rebuilt ones. This comes
    // last because a run may add its own files to the folder that the import reads.
    const auto run = RunTutor(dir.file("disk"), Tour());
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
}

}  // namespace
