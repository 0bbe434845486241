// The bundled courses: --course NAME plays one in the pupil's own folder of it, copied there at
// the first start and never written over; a name that is no bundled course is refused with the
// names there are; a stop for a missing course file says where the files were looked for and how
// to look elsewhere; scripts/start without a display plays the tour without touching any
// pupil's folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "fixture_course.h"
#include "lesson_scenario.h"

namespace tutor::testing {
namespace {

// Exit status expected when the command line is refused: for a name that is no bundled course, for
// --course together with -C, and for --course when no course is installed.
constexpr int kUsageError = 64;
// Exit status expected when the pupil's folder cannot be made, and also when copying a file into
// it fails half way.
constexpr int kCannotCreate = 73;

// tour.keys is not in this list, because the checks below treat it apart. PlayedCourse compares
// whole folder listings, so a file added to the fixture course has to be added here too.
const char* const kCourseFiles[] = {"f_tab.dat", "ftx1.que",     "ftx2.que", "ftx3.que",  "ftx4.que",
                                    "ftx5.que",  "forward1.pic", "wolf.pic", "blank.pic", "end.pic"};

using namespace lesson;

// The tutor reports its current folder with symbolic links resolved, so a temporary folder reached
// through a link would not match by its plain name. A path that cannot be resolved comes back as
// it was given.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> Listing(const std::string& folder) {
    // A folder that cannot be opened gives an empty list, the same as an empty folder. The checks
    // that nothing was made therefore hold in both cases.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        ::closedir(dir);
    }
    // readdir promises no order. Sorting lets the result be compared with PlayedCourse and with
    // lists written out in the tests.
    std::sort(names.begin(), names.end());
    return names;
}

// The course's ten files, its tour, the record of the copied files, the grades file and its
// history: what a pupil's folder holds after a run that saved.
std::vector<std::string> PlayedCourse() {
    std::vector<std::string> names(std::begin(kCourseFiles), std::end(kCourseFiles));
    names.insert(names.end(), {".copied-files.sha256", "grades", "grades-history.csv", "tour.keys"});
    // This must be the same byte order as in Listing: the dot of ".copied-files.sha256" puts it
    // first, and "f_tab.dat" comes before "forward1.pic" because '_' sorts before 'o'.
    std::sort(names.begin(), names.end());
    return names;
}

