/*
 * Gives each fuzz target a private folder to work in and turns a broken rule into an abort, which
 * the fuzzer records as a crash. EnterWorkFolder has to come before WriteFile, since the targets
 * pass names relative to the folder it changes into. An engine run takes OpenFiles first, then
 * StartRun, and hands that count to CheckAfterRun at the end.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fixture_course.h"
#include "screen/graphics.h"

namespace tutor::fuzz {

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

std::string g_folder;

void RemoveFolder() {
    if (g_folder.empty()) return;
    if (DIR* d = ::opendir(g_folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0')))
                continue;
            const std::string path = g_folder + "/" + e->d_name;
            // unlink fails on a directory, so rmdir is tried next; it removes an empty one, as
            // this walk goes one level deep.
            if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
        }
        ::closedir(d);
    }
    ::rmdir(g_folder.c_str());
}

}  // namespace

void GiveKeys(TestPlatform& platform, const std::uint8_t* keys, std::size_t count, int fallback, int budget) {
    platform.keys.assign(keys, keys + count);
    // The cast would make a negative budget a huge count; 2 keys and a budget of 400 give 402
    // entries.
    platform.keys.insert(platform.keys.end(), static_cast<std::size_t>(budget), fallback);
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
    // mkdtemp has written the real name into pattern, an absolute path that RemoveFolder can use
    // from any current folder.
    g_folder = pattern;
    // abort skips exit handlers, so after Broken the folder and its files stay.
    std::atexit(RemoveFolder);
}

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(name);
        std::abort();
    }
    std::size_t done = 0;
    // One write may take fewer bytes than asked, so the loop goes on from done.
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

void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
    WriteFile(name, bytes.data(), bytes.size());
}

void WriteKnownCourse() {
    testing::FixtureCourse().WriteTo(".");
    ::unlink("grades");
}

void StartRun() {
    testing::ResetWithOpenScreen();
    if (!GraphicsOpen()) Broken("the screen did not open");
}

void Broken(const char* what) {
    std::fprintf(stderr, "tutor fuzz: %s\n", what);
    std::abort();
}

void CheckAfterRun(const TestPlatform& platform, int open_files_before) {
    const Framebuffer& frame = ScreenFrame();
    for (std::uint8_t p : frame.pixels)
        if (p > 3 && p != 14) Broken("a pixel of a colour the program never draws with");
    for (const std::string& event : platform.events)
        if (event.rfind("pause ", 0) == 0 && event != "pause 1000" && event != "pause 1500" && event != "pause 2000")
            Broken("a pause of a length the program never pauses for");
    // Both counts include the descriptor OpenFiles itself holds while counting, so it cancels out.
    if (OpenFiles() != open_files_before) Broken("a file was left open");
}

}  // namespace tutor::fuzz
