// Fixture courses for the tests: a small, fully known course written into a fresh folder, and
// whole runs of the tutor on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "course_files.h"

namespace tutor::testing {

namespace cf = tutor::course_files;

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
// The lines of a text file without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
// Makes a file read-only the way the tutor sees it: no write permission bit set.
void MarkReadOnly(const std::string& path);

// Things that are no files, put in place of one (a file of the name is removed first): a named
// pipe nobody writes to, and a Unix socket's name, which stays when the socket is closed.
void PutFifoInPlaceOf(const std::string& path);
void PutSocketInPlaceOf(const std::string& path);

// A pseudo-terminal nobody types into: a terminal device whose reads would wait for ever. Its
// master end stays open while the object lives, so the slave can be opened.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& slave_path() const { return slave_path_; }

private:
    int master_ = -1;
    std::string slave_path_;
};

// The picture used by the fixture for "blank": the worked example's runs, last colour 3.
std::vector<std::uint8_t> ExamplePicture();
// A picture of one record whose first run is `first` and whose last coloured run has `last`.
std::vector<std::uint8_t> MarkerPicture(std::uint8_t first, int last_colour);

// The known course:
//   subject menu "SUBJECTS": "1 Alpha" ... "5 Echo", "6 Leave" (6 items)
//   chapter menu of subject s "SUBJECT s": "1 one" ... "4 four", "5 back" (5 items)
//   question q of chapter c of subject s: text lines "Q s.c.q line j", solution "S s.c.q j",
//   answer "s c q" written as the digits scq (for example "213"), hint "H s.c.q".
struct FixtureCourse {
    cf::Menu subject_menu;
    std::array<cf::Menu, 5> chapter_menus;
    std::array<std::array<cf::Chapter, 4>, 5> banks;
    std::vector<std::uint8_t> title_picture, menu_picture, plain_picture, end_picture;

    FixtureCourse();

    static std::string Answer(int s, int c, int q);
    cf::Question& question(int s, int c, int q) {
        return banks[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(q - 1)];
    }

    // Writes f_tab.dat, ftx1.que ... ftx5.que and the four pictures into the folder.
    void WriteTo(const std::string& dir) const;
};

struct RunResult {
    int exit_status = -1;  // the exit status, or 128 + signal
    std::string out;       // standard output
    std::string err;       // standard error
    std::vector<std::string> trace;
    std::string screens;  // the screens folder, when asked for
};

// How long a run may take before it counts as hung: it is then killed, and its exit status is
// 128 + SIGKILL. A headless run of the tutor takes milliseconds; the limit is for a machine under
// any load, so that no sound run is ever cut short.
inline constexpr int kRunTimeLimitMs = 60000;

struct RunOptions {
    bool screens = false;
    bool headless = true;
    std::vector<std::string> extra_args;
    int time_limit_ms = kRunTimeLimitMs;
};

// Starts a program (looked up on PATH) with standard input from /dev/null and standard output
// and error into the given files. Returns posix_spawn's result: 0 when it started.
int SpawnWithFiles(const std::vector<std::string>& args, const std::string& out, const std::string& err, int& pid);
// A process's exit status from what waitpid gave: the status it exited with, or 128 + the
// signal that ended it.
int ExitStatusOf(int wait_status);
// Waits for the end of a started process, for at most `time_limit_ms`: one still running then is
// killed. Returns its exit status as ExitStatusOf gives it.
int WaitForEnd(int pid, int time_limit_ms);

// What a program run to its end left: its exit status (128 + signal when a signal ended it, -1
// when it could not be started) and its standard output and error.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs a program (looked up on PATH) to its end, with its output in files in the folder.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& dir,
                      int time_limit_ms = kRunTimeLimitMs);

// Runs `tutor -C dir --headless --keys <script> --trace <file>` on the folder. A run killed at its
// time limit says so on its standard error.
RunResult RunTutor(const std::string& dir, const std::string& key_script, const RunOptions& options = {});

// The key script of the title screen and both introduction screens.
inline constexpr char kThroughIntroduction[] = "   ";

// A 320 x 200 screen written by --screens: the colour number of every pixel.
struct Screen {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // How many pixels of a rectangle (inclusive) have the colour.
    int count(int x1, int y1, int x2, int y2, std::uint8_t colour) const;
};
Screen LoadScreen(const std::string& png_path);
// The screen of event n (1-based) of a run with screens.
Screen ScreenOfEvent(const RunResult& run, int n);
// The names of the screens of a run, in order.
std::vector<std::string> ScreenNames(const RunResult& run);

}  // namespace tutor::testing