// An installed tutor of its own: ROOT/bin/tutor, with the bundled courses "fixture" and "second"
// in ROOT/share/tutor/courses/ (the fixture course, its tour "   6  ", and a grades file a run
// in the bundled folder left, which is the pupil's to make and never copied). HOME and
// XDG_DATA_HOME point into folders of the test.
class BundledCourses : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders must stand before the binary and the courses are written into them. A failed
        // ASSERT here keeps the test body from running. The paths go to the shell unquoted, so the
        // temporary folder's name must hold no spaces.
        ASSERT_EQ(
            std::system(("mkdir -p " + root.file("bin") + " " + Bundled("fixture") + " " + Bundled("second")).c_str()),
            0);
        // The binary is copied, not run where it was built, because it looks for its courses
        // relative to where it stands. From ROOT/bin it finds the two courses made here and not
        // those of the build tree.
        ASSERT_EQ(std::system(("cp " + std::string(TUTOR_BINARY) + " " + tutor).c_str()), 0);
        FixtureCourse().WriteTo(Bundled("fixture"));
        WriteText(Bundled("fixture") + "/tour.keys", "   6  ");
        // Sixty zero bytes differ from the sixty 0xFF bytes of a new grades file, so a wrongly
        // copied grade book shows up in the first test.
        WriteBytes(Bundled("fixture") + "/grades", std::vector<std::uint8_t>(60, 0));
        // This course is there to be listed next to "fixture"; the tests do not play it, so it
        // gets no tour.
        FixtureCourse().WriteTo(Bundled("second"));
    }
    std::string Bundled(const std::string& name) const { return root.file("share/tutor/courses/" + name); }
    // The pupil's folder when XDG_DATA_HOME is the test's.
    std::string Pupil(const std::string& name = "fixture") const { return data.file("tutor/" + name); }

    // The tutor with these settings of the environment ("NAME=value", or "-NAME" for unset) and
    // these arguments; standard output and error go to files in `scratch`.
    ProgramRun Run(std::vector<std::string> environment, const std::vector<std::string>& args) {
        // Builds one command for env: first the -u options, then the assignments, then the tutor
        // with its arguments. {"HOME=h", "-XDG_DATA_HOME"} becomes env -u XDG_DATA_HOME HOME=h
        // tutor. A variable that is not mentioned keeps the value it has in the test's own
        // environment.
        std::vector<std::string> command = {"env"};
        for (const std::string& setting : environment) {
            // env takes options only before the first assignment, so an unset goes in directly
            // after "env", even when assignments have already been added.
            if (setting[0] == '-')
                command.insert(command.begin() + 1, {"-u", setting.substr(1)});
            else
                command.push_back(setting);
        }
        command.push_back(tutor);
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram(command, scratch.path());
    }
    // The course played as a pupil plays it: HOME and XDG_DATA_HOME the test's.
    ProgramRun Play(const std::string& keys, const std::string& name = "fixture",
                    const std::vector<std::string>& more = {}) {
        // The keys are kept outside the pupil's folder, so that they do not appear in its listing.
        // Each call replaces the keys of the call before.
        WriteText(scratch.file("keys"), keys);
        std::vector<std::string> args = {"--course", name, "--headless", "--keys", scratch.file("keys")};
        args.insert(args.end(), more.begin(), more.end());
        return Run({"HOME=" + home.path(), "XDG_DATA_HOME=" + data.path()}, args);
    }
    // Compares with the bundled course as it stands at the time of the call, not as SetUp wrote
    // it. EXPECT lets the loop go on, so every file that differs is reported by name.
    void ExpectTheBundledFilesIn(const std::string& folder) {
        for (const char* name : kCourseFiles)
            EXPECT_EQ(ReadBytes(folder + "/" + name), ReadBytes(Bundled("fixture") + "/" + name)) << name;
        EXPECT_EQ(ReadFile(folder + "/tour.keys"), "   6  ");
    }

    TempDir root, home, data, scratch;
    // Has to stay below the temporary folders: members are initialised in the order of their
    // declaration, and this one uses root.
    const std::string tutor = root.file("bin/tutor");
};

