#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "course_files.h"
#include "lesson/tutor_state.h"
#include "screen/graphics.h"

namespace tutor::fuzz {
namespace {

namespace cf = tutor::course_files;

std::string g_folder;

}  // namespace

int OpenFiles() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
    }
    return n;
}

namespace {

void RemoveFolder() {
    if (g_folder.empty()) return;
    if (DIR* d = ::opendir(g_folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
                continue;
            const std::string path = g_folder + "/" + e->d_name;
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
        }
        ::closedir(d);
    }
    ::rmdir(g_folder.c_str());
}

cf::Menu KnownMenu(int record) {
    cf::Menu menu;
    if (record == 6) {
        menu.title = "SUBJECTS";
        menu.items = {"1 Alpha", "2 Bravo", "3 Charlie", "4 Delta", "5 Echo", "6 Leave"};
    } else {
        menu.title = "SUBJECT " + std::to_string(record);
        menu.items = {"1 one", "2 two", "3 three", "4 four", "5 back"};
    }
    return menu;
}

cf::Chapter KnownChapterOf(int s, int c) {
    cf::Chapter chapter;
    for (int q = 1; q <= 5; ++q) {
        cf::Question& question = chapter[static_cast<std::size_t>(q - 1)];
        const std::string id = std::to_string(s) + "." + std::to_string(c) + "." + std::to_string(q);
        for (int j = 1; j <= 5; ++j) question.text[static_cast<std::size_t>(j - 1)] = "Q " + id + " line " + std::to_string(j);
        for (int j = 1; j <= 4; ++j) question.solution[static_cast<std::size_t>(j - 1)] = "S " + id + " " + std::to_string(j);
        question.answer = std::to_string(s) + std::to_string(c) + std::to_string(q);
        question.hint = "H " + id;
    }
    return chapter;
}

// A picture of every colour: stripes over the whole width, ten rows.
std::vector<std::uint8_t> Stripes(int first_colour) {
    std::vector<std::array<std::uint8_t, 198>> rows(10);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < 198; ++x)
            rows[y][x] = static_cast<std::uint8_t>((first_colour + static_cast<int>(x / 20 + y)) % 4);
    return cf::EncodePicture(rows);
}

}  // namespace

FuzzPlatform::FuzzPlatform() { SetPlatform(this); }

FuzzPlatform::~FuzzPlatform() { SetPlatform(nullptr); }

void FuzzPlatform::SetKeys(const std::uint8_t* keys, std::size_t count, int fallback, int budget) {
    keys_ = keys;
    count_ = count;
    next_ = 0;
    fallback_ = fallback;
    budget_ = budget;
}

int FuzzPlatform::NextKey() {
    ++keys_taken;
    if (next_ < count_) return keys_[next_++];
    if (budget_-- > 0) return fallback_;
    throw ProgramEnded{120};
}

void FuzzPlatform::Pause(int milliseconds) {
    // The program pauses for 1000, 1500 and 2000 milliseconds, nothing else.
    if (milliseconds < 0 || milliseconds > 2000) Broken("a pause outside 0-2000 milliseconds");
    clock_ms += milliseconds;
}

void EnterWorkFolder() {
    if (!g_folder.empty()) return;
    struct stat st;
    const bool shm = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/tutor-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
        std::perror("tutor fuzz: working folder");
        std::abort();
    }
    g_folder = pattern;
    std::atexit(RemoveFolder);
}

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(name);
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(name);
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) { WriteFile(name, bytes.data(), bytes.size()); }

std::vector<std::uint8_t> ReadFile(const char* name) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    return bytes;
}

std::vector<std::uint8_t> KnownMenuTable() {
    std::vector<std::uint8_t> table;
    for (int record = 1; record <= 6; ++record) {
        const cf::Bytes bytes = cf::MenuRecordBytes(KnownMenu(record));
        table.insert(table.end(), bytes.begin(), bytes.end());
    }
    return table;
}

std::vector<std::uint8_t> KnownChapter(int s, int c) { return cf::ChapterRecordBytes(KnownChapterOf(s, c)); }

std::vector<std::uint8_t> KnownPicture() { return Stripes(1); }

void WriteKnownCourse() {
    WriteFile("f_tab.dat", KnownMenuTable());
    for (int s = 1; s <= 5; ++s) {
        std::vector<std::uint8_t> bank;
        for (int c = 1; c <= 4; ++c) {
            const std::vector<std::uint8_t> record = KnownChapter(s, c);
            bank.insert(bank.end(), record.begin(), record.end());
        }
        const std::string name = "ftx" + std::to_string(s) + ".que";
        WriteFile(name.c_str(), bank);
    }
    WriteFile("forward1.pic", Stripes(1));
    WriteFile("wolf.pic", Stripes(2));
    WriteFile("blank.pic", Stripes(3));
    WriteFile("end.pic", Stripes(0));
    ::unlink("grades");
}

void StartRun(FuzzPlatform& platform) {
    SetPlatform(&platform);
    ResetTutorState();
    int driver = CGA, mode = CGAC0;
    initgraph(driver, mode, " ");
    if (!GraphicsOpen()) Broken("the screen did not open");
}

void Broken(const char* what) {
    std::fprintf(stderr, "tutor fuzz: %s\n", what);
    std::abort();
}

void CheckAfterRun(int open_files_before) {
    const Framebuffer& frame = ScreenFrame();
    for (std::uint8_t p : frame.pixels)
        if (p > 3 && p != 14) Broken("a pixel of a colour the program never draws with");
    if (OpenFiles() != open_files_before) Broken("a file was left open");
}

}  // namespace tutor::fuzz
