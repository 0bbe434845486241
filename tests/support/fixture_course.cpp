/*
 * Builds a small course on disk, runs the tutor on it as a child process and reads back what it
 * left. Data flows from a FixtureCourse in memory, through WriteTo, into a directory that RunTutor
 * passes to the program with a key script. The run's output, trace and screens come back through
 * files, so the child must have ended before they are read. The screen functions then work from
 * the directory named in the RunResult. Setup failures mostly throw, while failures to read text
 * give empty results.
 */
#include "fixture_course.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "system/whole_file.h"

// POSIX leaves this declaration to the program; it is handed to posix_spawnp so that the child
// inherits the test's environment.
extern char** environ;

namespace tutor::testing {

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/tutor-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    // The chmod comes first because rm cannot delete entries from a directory without write
    // permission, which a test may have taken away. The semicolon makes the shell's status that of
    // rm, so a failing chmod alone is not reported.
    const std::string command = "chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);  // a file that cannot be read reads as what could be read: nothing
    return bytes;
}

// Line ends are dropped, and a last line without one still counts. A missing file gives no lines,
// the same as an empty one.
std::vector<std::string> ReadLines(const std::string& path) {
    std::istringstream text(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string s = ReadFile(path);
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (!cf::WriteFile(path, bytes)) throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// lstat looks at the name itself: a symbolic link with no target still exists, and a FIFO is not
// opened, which could block.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

void MarkReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

// The old name is removed first because mkfifo refuses an existing path. The result of unlink is
// ignored, since the path may be absent already.
void PutFifoInPlaceOf(const std::string& path) {
    ::unlink(path.c_str());
    if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo failed: " + path);
}

void PutSocketInPlaceOf(const std::string& path) {
    ::unlink(path.c_str());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The name must fit with its terminating zero, which the memcpy below copies too; hence a path
    // exactly as long as sun_path is refused.
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("too long for a socket's name: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor does not remove the name that bind made, so the path stays behind as
    // a socket with nobody listening.
    if (fd >= 0) ::close(fd);
    if (!bound) throw std::runtime_error("cannot bind a socket to " + path);
}

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char* slave =
        master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0 ? ::ptsname(master_) : nullptr;
    // A destructor does not run when its constructor throws, so the master is closed by hand here.
    if (slave == nullptr) {
        if (master_ >= 0) ::close(master_);
        throw std::runtime_error("cannot make a pseudo-terminal");
    }
    // ptsname returns storage that a later call may overwrite, so the name is copied.
    slave_path_ = slave;
}

PseudoTerminal::~PseudoTerminal() { ::close(master_); }

std::vector<std::uint8_t> ExamplePicture() {
    std::vector<std::uint8_t> bytes = {0x45, 0x00, 0xBF, 0xFF, 0x3F, 0xC4};
    bytes.resize(128, 0x00);
    return bytes;
}

// The colour goes into the top two bits of the second byte: 1 gives 0x40, 2 gives 0x80. Values
// above 3 would wrap in the cast, 4 becoming 0. Different arguments make pictures that a test can
// tell apart.
std::vector<std::uint8_t> MarkerPicture(std::uint8_t first, int last_colour) {
    std::vector<std::uint8_t> bytes = {first, static_cast<std::uint8_t>(last_colour * 64)};
    bytes.resize(128, 0x00);
    return bytes;
}

// The digits are simply joined, so subject 1, chapter 2, question 3 is answered by "123". While
// each number is one digit, no two questions share an answer.
std::string FixtureCourse::Answer(int s, int c, int q) {
    return std::to_string(s) + std::to_string(c) + std::to_string(q);
}

FixtureCourse::FixtureCourse() {
    subject_menu.title = "SUBJECTS";
    subject_menu.items = {"1 Alpha", "2 Bravo", "3 Charlie", "4 Delta", "5 Echo", "6 Leave"};
    for (int s = 1; s <= 5; ++s) {
        cf::Menu& menu = chapter_menus[static_cast<std::size_t>(s - 1)];
        menu.title = "SUBJECT " + std::to_string(s);
        menu.items = {"1 one", "2 two", "3 three", "4 four", "5 back"};
        for (int c = 1; c <= 4; ++c)
            for (int q = 1; q <= 5; ++q) {
                // The new reference hides the method of the same name already within its own
                // initializer, so this-> is needed to reach the method.
                cf::Question& question = this->question(s, c, q);
                const std::string id = std::to_string(s) + "." + std::to_string(c) + "." + std::to_string(q);
                for (int j = 1; j <= 5; ++j)
                    question.text[static_cast<std::size_t>(j - 1)] = "Q " + id + " line " + std::to_string(j);
                for (int j = 1; j <= 4; ++j)
                    question.solution[static_cast<std::size_t>(j - 1)] = "S " + id + " " + std::to_string(j);
                question.answer = Answer(s, c, q);
                question.hint = "H " + id;
            }
    }
    title_picture = MarkerPicture(0x41, 1);
    menu_picture = MarkerPicture(0x81, 1);
    plain_picture = ExamplePicture();
    end_picture = MarkerPicture(0xC1, 2);
}

void FixtureCourse::WriteTo(const std::string& dir) const {
    cf::Bytes table;
    for (const cf::Menu& menu : chapter_menus) {
        const cf::Bytes record = cf::MenuRecordBytes(menu);
        table.insert(table.end(), record.begin(), record.end());
    }
    // The subject menu's record goes after those of the chapter menus; the position in the table
    // is all that distinguishes them here.
    const cf::Bytes record = cf::MenuRecordBytes(subject_menu);
    table.insert(table.end(), record.begin(), record.end());
    WriteBytes(dir + "/f_tab.dat", table);
    for (int s = 1; s <= 5; ++s) {
        cf::Bytes bank;
        for (const cf::Chapter& chapter : banks[static_cast<std::size_t>(s - 1)]) {
            const cf::Bytes r = cf::ChapterRecordBytes(chapter);
            bank.insert(bank.end(), r.begin(), r.end());
        }
        WriteBytes(dir + "/ftx" + std::to_string(s) + ".que", bank);
    }
    WriteBytes(dir + "/forward1.pic", title_picture);
    WriteBytes(dir + "/wolf.pic", menu_picture);
    WriteBytes(dir + "/blank.pic", plain_picture);
    WriteBytes(dir + "/end.pic", end_picture);
}

int SpawnWithFiles(const std::vector<std::string>& args, const std::string& out, const std::string& err, int& pid) {
    // argv needs writable char pointers, so they point into this copy, which has to stay alive and
    // unchanged until the spawn call returns.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, so a child that reads it meets end of file instead of waiting for
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int result = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The pid means something only when the result is 0; otherwise the result is an error number.
    pid = child;
    return result;
}

// Follows the shell's convention: exit status 3 stays 3, and death by SIGKILL, signal 9, becomes
// 137.
int ExitStatusOf(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Polls without blocking so that the deadline can be kept. A child past its limit is killed and
// still collected, leaving no zombie. Returns -1 if waitpid fails for a reason other than an
// interruption.
int WaitForEnd(int pid, int time_limit_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
    useconds_t nap = 50;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return ExitStatusOf(status);
        if (ended < 0 && errno != EINTR) return -1;
        // Tested after waitpid, so a child that has already ended gets its real status even when
        // the deadline has passed.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return ExitStatusOf(status);
        }
        ::usleep(nap);
        // The naps double from 50 microseconds up to 3200 and then stay at 5000, so short runs are
        // noticed quickly and long ones cost little polling.
        nap = std::min<useconds_t>(nap * 2, 5000);
    }
}

// If the program cannot be started, the ProgramRun comes back as it was constructed. The output
// files are left in dir, and the next call with the same dir truncates them.
ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& dir, int time_limit_ms) {
    ProgramRun run;
    const std::string out = dir + "/out";
    const std::string err = dir + "/err";
    int pid = 0;
    if (SpawnWithFiles(args, out, err, pid) != 0) return run;
    run.status = WaitForEnd(pid, time_limit_ms);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// Repeated runs may share one course directory: whatever the tutor saved there is still present
// for the next run, while the keys, trace, output and screens of each run stay apart.
RunResult RunTutor(const std::string& dir, const std::string& key_script, const RunOptions& options) {
    // Static, so the numbers go on across calls: .run1, .run2 and so on, even when the directories
    // differ.
    static int counter = 0;
    const std::string base = dir + "/.run" + std::to_string(++counter);
    ::mkdir(base.c_str(), 0777);
    const std::string keys = base + "/keys";
    const std::string trace = base + "/trace";
    const std::string out = base + "/out";
    const std::string err = base + "/err";
    WriteText(keys, key_script);

    std::vector<std::string> args = {TUTOR_BINARY, "-C", dir};
    if (options.headless) args.push_back("--headless");
    args.insert(args.end(), {"--keys", keys, "--trace", trace});
    RunResult result;
    if (options.screens) {
        result.screens = base + "/screens";
        args.insert(args.end(), {"--screens", result.screens});
    }
    // Extra arguments come last, after the standard ones.
    args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
    int pid = 0;
    if (SpawnWithFiles(args, out, err, pid) != 0) throw std::runtime_error("cannot start the tutor");
    result.exit_status = WaitForEnd(pid, options.time_limit_ms);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    // Compares with 137, the value WaitForEnd gives after a kill at the time limit, and adds a
    // note so that a failing test shows why there was no normal exit.
    if (result.exit_status == 128 + SIGKILL)
        result.err += "[the run was killed after " + std::to_string(options.time_limit_ms) + " ms]\n";
    result.trace = ReadLines(trace);
    return result;
}

// Both corners are included: from 0,0 to 9,9 it looks at 100 pixels. Corners given in reverse
// order count nothing.
int Screen::count(int x1, int y1, int x2, int y2, std::uint8_t colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

Screen LoadScreen(const std::string& png_path) {
    Screen screen;
    std::FILE* file = std::fopen(png_path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("no screen " + png_path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so a damaged file met in any later png
    // call is cleaned up here and turned into an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        throw std::runtime_error("bad PNG " + png_path);
    }
    png_init_io(png, file);
    png_read_info(png, info);
    screen.width = static_cast<int>(png_get_image_width(png, info));
    screen.height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
        throw std::runtime_error("not an 8-bit palette PNG: " + png_path);
    // With an 8-bit palette each pixel is one byte, its palette index, so rows lie width bytes
    // apart and can be read straight into place.
    screen.pixels.resize(static_cast<std::size_t>(screen.width * screen.height));
    for (int y = 0; y < screen.height; ++y) png_read_row(png, screen.pixels.data() + y * screen.width, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return screen;
}

// Without screens the path is empty, opendir fails and the list is empty.
std::vector<std::string> ScreenNames(const RunResult& run) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(run.screens.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    // readdir gives no useful order; ScreenOfEvent relies on the sorted position.
    std::sort(names.begin(), names.end());
    return names;
}

// Events count from 1, so event 1 is the first name in sorted order.
Screen ScreenOfEvent(const RunResult& run, int n) {
    const std::vector<std::string> names = ScreenNames(run);
    if (n < 1 || n > static_cast<int>(names.size()))
        throw std::runtime_error("no screen for event " + std::to_string(n));
    return LoadScreen(run.screens + "/" + names[static_cast<std::size_t>(n - 1)]);
}

}  // namespace tutor::testing