TEST_F(BundledCourses, TheFirstStartMakesThePupilsFolderCopiesTheCourseAndPlaysThereAsWithDashC) {
    // None of these three levels exists yet, so the tutor has to make the whole path, not just the
    // last folder.
    const std::string deep = data.file("not/yet/made");
    const ProgramRun run = Run({"HOME=" + home.path(), "XDG_DATA_HOME=" + deep},
                               {"--course", "fixture", "--headless", "--keys", "tour.keys", "--trace", "trace.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "No error");
    EXPECT_EQ(run.err, "");
    const std::string folder = deep + "/tutor/fixture";
    ExpectTheBundledFilesIn(folder);
    EXPECT_EQ(ReadBytes(folder + "/grades"), std::vector<std::uint8_t>(60, 0xFF))
        << "a grade book of its own, not the one beside the bundled course";
    // The trace was asked for by a relative name and is looked for in the pupil's folder. Its
    // first line is the space, code 32, that begins tour.keys, which was itself named relative to
    // that folder.
    EXPECT_EQ(ReadLines(folder + "/trace.txt").front(), "key 32") << "relative paths are the folder's, as with -C";
    EXPECT_EQ(Listing(home.path()), std::vector<std::string>{});
    // Only the course asked for is copied: "second" must not appear, nor anything left from the
    // copying.
    EXPECT_EQ(Listing(deep + "/tutor"), std::vector<std::string>{"fixture"});
}

TEST_F(BundledCourses, GradesStayAcrossRunsAndAFileThePupilsFolderHoldsIsNeverWrittenOver) {
    // This run plays chapter 1 of subject 1 with right answers and leaves the tutor in the regular
    // way, so there are saved grades before the folder is changed by hand.
    const std::string first_visit = std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, "RRRRR") + "5 6  ";
    ASSERT_EQ(Play(first_visit).status, 0);
    const std::vector<std::uint8_t> teachers_title = MarkerPicture(0xC3, 2);
    // Two kinds of change are made between the runs: one file is replaced, which must be
    // respected, and two are deleted, which must be copied again.
    WriteBytes(Pupil() + "/forward1.pic", teachers_title);
    ASSERT_EQ(::unlink((Pupil() + "/ftx2.que").c_str()), 0);
    ASSERT_EQ(::unlink((Pupil() + "/tour.keys").c_str()), 0);

    // The second run's report of subject 1 shows the first run's grades as the previous ones.
    const std::string shots = scratch.file("shots");
    // The keys stop at the report, without the "6  " that ends the first visit. The run therefore
    // ends with status 120 and not 0, and its last screen is the report to be compared.
    const ProgramRun second = Play(std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 2, "RRRRR") + "5",
                                   "fixture", {"--screens", shots});
    ASSERT_EQ(second.status, 120) << second.err;
    RunResult screens;
    // The run was started through RunProgram, so a RunResult is made up here with just the screens
    // folder, for LastScreen to read.
    screens.screens = shots;
    const FixtureCourse course;
    // -1 stands for no grade. The first list has 100 in second place for chapter 2, just played;
    // the second list has 100 in first place for chapter 1, from the run before.
    EXPECT_TRUE(Shows(LastScreen(screens),
                      ReportScreen(course.chapter_menus[0], false, {-1, 100, -1, -1}, {100, -1, -1, -1}, 100)));
    // The middle number follows the chapter played: 2 here, 1 in the upgrade test. Chapter 1's
    // grade is on the report as the previous one but no longer in the table, and the table is
    // saved although the run ended with status 120.
    EXPECT_EQ(GradeWords(Pupil() + "/grades"), Words(GradeTable({{1, 0, 100}, {1, 2, 100}})));
    EXPECT_EQ(ReadBytes(Pupil() + "/forward1.pic"), teachers_title) << "a teacher's replacement stays";
    EXPECT_EQ(ReadBytes(Pupil() + "/ftx2.que"), ReadBytes(Bundled("fixture") + "/ftx2.que")) << "copied again";
    EXPECT_EQ(ReadFile(Pupil() + "/tour.keys"), "   6  ");
    EXPECT_EQ(Listing(Pupil()), PlayedCourse()) << "no passing names are left";
}

