// The tutor in a real window under a virtual X display, played with synthetic key presses —
// a Hebrew letter through a Hebrew keyboard layout and a cursor key among them — against a
// headless run of the same keys; the window's title, its size and place on desktops of several
// usable areas, and full screen switched on and off without a window manager.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "fixture_course.h"
#include "gradebook/grade_history.h"
#include "gradebook/grade_tables.h"
#include "screen/palette.h"

namespace tutor::testing {
namespace {

using namespace std::chrono_literals;

// How long a test waits for what the tutor or the X server does at once: long enough for a machine
// under any load, and never waited out by a sound run.
constexpr auto kPatience = 60s;

pid_t Spawn(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
    int pid = -1;
    return SpawnWithFiles(args, out, out + ".err", pid) == 0 ? pid : -1;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int LineCount(const std::string& path) { return static_cast<int>(Lines(path).size()); }

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// A PPM (P6) screenshot.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};
Picture ReadPpm(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    const int bytes = max > 255 ? 2 : 1;  // 16-bit samples come most significant byte first
    std::vector<std::uint8_t> data(static_cast<std::size_t>(p.width * p.height * 3 * bytes));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    for (std::size_t i = 0; i < data.size(); i += static_cast<std::size_t>(bytes)) p.rgb.push_back(data[i]);
    return p;
}

// How many pixels of a window's picture differ from a screen shown at twice its size.
int PixelsUnlikeTwiceTheScreen(const Picture& picture, const Screen& screen) {
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const tutor::Rgb shown = tutor::ShownColour(screen.at(x / 2, y / 2));
            const std::uint8_t* rgb = &picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)];
            wrong += rgb[0] != shown.r || rgb[1] != shown.g || rgb[2] != shown.b;
        }
    return wrong;
}

// A window's place on the screen and its size, its frame left out, as the X server has them.
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
    bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.width << " x " << g.height << " at " << g.x << ", " << g.y;
}

// The first line of a command's output, without its line end.
std::string OutputOf(const std::string& command) {
    std::FILE* p = ::popen(command.c_str(), "r");
    char line[256] = {};
    if (p != nullptr) {
        if (std::fgets(line, sizeof line, p) == nullptr) line[0] = '\0';
        ::pclose(p);
    }
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Shell("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null && "
                  "command -v setxkbmap >/dev/null") != 0)
            GTEST_SKIP()
                << "Xvfb, xdotool, ImageMagick's import or setxkbmap is missing (scripts/install-deps installs them)";
        ASSERT_NO_FATAL_FAILURE(StartDisplay());
    }
    // Starts an X server on a display it chooses itself among the free ones (-displayfd), which it
    // writes on a pipe once it takes clients: suites side by side, or in a root of their own, never
    // meet, and nothing waits a guessed time.
    void StartDisplay() {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                         ScreenSize(), "-nolisten",  "tcp",                    "-noreset"};
        xvfb_ = ::fork();
        ASSERT_GE(xvfb_, 0);
        if (xvfb_ == 0) {
            ::close(ready[0]);
            const int nowhere = ::open("/dev/null", O_RDWR);
            ::dup2(nowhere, 0);
            ::dup2(nowhere, 1);
            ::dup2(nowhere, 2);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb ended before it took a display";
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
    }
    // The X server ends as if it crashed: its clients' connections are cut. What it leaves behind
    // is taken away; a new server chooses its display again.
    void KillDisplay() {
        ::kill(xvfb_, SIGKILL);
        ::waitpid(xvfb_, nullptr, 0);
        xvfb_ = -1;
        ::unlink(("/tmp/.X11-unix/X" + display_.substr(1)).c_str());
        ::unlink(("/tmp/.X" + display_.substr(1) + "-lock").c_str());
    }
    void TearDown() override {
        if (tutor_ > 0) {
            ::kill(tutor_, SIGKILL);
            ::waitpid(tutor_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            ::waitpid(xvfb_, nullptr, 0);
        }
    }
    virtual const char* ScreenSize() const { return "1024x768x24"; }
    void Xdotool(const std::string& arguments) { ASSERT_EQ(Shell("xdotool " + arguments), 0) << arguments; }
    void KeyboardLayout(const std::string& layout) { ASSERT_EQ(Shell("setxkbmap -layout " + layout), 0) << layout; }

    // Waits until the tutor has taken `count` keys in all, as its trace tells.
    void AwaitKeysTaken(const std::string& trace, int count) {
        const auto taken = [&] {
            int keys = 0;
            for (const std::string& line : Lines(trace)) keys += line.rfind("key ", 0) == 0;
            return keys;
        };
        ASSERT_TRUE(WaitUntil([&] { return taken() >= count; }, kPatience)) << taken() << " keys of " << count << " taken";
    }

    Geometry WindowGeometry() const {
        Geometry g;
        const std::string line =
            OutputOf("xdotool getwindowgeometry --shell " + window_id_ + " | tr '\\n' ' ' | sed 's/WINDOW=[0-9]* //'");
        if (std::sscanf(line.c_str(), "X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.x, &g.y, &g.width, &g.height) != 4) return {};
        return g;
    }

    // The window's picture, as a screenshot of it.
    Picture WindowPicture() const {
        const std::string shot = dir_.file("shot.ppm");
        if (Shell("import -window " + window_id_ + " -depth 8 " + shot) != 0) return {};
        return ReadPpm(shot);
    }

    // Ends the tutor and waits for its window to go.
    void CloseTutor() {
        ::kill(tutor_, SIGKILL);
        ::waitpid(tutor_, nullptr, 0);
        tutor_ = -1;
        ASSERT_TRUE(WaitUntil([&] { return WindowId().empty(); }, kPatience));
    }

    // Starts the tutor on a course folder with more options, its standard output in a file,
    // and gives its window the keyboard.
    void OpenTutor(const std::string& dir, const std::vector<std::string>& options, const std::string& out) {
        std::vector<std::string> args = {TUTOR_BINARY, "-C", dir};
        args.insert(args.end(), options.begin(), options.end());
        tutor_ = Spawn(args, out);
        ASSERT_GT(tutor_, 0);
        ASSERT_TRUE(WaitUntil([&] { return !(window_id_ = WindowId()).empty(); }, kPatience));
        Xdotool("windowfocus --sync " + window_id_);
    }

    // The tutor on the fixture course, in a folder of its own, with a trace.
    void OpenOnFixtureCourse() {
        FixtureCourse().WriteTo(dir_.path());
        OpenTutor(dir_.path(), {"--trace", dir_.file("trace")}, dir_.file("out"));
    }

    // Waits for the tutor to end: its exit status, or 128 + SIGKILL when it was killed at the time limit.
    int TutorEnds(std::chrono::milliseconds limit) {
        const int status = WaitForEnd(tutor_, static_cast<int>(limit.count()));
        tutor_ = -1;
        return status;
    }

    // The tutor's window, or nothing while there is none.
    static std::string WindowId() { return OutputOf("xdotool search --name '^tutor( |$)' 2>/dev/null | head -1"); }

    std::string display_;
    pid_t xvfb_ = -1;
    pid_t tutor_ = -1;
    std::string window_id_;
    TempDir dir_;
};

TEST_F(WindowTest, ALessonTypedIntoTheWindowGoesAsTheSameKeysHeadless) {
    TempDir window_dir, headless_dir;
    FixtureCourse course;
    course.question(1, 1, 1).answer = "\x80";  // alef: typed through the Hebrew layout
    course.WriteTo(window_dir.path());
    course.WriteTo(headless_dir.path());

    // The same keys as a script; the run stops at the correction screen after the first part.
    const std::string part1 = "   11\xD7\x90<Enter>c<Enter>112<Enter>9<Enter>";
    const std::string part2 = "<Enter>114<Enter>115<Enter><Down>6  ";
    RunOptions with_screens;
    with_screens.screens = true;
    const RunResult stopped = RunTutor(headless_dir.path(), part1, with_screens);
    ASSERT_EQ(stopped.exit_status, 120) << stopped.err;
    const std::vector<std::string> shots = ScreenNames(stopped);
    const Screen correction = LoadScreen(stopped.screens + "/" + shots.back());
    const RunResult headless = RunTutor(headless_dir.path(), part1 + part2);
    ASSERT_EQ(headless.exit_status, 0) << headless.err;

    const std::string trace = window_dir.file("window-trace");
    const std::string record = window_dir.file("window-record");
    ASSERT_NO_FATAL_FAILURE(OpenTutor(window_dir.path(),
                                      {"--aspect", "off", "--scale", "2", "--trace", trace, "--record", record},
                                      window_dir.file("window-out")));

    // Part one: the title, the introduction, subject 1, chapter 1; alef through the Hebrew
    // layout (its "t" key); a hint; a wrong answer.
    Xdotool("key --delay 30 space space space 1 1");
    ASSERT_EQ(Shell("setxkbmap -layout il"), 0);
    Xdotool("key 28");  // the key of T, which is alef on the Hebrew layout
    ASSERT_EQ(Shell("setxkbmap -layout us"), 0);
    Xdotool("key --delay 30 Return c Return 1 1 2 Return 9 Return");
    ASSERT_TRUE(WaitUntil([&] { return LineCount(trace) >= static_cast<int>(stopped.trace.size()); }, kPatience))
        << "the window took " << LineCount(trace) << " of " << stopped.trace.size() << " events";

    // The window shows the headless screen of the same moment, twice the size, once it has drawn
    // and presented it.
    const std::string shot = window_dir.file("shot.ppm");
    int wrong = -1;
    WaitUntil(
        [&] {
            const Picture picture = Shell("import -window " + window_id_ + " -depth 8 " + shot) == 0 ? ReadPpm(shot)
                                                                                                   : Picture{};
            wrong = picture.width == 640 && picture.height == 400 ? PixelsUnlikeTwiceTheScreen(picture, correction)
                                                                  : -1;
            return wrong == 0;
        },
        kPatience);
    EXPECT_EQ(wrong, 0) << "pixels of the window unlike the headless screen; the window is kept as " << TEST_OUTPUT_DIR
                        << "/window-shot.ppm";
    if (wrong != 0) {
        Shell("cp " + shot + " " + TEST_OUTPUT_DIR + "/window-shot.ppm");
        Shell("cp " + stopped.screens + "/" + shots.back() + " " + TEST_OUTPUT_DIR + "/window-expected.png");
    }

    // Part two: the correction's key, two right answers, a cursor key at the chapter menu (its
    // zero leaves the subject, its scan code ends the report), the end.
    Xdotool("key --delay 30 Return 1 1 4 Return 1 1 5 Return Down 6 space space");
    EXPECT_EQ(TutorEnds(kPatience), 0);
    EXPECT_EQ(ReadFile(window_dir.file("window-out")), "No error");
    EXPECT_EQ(ReadBytes(window_dir.file("grades")), ReadBytes(headless_dir.file("grades")));
    const std::vector<std::string> window_trace = Lines(trace);
    EXPECT_EQ(window_trace, headless.trace);

    // The record of the keys replays the run headless to the same end.
    TempDir replay_dir;
    course.WriteTo(replay_dir.path());
    const RunResult replay = RunTutor(replay_dir.path(), ReadFile(record));
    EXPECT_EQ(replay.exit_status, 0) << replay.err;
    EXPECT_EQ(replay.trace, window_trace);
    EXPECT_EQ(ReadBytes(replay_dir.file("grades")), ReadBytes(window_dir.file("grades")));
}

TEST_F(WindowTest, AltAndADecimalCodeOnTheKeypadTypeThatCode) {
    ASSERT_NO_FATAL_FAILURE(OpenOnFixtureCourse());
    // The title and the introduction, then Alt+239 at the subject menu: the pi sign, no digit,
    // so the lesson ends; the overall report and the end picture take a key each.
    Xdotool("key --delay 30 space space space");
    Xdotool("keydown Alt_L key --delay 30 KP_2 KP_3 KP_9 keyup Alt_L");
    Xdotool("key --delay 30 space space");
    EXPECT_EQ(TutorEnds(kPatience), 0);
    const std::vector<std::string> events = Lines(dir_.file("trace"));
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[3], "key 239");
}

// The grade of chapter 1.1 in a grades file: its second word.
int FirstChapterGrade(const std::vector<std::uint8_t>& grades) {
    return grades.size() < 4 ? -1 : static_cast<std::int16_t>(grades[2] | grades[3] << 8);
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(WindowTest, ThePiSignIsTypedWithAltPOnEveryLayoutAndAsThePiOfTheKeyboard) {
    // Each answer of chapter 1.1 holds a pi sign typed another way, one the code page's own pi.
    FixtureCourse course;
    course.question(1, 1, 1).answer = "2\xEF";   // 2, Alt+P
    course.question(1, 1, 2).answer = "\xEF/2";  // the P key of a Greek layout, which types π; /2
    course.question(1, 1, 3).answer = "\xE3";    // Alt and 2 2 7 on the keypad
    course.question(1, 1, 4).answer = "4\xEF";   // 4, Alt+P with a Hebrew layout: the P key's place
    course.question(1, 1, 5).answer = "\xEF";    // π typed as a character, wherever the keyboard has it
    course.WriteTo(dir_.path());
    TempDir headless_dir;
    course.WriteTo(headless_dir.path());
    // After the chapter: back to the subjects, the subject's report, leave, the overall report and
    // the end picture.
    const std::string after = "5 6  ";
    const RunResult headless =
        RunTutor(headless_dir.path(),
                 "   112\xCF\x80<Enter>\xCF\x80/2<Enter><227><Enter>4\xCF\x80<Enter>\xCF\x80<Enter>" + after);
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    ASSERT_EQ(FirstChapterGrade(ReadBytes(headless_dir.file("grades"))), 100) << "every answer right";

    const std::string trace = dir_.file("trace");
    ASSERT_NO_FATAL_FAILURE(OpenTutor(dir_.path(), {"--trace", trace}, dir_.file("out")));
    // A layout is changed back only once the key typed with it is taken: the tutor reads a key by
    // the layout in force when it takes the key's event.
    Xdotool("key --delay 30 space space space 1 1 2 alt+p Return");
    ASSERT_NO_FATAL_FAILURE(AwaitKeysTaken(trace, 8));
    KeyboardLayout("gr");
    Xdotool("key 33");  // the key of P
    ASSERT_NO_FATAL_FAILURE(AwaitKeysTaken(trace, 9));
    KeyboardLayout("us");
    Xdotool("key --delay 30 slash 2 Return");
    Xdotool("keydown Alt_L key --delay 30 KP_2 KP_2 KP_7 keyup Alt_L key Return 4");
    ASSERT_NO_FATAL_FAILURE(AwaitKeysTaken(trace, 15));
    KeyboardLayout("il");
    Xdotool("key alt+33");
    ASSERT_NO_FATAL_FAILURE(AwaitKeysTaken(trace, 16));
    KeyboardLayout("us");
    Xdotool("key Return");
    // A character the layout lacks: xdotool gives a spare key its symbol and presses that.
    ASSERT_EQ(Shell("LC_ALL=C.UTF-8 xdotool type \xCF\x80"), 0);
    Xdotool("key --delay 30 Return 5 space 6 space space");
    EXPECT_EQ(TutorEnds(kPatience), 0);

    // Each way typed the one code, nothing more: Alt+P not its letter too, nor π twice.
    const std::vector<std::string> events = Lines(trace);
    EXPECT_EQ(Count(events, "key 239"), 4);
    EXPECT_EQ(Count(events, "key 227"), 1);
    EXPECT_EQ(events, headless.trace);
    EXPECT_EQ(ReadBytes(dir_.file("grades")), ReadBytes(headless_dir.file("grades")));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramAtOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenOnFixtureCourse());
    // Past the title, the grades file is made; then the program is told to stop.
    Xdotool("key space");
    ASSERT_TRUE(WaitUntil([&] { return LineCount(dir_.file("trace")) == 1; }, kPatience));
    ::kill(tutor_, SIGTERM);
    EXPECT_EQ(TutorEnds(kPatience), 130);
    EXPECT_EQ(ReadFile(dir_.file("out")), "No error");
    EXPECT_EQ(ReadBytes(dir_.file("grades")), std::vector<std::uint8_t>(60, 0xFF))
        << "what start-up made, nothing more";
}

TEST_F(WindowTest, AWindowWhoseDisplayGoesAwayEndsAtOnceAsAClosedOneDoes) {
    // At the subject menu after chapter 1.1 was left with q, its grade 0 saved when the subject was
    // left; or in the pause after subject 1 is chosen, the grades file as start-up made it.
    const struct {
        const char* name;
        std::string keys;
        const char* waiting;  // the program's last event when the end comes: "key" or "pause"
        bool display_goes;    // or the program is sent SIGTERM
        int chapter_grade;
    } cases[] = {
        {"the display goes while the program waits for a key", "   11q<Enter>5 ", "key", true, 0},
        {"the display goes in a pause", "   1", "pause", true, NoGrade},
        {"SIGTERM in a pause", "   1", "pause", false, NoGrade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir window_dir, headless_dir;
        FixtureCourse().WriteTo(window_dir.path());
        FixtureCourse().WriteTo(headless_dir.path());
        const RunResult headless = RunTutor(headless_dir.path(), c.keys);
        ASSERT_EQ(headless.exit_status, 120) << headless.err;
        ASSERT_EQ(headless.trace.back().rfind(c.waiting, 0), 0u) << headless.trace.back();

        WriteText(window_dir.file("keys"), c.keys);
        const std::string trace = window_dir.file("trace");
        const std::string out = window_dir.file("out");
        ASSERT_NO_FATAL_FAILURE(OpenTutor(window_dir.path(), {"--keys", "keys", "--trace", trace}, out));
        ASSERT_TRUE(WaitUntil([&] { return LineCount(trace) >= static_cast<int>(headless.trace.size()); }, kPatience));
        if (c.display_goes)
            KillDisplay();
        else
            ::kill(tutor_, SIGTERM);
        EXPECT_EQ(TutorEnds(kPatience), 130);
        EXPECT_EQ(ReadFile(out), "No error");
        EXPECT_EQ(ReadFile(out + ".err"), c.display_goes ? "tutor: the window's display " + display_ +
                                                               " went away; the program ends as when its window "
                                                               "is closed\n"
                                                         : "");
        EXPECT_EQ(FirstChapterGrade(ReadBytes(window_dir.file("grades"))), c.chapter_grade);
        EXPECT_EQ(ReadBytes(window_dir.file("grades")), ReadBytes(headless_dir.file("grades")));
        EXPECT_EQ(Lines(trace), headless.trace);
        if (xvfb_ < 0) {
            ASSERT_NO_FATAL_FAILURE(StartDisplay());
        }
    }
}

TEST_F(WindowTest, TheTitleNamesTheProgramAndTheCourseFolder) {
    // The name's characters beyond printable ASCII show as one '?' each.
    const struct {
        std::string folder, title;
    } cases[] = {
        {"sample", "tutor - sample"},
        {"algebra 2", "tutor - algebra 2"},
        {"\xD7\x90\xD7\x91"
         "c",
         "tutor - ??c"},               // two Hebrew letters
        {"a\xFF\tb", "tutor - a??b"},  // no UTF-8, a control character
    };
    FixtureCourse course;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string folder = dir_.file(c.folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        course.WriteTo(folder);
        ASSERT_NO_FATAL_FAILURE(OpenTutor(folder, {}, dir_.file("out")));
        EXPECT_EQ(OutputOf("xdotool getwindowname " + window_id_), c.title);
        ASSERT_NO_FATAL_FAILURE(CloseTutor());
    }
}

TEST_F(WindowTest, AltEnterTwiceWithoutAWindowManagerGivesTheSameWindowBack) {
    FixtureCourse().WriteTo(dir_.path());
    ASSERT_NO_FATAL_FAILURE(OpenTutor(dir_.path(), {"--aspect", "off", "--scale", "2"}, dir_.file("out")));
    const RunResult title = RunTutor(dir_.path(), "", [] {
        RunOptions options;
        options.screens = true;
        return options;
    }());
    const Screen screen = LoadScreen(title.screens + "/" + ScreenNames(title).front());
    ASSERT_TRUE(WaitUntil([&] { return PixelsUnlikeTwiceTheScreen(WindowPicture(), screen) == 0; }, kPatience));
    const Geometry before = WindowGeometry();
    ASSERT_EQ(before.width, 640);

    // Each switch is made at the title's key wait; then the window shows the title as before,
    // at its own size and place.
    Xdotool("key alt+Return alt+Return");
    const bool same = WaitUntil(
        [&] {
            const Picture picture = WindowPicture();
            return picture.width == 640 && picture.height == 400 && PixelsUnlikeTwiceTheScreen(picture, screen) == 0;
        },
        kPatience);
    EXPECT_TRUE(same) << "the window does not show the title screen at its size as before the switches";
    EXPECT_EQ(WindowGeometry(), before);
    // And it still takes keys: the title's key shows the introduction.
    Xdotool("key space");
    EXPECT_TRUE(WaitUntil([&] { return PixelsUnlikeTwiceTheScreen(WindowPicture(), screen) != 0; }, kPatience));
}

// What a window manager sends a window when its close button is pressed: a WM_DELETE_WINDOW
// message of the WM_PROTOCOLS the window takes part in.
bool CloseAsAWindowManagerDoes(const std::string& window_id) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(window_id));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
    XCloseDisplay(display);
    return sent;
}