TEST_F(BundledCourses, AnUpgradeReachesAFolderThatPlayedAndKeepsItsGradesAndTheFamilysOwnFiles) {
    const std::string chapter_1_1 = std::string(kThroughIntroduction) + "1" + ChapterKeys(1, 1, "RRRRR") + "5 6  ";
    ASSERT_EQ(Play(chapter_1_1).status, 0);
    // The record of what was copied checks as sha256sum checks it.
    EXPECT_EQ(
        RunProgram({"env", "-C", Pupil(), "sha256sum", "--quiet", "-c", ".copied-files.sha256"}, scratch.path()).status,
        0);
    // Taken before the upgrade, so that both grade files can be compared byte for byte after it.
    const std::vector<std::uint8_t> grades = ReadBytes(Pupil() + "/grades");
    const std::string history = ReadFile(Pupil() + "/grades-history.csv");
    const std::vector<std::uint8_t> familys_bank = MarkerPicture(0x5A, 3);  // any bytes of the family's
    WriteBytes(Pupil() + "/ftx2.que", familys_bank);

    // A new version: question 1.1.1 corrected, and subject 2's bank changed too.
    FixtureCourse upgraded;
    // The two changes make two cases. ftx1.que is changed only in the bundled course and must be
    // refreshed; ftx2.que is changed on both sides, and there the family's file must win.
    upgraded.question(1, 1, 1).answer = "y=7";
    upgraded.question(2, 1, 1).answer = "z=8";
    upgraded.WriteTo(Bundled("fixture"));
    // These keys pass the introduction and leave without answering a question, so a difference in
    // the grades or the history could come only from the refresh.
    const ProgramRun after = Play(std::string(kThroughIntroduction) + "6  ");
    EXPECT_EQ(after.status, 0) << after.err;
    // The whole text is compared, so the files that did not change must not be named, and the
    // refreshed file comes before the kept one.
    EXPECT_EQ(after.err, "tutor: --course fixture: refreshed from the installed course in " + Pupil() +
                             ": ftx1.que\n"
                             "tutor: --course fixture: kept as they stand in " +
                             Pupil() + ", not as they were copied: ftx2.que\n");
    EXPECT_EQ(ReadBytes(Pupil() + "/ftx1.que"), ReadBytes(Bundled("fixture") + "/ftx1.que"));
    EXPECT_EQ(ReadBytes(Pupil() + "/ftx2.que"), familys_bank) << "the family's own file stays";
    EXPECT_EQ(ReadBytes(Pupil() + "/grades"), grades);
    EXPECT_EQ(ReadFile(Pupil() + "/grades-history.csv"), history);
    EXPECT_EQ(Listing(Pupil()), PlayedCourse()) << "no passing names are left";

    // The corrected question is the one asked: its new answer is right.
    const std::string corrected = std::string(kThroughIntroduction) + "11y=7<Enter>" +
                                  ChapterKeys(1, 1, "RRRRR").substr(1 + FixtureCourse::Answer(1, 1, 1).size() + 7) +
                                  "5 6  ";
    const ProgramRun played = Play(corrected);
    EXPECT_EQ(played.status, 0) << played.err;
    // ftx1.que now matches the bundled file and is not mentioned again, while the family's
    // ftx2.que is reported at each start.
    EXPECT_EQ(played.err,
              "tutor: --course fixture: kept as they stand in " + Pupil() + ", not as they were copied: ftx2.que\n")
        << "refreshed once only";
    // A full 100 for chapter 1 shows that "y=7" was marked right, so the refreshed bank is the one
    // in play.
    EXPECT_EQ(GradeWords(Pupil() + "/grades"), Words(GradeTable({{1, 0, 100}, {1, 1, 100}})));
}