TEST_F(WindowTest, AChapterPlayedThenTheWindowClosedIsSavedAsLeavingTheSubjectSavesIt) {
    // Chapter 1.1 answered right five times, back at its chapter menu; then the end from outside.
    std::string keys = "   11";
    for (int q = 1; q <= 5; ++q) keys += FixtureCourse::Answer(1, 1, q) + "<Enter>";
    enum class End { kWindowManager, kTerm, kInt, kDisplayLost };
    const struct {
        const char* name;
        End end;
    } cases[] = {
        {"the window manager closes the window", End::kWindowManager},
        {"SIGTERM", End::kTerm},
        {"SIGINT", End::kInt},
        {"the display goes", End::kDisplayLost},
    };
    // The stops reach the tutor as they reach a program started from a terminal, also where the
    // tests themselves run with SIGINT ignored (in the background of a shell): an ignored stop is
    // left ignored by the tutor, as by every program.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, headless_dir;
        FixtureCourse().WriteTo(dir.path());
        FixtureCourse().WriteTo(headless_dir.path());
        const RunResult headless = RunTutor(headless_dir.path(), keys);
        ASSERT_EQ(headless.exit_status, 120) << headless.err;
        WriteText(dir.file("keys"), keys);
        const std::string trace = dir.file("trace");
        ASSERT_NO_FATAL_FAILURE(OpenTutor(dir.path(), {"--keys", "keys", "--trace", trace}, dir.file("out")));
        ASSERT_TRUE(WaitUntil([&] { return LineCount(trace) >= static_cast<int>(headless.trace.size()); }, 20s));
        switch (c.end) {
            case End::kWindowManager: ASSERT_TRUE(CloseAsAWindowManagerDoes(window_id_)); break;
            case End::kTerm: ::kill(tutor_, SIGTERM); break;
            case End::kInt: ::kill(tutor_, SIGINT); break;
            case End::kDisplayLost: KillDisplay(); break;
        }
        EXPECT_EQ(TutorEnds(10s), 130);
        EXPECT_EQ(Lines(trace), headless.trace) << "nothing taken after the end";
        std::vector<std::uint8_t> expected(60, 0xFF);
        for (const std::size_t at : {0u, 2u}) {  // subject 1 and chapter 1.1: 100
            expected[at] = 100;
            expected[at + 1] = 0;
        }
        EXPECT_EQ(ReadBytes(dir.file("grades")), expected);
        const std::vector<std::string> history = Lines(dir.file(kGradeHistoryFile));
        ASSERT_EQ(history.size(), 2u) << "the columns' names and one save";
        HistoryEntry saved;
        ASSERT_TRUE(ParseGradeHistoryLine(history[1], saved)) << history[1];
        EXPECT_EQ(saved.grades.at(1, 0), 100);
        EXPECT_EQ(saved.grades.at(1, 1), 100);
        if (xvfb_ < 0) {
            ASSERT_NO_FATAL_FAILURE(StartDisplay());
        }
    }
}

// A desktop of 1280 x 1024, whose usable area the tests set as a window manager does, with the
// root window's _NET_WORKAREA.
class LargeDesktopTest : public WindowTest {
protected:
    const char* ScreenSize() const override { return "1280x1024x24"; }
};

TEST_F(LargeDesktopTest, TheAutomaticScaleFitsTheWindowAndItsFrameIntoTheUsableArea) {
    // Without a window manager the frame is not known: a title bar and thin borders (40 px above,
    // 4 px on the other sides) are left room for.
    const struct {
        const char* work_area;  // x, y, width, height; "" for the whole screen
        bool aspect;
        Geometry expected;
    } cases[] = {
        {"", true, {160, 170, 960, 720}},  // 1280 px of window would leave no room for the frame
        {"", false, {160, 230, 960, 600}},
        {"0, 0, 1280, 700", true, {320, 128, 640, 480}},     // too low for 720 px with a title bar
        {"0, 0, 1280, 700", false, {160, 68, 960, 600}},     // square pixels: 600 px fit
        {"200, 100, 900, 924", true, {330, 340, 640, 480}},  // panels at the left and the top
    };
    FixtureCourse().WriteTo(dir_.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("work area ") + c.work_area + (c.aspect ? ", 4:3" : ", square pixels"));
        if (*c.work_area != '\0')
            ASSERT_EQ(
                Shell(std::string("xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA '") + c.work_area + "'"), 0);
        else
            Shell("xprop -root -remove _NET_WORKAREA");
        ASSERT_NO_FATAL_FAILURE(OpenTutor(dir_.path(), {"--aspect", c.aspect ? "on" : "off"}, dir_.file("out")));
        EXPECT_EQ(WindowGeometry(), c.expected);
        ASSERT_NO_FATAL_FAILURE(CloseTutor());
    }
}