TEST_F(BundledCourses, ThePupilsFolderIsInTheDataHomeOrElseInTheHomeFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::string folder;  // where the course goes
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all lead to
    // .local/share below HOME.
    const Case cases[] = {
        {"XDG_DATA_HOME set", {"HOME=" + home.path(), "XDG_DATA_HOME=" + data.path()}, Pupil()},
        {"XDG_DATA_HOME unset", {"HOME=" + home.path(), "-XDG_DATA_HOME"}, home.file(".local/share/tutor/fixture")},
        {"XDG_DATA_HOME empty", {"HOME=" + home.path(), "XDG_DATA_HOME="}, home.file(".local/share/tutor/fixture")},
        {"XDG_DATA_HOME relative",
         {"HOME=" + home.path(), "XDG_DATA_HOME=data"},
         home.file(".local/share/tutor/fixture")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Run(c.environment, {"--course", "fixture", "--headless", "--keys", "tour.keys"});
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectTheBundledFilesIn(c.folder);
        // Three of the cases use the same folder. If it stayed, a later case would find the files
        // copied by an earlier one and pass without copying anything.
        ASSERT_EQ(std::system(("rm -rf " + c.folder).c_str()), 0);
    }
    EXPECT_FALSE(Exists(scratch.file("data"))) << "a relative XDG_DATA_HOME is not used";
}

TEST_F(BundledCourses, AFolderThatCannotBeMadeOrFilledIsReportedWithItsPathAndReason) {
    // An ordinary file where the path needs a folder, so nothing can be made below it.
    WriteText(data.file("a-file"), "");
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        const char* says;
    };
    // A relative HOME is treated like none at all. In the last case HOME is left as the test run
    // has it: an XDG_DATA_HOME that cannot be used is an error, not a reason to turn to the home
    // folder.
    const Case cases[] = {
        {"no home", {"-HOME", "-XDG_DATA_HOME"}, "neither XDG_DATA_HOME nor HOME"},
        {"relative home", {"HOME=home", "-XDG_DATA_HOME"}, "neither XDG_DATA_HOME nor HOME"},
        {"a file on the way", {"XDG_DATA_HOME=" + data.file("a-file/below")}, "a-file is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Run(c.environment, {"--course", "fixture", "--headless", "--keys", "tour.keys"});
        EXPECT_EQ(run.status, kCannotCreate);
        // A run that plays prints "No error", so empty output shows that the tutor stopped before
        // playing.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST_F(BundledCourses, ACopyCutShortLeavesNoPartOfAFileAndTheNextStartCompletesIt) {
    // Room for the menu table and the pictures, not for a question bank of 7260 bytes.
    WriteText(scratch.file("keys"), "   6  ");
    // bash counts ulimit -f in blocks of 1024 bytes, so 4 allows files of 4096 bytes, fewer than a
    // bank's 7260. Writing past the limit would normally kill the process with SIGXFSZ; an ignored
    // signal stays ignored through exec, so the write fails with "File too large" instead and the
    // tutor can report it.
    const std::string limited = "trap '' XFSZ; ulimit -f 4; exec env HOME=" + home.path() +
                                " XDG_DATA_HOME=" + data.path() + " " + tutor + " --course fixture --headless --keys " +
                                scratch.file("keys");
    const ProgramRun cut = RunProgram({"bash", "-c", limited}, scratch.path());
    EXPECT_EQ(cut.status, kCannotCreate);
    EXPECT_EQ(cut.out, "") << "nothing is played";
    EXPECT_NE(cut.err.find("ftx1.que into " + Pupil() + ": File too large"), std::string::npos) << cut.err;
    EXPECT_FALSE(Exists(Pupil() + "/ftx1.que"));
    // What was copied before the stop may stay, but only whole. Hidden names are listed too, so a
    // half-written file under a passing name would be caught.
    for (const std::string& name : Listing(Pupil()))
        EXPECT_EQ(ReadBytes(Pupil() + "/" + name), ReadBytes(Bundled("fixture") + "/" + name)) << "a part: " << name;

    // The same folder again, now without the limit: the start has to add what is missing to what
    // is already there.
    const ProgramRun whole = Play("   6  ");
    EXPECT_EQ(whole.status, 0) << whole.err;
    ExpectTheBundledFilesIn(Pupil());
}

TEST_F(BundledCourses, ANameThatIsNoBundledCourseIsAUsageErrorThatListsTheBundledOnes) {
    // "", ".", "..", "../courses/fixture" and "fixture/" would all lead to an existing folder if
    // they were simply joined to the courses' path. The name must therefore match a listed course;
    // that a folder exists there is not enough.
    for (const char* name : {"nosuch", "", ".", "..", "../courses/fixture", "fixture/", "share", "tutor"}) {
        SCOPED_TRACE(name);
        const ProgramRun run = Run({"HOME=" + home.path(), "XDG_DATA_HOME=" + data.path()},
                                   {"--course", name, "--headless", "--keys", "tour.keys"});
        EXPECT_EQ(run.status, kUsageError);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("the bundled courses: fixture, second"), std::string::npos) << run.err;
    }
    // Each option would be accepted alone; it is the pair that is refused, since both choose the
    // folder to play in.
    const ProgramRun both = Run({"HOME=" + home.path(), "XDG_DATA_HOME=" + data.path()},
                                {"--course", "fixture", "-C", Bundled("fixture"), "--headless"});
    EXPECT_EQ(both.status, kUsageError);
    EXPECT_NE(both.err.find("--course and -C"), std::string::npos) << both.err;
    // Checked after all nine refused runs: a refusal must come before any folder is made.
    EXPECT_EQ(Listing(data.path()), std::vector<std::string>{});
    EXPECT_EQ(Listing(home.path()), std::vector<std::string>{});
}

TEST_F(BundledCourses, HelpListsTheBundledCoursesBesideTheTutorWhereverItStands) {
    const ProgramRun installed = Run({}, {"--help"});
    EXPECT_EQ(installed.status, 0);
    EXPECT_NE(installed.out.find("Bundled courses (--course NAME): fixture, second."), std::string::npos)
        << installed.out;
    EXPECT_NE(installed.out.find("Alt+P types \u03c0, the course's pi sign"), std::string::npos) << installed.out;

    // The tutor of the build tree finds its courses in share/ beside it: the sample course among them.
    std::string listed;
    // Joins the names as the help prints them: "a" and "b" give "a, b". Listing sorts them, so the
    // help has to list them in that order too, with every entry of the folder among them.
    for (const std::string& name : Listing(SAMPLE_COURSE_DIR "/..")) listed += (listed.empty() ? "" : ", ") + name;
    EXPECT_NE(listed.find("sample"), std::string::npos) << listed;
    const ProgramRun built = RunProgram({TUTOR_BINARY, "--help"}, scratch.path());
    EXPECT_NE(built.out.find("Bundled courses (--course NAME): " + listed + "."), std::string::npos) << built.out;

    // The binary stays in ROOT/bin and only its courses go, which gives a tutor standing alone.
    ASSERT_EQ(std::system(("rm -rf " + root.file("share")).c_str()), 0);
    const ProgramRun alone = Run({}, {"--help"});
    EXPECT_NE(alone.out.find("Bundled courses: none is installed beside the tutor."), std::string::npos) << alone.out;
    // With nothing installed there are no names to offer, but the refusal is still a usage error.
    const ProgramRun refused = Run({"HOME=" + home.path()}, {"--course", "fixture", "--headless"});
    EXPECT_EQ(refused.status, kUsageError);
    EXPECT_NE(refused.err.find("none is installed"), std::string::npos) << refused.err;
}

// --- The stop for a missing course file. ---------------------------------------------------------

TEST(CourseFolderHint, AStopForAMissingCourseFileSaysWhereTheFilesAreReadAndHowToChooseOthers) {
    struct Case {
        const char* what;
        const char* file;  // taken away, or spoilt
        bool missing;      // taken away (else emptied)
        bool hint;
    };
    // The hint belongs to a file that is not there, which may mean the wrong folder. An emptied
    // file shows that the folder was found, so its message names the file and leaves the hint out.
    const Case cases[] = {
        {"the title picture missing", "forward1.pic", true, true}, {"the menu table missing", "f_tab.dat", true, true},
        {"a question bank missing", "ftx1.que", true, true},       {"the menu table empty", "f_tab.dat", false, false},
        {"a question bank empty", "ftx1.que", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so that a file removed or emptied in one is whole again in
        // the next.
        TempDir dir, scratch;
        FixtureCourse().WriteTo(dir.path());
        if (c.missing)
            ASSERT_EQ(::unlink(dir.file(c.file).c_str()), 0);
        else
            WriteText(dir.file(c.file), "");
        // The keys go past the introduction into chapter 1 of subject 1, so that the cases that
        // spoil ftx1.que get as far as needing it.
        WriteText(scratch.file("keys"), std::string(kThroughIntroduction) + "11");
        // Started in the folder itself, as a pupil starts it in the wrong one.
        const ProgramRun run = RunProgram(
            {"env", "-C", dir.path(), TUTOR_BINARY, "--headless", "--keys", scratch.file("keys")}, scratch.path());
        EXPECT_NE(run.status, 0);
        // The first line break must be the last character. With no output at all both sides would
        // be npos, and it is the next check that fails.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        const std::string hint = "The course files are read from the current folder, " + RealPath(dir.path()) +
                                 "; start the tutor with -C DIR for the course in DIR, or with --course NAME";
        // Compares two truth values, so the hint must be present where it is expected and absent
        // where it is not.
        EXPECT_EQ(run.err.find(hint) != std::string::npos, c.hint) << run.err;
    }
}

TEST(CourseFolderHint, AnEmptyFolderStopsAsItAlwaysDidWithTheHintAdded) {
    TempDir empty, scratch;
    // /dev/null gives no keys at all, so the stop comes from opening the first picture and not
    // from anything typed.
    const ProgramRun run =
        RunProgram({TUTOR_BINARY, "-C", empty.path(), "--headless", "--keys", "/dev/null"}, scratch.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "No errorRuntime error 2 at DrawPicture(forward1.pic) open.\n");
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
    // message begins like this. The rest of the hint, after the semicolon, is checked in the test
    // above.
    EXPECT_EQ(run.err.rfind("tutor: stopped by input/output error 2 (file not found): forward1.pic could not be "
                            "opened for reading and writing: No such file or directory. The course files are read "
                            "from the current folder, " +
                                RealPath(empty.path()) + "; ",
                            0),
              0u)
        << run.err;
}

// --- scripts/start without a display. ----------------------------------------------------------

TEST(StartScript, WithoutADisplayItPlaysTheTourInATemporaryFolderAndSaysWhereTheScreensWent) {
    TempDir home, temporary, scratch;
    const std::string bundled = SAMPLE_COURSE_DIR;
    // Taken before the script runs, to be compared at the end: the tour must add nothing to the
    // bundled course and take nothing from it.
    const std::vector<std::string> bundled_before = Listing(bundled);
    // Both display variables are removed, so the script finds no display whatever machine the test
    // runs on. TMPDIR leads its temporary folder to where the test can list it. With XDG_DATA_HOME
    // unset, a pupil's folder made by mistake would land in the test's home and be seen there.
    const ProgramRun run =
        RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_DATA_HOME", "HOME=" + home.path(),
                    "TMPDIR=" + temporary.path(), "TUTOR_BUILT=" + RealPath(SAMPLE_COURSE_DIR "/../../../.."), "bash",
                    TUTOR_SOURCE_DIR "/scripts/start"},
                   scratch.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The one folder the run made, named on a line of its own with the screens in it.
    const std::vector<std::string> made = Listing(temporary.path());
    // Has to be an ASSERT, since made[0] is used from here on.
    ASSERT_EQ(made.size(), 1u) << run.out;
    const std::string screens = temporary.file(made[0] + "/screens");
    // The path is looked for as a complete line, not as part of a sentence, so that it can be
    // copied from the output as it stands.
    const std::vector<std::string> lines = ReadLines(scratch.file("out"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), screens), lines.end()) << run.out;
    const std::size_t count = Listing(screens).size();
    EXPECT_GT(count, 10u) << "the tour's screens";
    // The number in the message must be the number of files really there: with 12 of them the text
    // has to say "The 12 screens".
    EXPECT_NE(run.out.find("The " + std::to_string(count) + " screens"), std::string::npos) << run.out;
    // The tour was played in a copy at tutor/sample inside the temporary folder, and its grades
    // were saved there.
    EXPECT_EQ(ReadBytes(temporary.file(made[0] + "/tutor/sample/grades")).size(), 60u);
    EXPECT_EQ(Listing(home.path()), std::vector<std::string>{}) << "no pupil's folder is made or touched";
    EXPECT_EQ(Listing(bundled), bundled_before) << "nor the bundled course";
}

}  // namespace
}  // namespace tutor::testing