// A laptop's screen of 1366 x 768 under a window manager (fvwm) that frames every window with
// 20 px on each side and no title bar: more below than the room left for a title bar and thin
// borders before the frame is known.
class LaptopUnderAWindowManagerTest : public WindowTest {
protected:
    const char* ScreenSize() const override { return "1366x768x24"; }
    void TearDown() override {
        if (window_manager_ > 0) {
            ::kill(window_manager_, SIGTERM);
            ::waitpid(window_manager_, nullptr, 0);
        }
        WindowTest::TearDown();
    }
    pid_t window_manager_ = -1;
};

TEST_F(LaptopUnderAWindowManagerTest, TheWindowAndItsFrameStandWhollyOnTheScreen) {
    if (Shell("command -v fvwm >/dev/null && command -v xprop >/dev/null") != 0)
        GTEST_SKIP() << "fvwm or xprop is missing (scripts/install-deps --tests installs them)";
    const std::string config = dir_.file("fvwm.conf");
    std::ofstream(config) << "Style * !Title, BorderWidth 20, HandleWidth 20\n";
    window_manager_ = Spawn({"fvwm", "-f", config}, dir_.file("fvwm.out"));
    ASSERT_GT(window_manager_, 0);
    ASSERT_TRUE(WaitUntil([] { return Shell("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'") == 0; }, kPatience))
        << "fvwm did not start";
    FixtureCourse().WriteTo(dir_.path());
    ASSERT_NO_FATAL_FAILURE(OpenTutor(dir_.path(), {}, dir_.file("out")));

    struct Frame {
        int left = -1, right = -1, top = -1, bottom = -1;
    };
    const auto frame = [&] {
        Frame f;
        const std::string line = OutputOf("xprop -id " + window_id_ + " _NET_FRAME_EXTENTS");
        std::sscanf(line.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &f.left, &f.right, &f.top, &f.bottom);
        return f;
    };
    const auto on_the_screen = [&] {
        const Geometry g = WindowGeometry();
        const Frame f = frame();
        return f.left >= 0 && g.x - f.left >= 0 && g.y - f.top >= 0 && g.x + g.width + f.right <= 1366 &&
               g.y + g.height + f.bottom <= 768;
    };
    const bool fits = WaitUntil(on_the_screen, kPatience);
    const Frame f = frame();
    EXPECT_TRUE(fits) << "the window " << WindowGeometry() << " with its frame of " << f.left << ", " << f.right
                      << ", " << f.top << ", " << f.bottom << " px (left, right, top, bottom) leaves the screen";
    // The largest scale whose window and frame fit, 3 (760 px high with the frame), centred.
    EXPECT_EQ(WindowGeometry(), (Geometry{203, 24, 960, 720}));
}

}  // namespace
}  // namespace tutor::testing
