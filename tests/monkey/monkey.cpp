// The monkey: seeded random key scripts played headless over a course, run after run, until a
// number of keys has been played. Every code 0-255 comes up, and two-code keys; digits and
// answers come often enough to reach every screen: the menus, the questions with praise,
// hints and corrections, the chapter grades, both reports and the end. With --fuzzed-courses each
// run plays over a copy of the course spoilt at random: bytes changed, counts and lengths past
// their room, files cut, lengthened, emptied, removed, made read-only or folders.
//
// After each run: no crash, no hang (a wall-clock limit, and at most 5 virtual seconds between
// two keys), an exit status the program documents, and a grades file of 60 bytes or more that
// holds only grades or no grade. A failure names the seed and the run, keeps the run's course
// and keys, and tells the command that plays that run again.
//
//   monkey --tutor PATH --course DIR [--seed N] [--keys N] [--fuzzed-courses] [--run R]
//          [--keep DIR] [--timeout SECONDS]
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixture_course.h"
#include "system/whole_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tutor::testing::Exists;

struct Options {
    std::string tutor;
    std::string course;
    std::uint64_t seed = 0;
    bool seeded = false;
    long keys = 100000;
    bool fuzzed = false;
    long only_run = -1;
    std::string keep = ".";
    int timeout_s = 30;
};

const char* const kCourseFiles[] = {"f_tab.dat", "ftx1.que",     "ftx2.que", "ftx3.que",  "ftx4.que",
                                    "ftx5.que",  "forward1.pic", "wolf.pic", "blank.pic", "end.pic"};

// The exit statuses the program documents for a headless run.
const std::set<int> kDocumented = {0, 1, 2, 3, 4, 5, 64, 100, 101, 103, 120};

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool IsRegular(const std::string& path);

Bytes ReadAll(const std::string& path) {
    std::string bytes;
    if (IsRegular(path)) tutor::ReadWholeFile(path, bytes);
    return Bytes(bytes.begin(), bytes.end());
}

void RemoveTree(const std::string& path);

// Writes a file of the name, in place of whatever stands there (a named pipe would hold the open).
bool WriteAll(const std::string& path, const Bytes& bytes) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) RemoveTree(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool IsRegular(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void RemoveTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        ::chmod(path.c_str(), 0755);
        if (DIR* d = ::opendir(path.c_str())) {
            std::vector<std::string> names;
            while (dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            ::closedir(d);
            for (const std::string& n : names) RemoveTree(path + "/" + n);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

void CopyTree(const std::string& from, const std::string& to) {
    ::mkdir(to.c_str(), 0755);
    if (DIR* d = ::opendir(from.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            const std::string a = from + "/" + e->d_name, b = to + "/" + e->d_name;
            struct stat st;
            if (::lstat(a.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                CopyTree(a, b);
            } else {
                WriteAll(b, ReadAll(a));
                ::chmod(b.c_str(), st.st_mode & 07777);
            }
        }
        ::closedir(d);
    }
}

// --- The keys -------------------------------------------------------------------------------------

// The expected answers of the course, read from its question banks, so that the monkey sometimes
// answers right.
std::vector<std::string> ExpectedAnswers(const std::string& course) {
    std::vector<std::string> answers;
    for (int s = 1; s <= 5; ++s) {
        const Bytes bank = ReadAll(course + "/ftx" + std::to_string(s) + ".que");
        for (std::size_t record = 0; (record + 1) * 1815 <= bank.size(); ++record)
            for (int q = 1; q <= 5; ++q) {
                const std::size_t at = record * 1815 + static_cast<std::size_t>(25 + 5 * q - 1) * 33;
                const int length = bank[at] > 32 ? 32 : bank[at];
                answers.emplace_back(reinterpret_cast<const char*>(&bank[at + 1]), static_cast<std::size_t>(length));
            }
    }
    return answers;
}

// The scan codes of the keys without a character code.
const std::uint8_t kScanCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};

// A script of about `length` key codes. The mixture leans on digits, Enter and short answers, and
// keeps every other code coming.
Bytes MakeKeys(std::mt19937_64& random, std::size_t length, const std::vector<std::string>& answers) {
    Bytes keys;
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    auto printable = [&] { return static_cast<std::uint8_t>(32 + pick(95)); };
    // Runs differ in how eagerly they go deeper.
    const int digit_weight = 40 + pick(100);
    while (keys.size() < length) {
        const int roll = pick(100 + digit_weight);
        if (roll < digit_weight) {
            keys.push_back(static_cast<std::uint8_t>('1' + pick(5)));  // a subject or a chapter
        } else if (roll < digit_weight + 4) {
            keys.push_back('0');
        } else if (roll < digit_weight + 7) {
            keys.push_back(static_cast<std::uint8_t>('5' + pick(5)));  // leave a menu
        } else if (roll < digit_weight + 22) {
            keys.push_back(13);
        } else if (roll < digit_weight + 34) {  // a short answer
            for (int n = 1 + pick(6); n > 0; --n) keys.push_back(printable());
            keys.push_back(13);
        } else if (roll < digit_weight + 42 && !answers.empty()) {  // an answer from the course, often right
            const std::string& a = answers[static_cast<std::size_t>(pick(static_cast<int>(answers.size())))];
            keys.insert(keys.end(), a.begin(), a.end());
            keys.push_back(13);
        } else if (roll < digit_weight + 46) {
            keys.push_back(pick(2) ? 'c' : 'C');  // the hint
            keys.push_back(13);
        } else if (roll < digit_weight + 49) {
            keys.push_back(pick(2) ? 'q' : 'Q');  // leave the chapter
            keys.push_back(13);
        } else if (roll < digit_weight + 53) {
            for (int n = 1 + pick(30); n > 0; --n) keys.push_back(printable());  // a line that fills up
        } else if (roll < digit_weight + 58) {
            const std::uint8_t erase[] = {8, 27, 9, 30, 31, 127};
            keys.push_back(erase[pick(6)]);
        } else if (roll < digit_weight + 66) {
            keys.push_back(0);  // a two-code key
            keys.push_back(pick(4) ? kScanCodes[pick(static_cast<int>(sizeof kScanCodes))]
                                   : static_cast<std::uint8_t>(pick(256)));
        } else if (roll < digit_weight + 70) {
            keys.push_back(' ');
        } else {
            keys.push_back(static_cast<std::uint8_t>(pick(256)));  // any code at all
        }
    }
    return keys;
}

// The keys as a script: every code as <N> would do, but plain characters read better.
std::string ScriptText(const Bytes& keys) {
    std::string text;
    for (std::uint8_t k : keys) {
        if (k > 32 && k < 127 && k != '<')
            text += static_cast<char>(k);
        else
            text += "<" + std::to_string(k) + ">";
        if (k == 13) text += '\n';
    }
    return text;
}

// --- Spoiling a course ----------------------------------------------------------------------------

void Spoil(std::mt19937_64& random, const std::string& dir, std::vector<std::string>& notes) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    for (int n = 1 + pick(3); n > 0; --n) {
        const std::string name = kCourseFiles[pick(static_cast<int>(std::size(kCourseFiles)))];
        const std::string path = dir + "/" + name;
        Bytes bytes = ReadAll(path);
        const int how = pick(100);
        std::string note = name + ": ";
        if (how < 30 && !bytes.empty()) {
            const int changes = 1 + pick(40);
            for (int i = 0; i < changes; ++i)
                bytes[static_cast<std::size_t>(pick(static_cast<int>(bytes.size())))] =
                    static_cast<std::uint8_t>(pick(256));
            note += std::to_string(changes) + " bytes changed";
        } else if (how < 45 && bytes.size() >= 275) {
            // Counts and lengths: the first bytes of records and lines.
            const int unit = name == "f_tab.dat" ? 275 : 33;
            const int changes = 1 + pick(10);
            for (int i = 0; i < changes; ++i) {
                const std::size_t at =
                    static_cast<std::size_t>(pick(static_cast<int>(bytes.size() / static_cast<std::size_t>(unit)))) *
                    static_cast<std::size_t>(unit);
                bytes[at] = static_cast<std::uint8_t>(pick(256));
                if (unit == 275) bytes[at + 1] = static_cast<std::uint8_t>(pick(4) ? 0 : pick(256));
                if (unit == 275 && pick(2))
                    bytes[at + 2 + static_cast<std::size_t>(pick(7)) * 39] = static_cast<std::uint8_t>(39 + pick(217));
            }
            note += std::to_string(changes) + " counts or lengths changed";
        } else if (how < 60) {
            bytes.resize(bytes.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(bytes.size()))));
            note += "cut to " + std::to_string(bytes.size()) + " bytes";
        } else if (how < 70) {
            for (int i = pick(3000); i > 0; --i) bytes.push_back(static_cast<std::uint8_t>(pick(256)));
            note += "lengthened to " + std::to_string(bytes.size()) + " bytes";
        } else if (how < 78) {
            bytes.assign(static_cast<std::size_t>(pick(3000)), 0);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(pick(256));
            note += std::to_string(bytes.size()) + " random bytes";
        } else if (how < 84) {
            bytes.clear();
            note += "empty";
        } else if (how < 90) {
            ::unlink(path.c_str());
            notes.push_back(note + "removed");
            continue;
        } else if (how < 95) {
            ::chmod(path.c_str(), 0444);
            notes.push_back(note + "read-only");
            continue;
        } else if (how < 98) {
            ::unlink(path.c_str());
            ::mkdir(path.c_str(), 0755);
            notes.push_back(note + "a folder");
            continue;
        } else {
            ::unlink(path.c_str());
            ::mkfifo(path.c_str(), 0644);  // nobody ever writes to it: a read of it would wait for ever
            notes.push_back(note + "a named pipe");
            continue;
        }
        ::chmod(path.c_str(), 0644);
        WriteAll(path, bytes);
        notes.push_back(note);
    }
}

// The grades file a run starts with: none, or a table of grades, sometimes with bytes behind it.
// With a spoilt course, anything: short, odd words, read-only, a folder, a named pipe.
void PrepareGrades(std::mt19937_64& random, const std::string& dir, bool spoilt, Bytes& initial, bool& present,
                   std::vector<std::string>& notes) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    const std::string path = dir + "/grades";
    RemoveTree(path);
    present = false;
    initial.clear();
    const int how = pick(spoilt ? 10 : 6);
    if (how == 0) return;  // none
    if (how <= 4 || !spoilt) {
        for (int k = 0; k < 30; ++k) {
            const int v = pick(5) == 0 ? -1 : pick(101);
            initial.push_back(static_cast<std::uint8_t>(v & 0xFF));
            initial.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
        if (pick(4) == 0)
            for (int i = 1 + pick(20); i > 0; --i) initial.push_back(static_cast<std::uint8_t>(pick(256)));
    } else if (how <= 7) {
        for (int i = pick(100); i > 0; --i) initial.push_back(static_cast<std::uint8_t>(pick(256)));
        notes.push_back("grades: " + std::to_string(initial.size()) + " random bytes");
    } else if (how == 8) {
        initial.assign(60, 0xFF);
        WriteAll(path, initial);
        ::chmod(path.c_str(), 0444);
        present = true;
        notes.push_back("grades: read-only");
        return;
    } else if (pick(3) > 0) {
        ::mkdir(path.c_str(), 0755);
        notes.push_back("grades: a folder");
        return;
    } else {
        ::mkfifo(path.c_str(), 0644);
        notes.push_back("grades: a named pipe");
        return;
    }
    WriteAll(path, initial);
    present = true;
}

// --- One run --------------------------------------------------------------------------------------

struct RunOutcome {
    int status = -1;
    bool hung = false;
    long keys_played = 0;
    long chapter_grades = 0;  // chapters run to their grade
    std::string failure;
};

RunOutcome Play(const Options& o, const std::string& dir, const std::string& scratch) {
    RunOutcome r;
    const std::string keys = scratch + "/keys", trace = scratch + "/trace";
    std::vector<std::string> args = {o.tutor, "-C", dir, "--headless", "--keys", keys, "--trace", trace};
    int pid = 0;
    const int spawned = tutor::testing::SpawnWithFiles(args, scratch + "/out", scratch + "/err", pid);
    if (spawned != 0) {
        r.failure = std::string("cannot start the tutor: ") + std::strerror(spawned);
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeout_s);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.hung = true;
            r.failure = "no end within " + std::to_string(o.timeout_s) + " seconds";
            return r;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    r.status = tutor::testing::ExitStatusOf(status);
    if (WIFSIGNALED(status)) {
        r.failure = std::string("ended by signal ") + strsignal(WTERMSIG(status));
        return r;
    }
    if (kDocumented.count(r.status) == 0) r.failure = "exit status " + std::to_string(r.status) + " is not documented";
    // In a sanitizer build, a report on standard error fails the run whatever its status.
    const std::string text = tutor::testing::ReadFile(scratch + "/err");
    if (text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos)
        r.failure = "a sanitizer's report: " + text.substr(0, 2000);

    // The trace: at most 5 virtual seconds between two keys, pauses only of the program's lengths.
    long since_key = 0;
    for (const std::string& line : tutor::testing::ReadLines(trace)) {
        if (line.rfind("key ", 0) == 0) {
            ++r.keys_played;
            since_key = 0;
        } else if (line.rfind("pause ", 0) == 0) {
            const long ms = std::strtol(line.c_str() + 6, nullptr, 10);
            if (ms != 1000 && ms != 1500 && ms != 2000 && r.failure.empty())
                r.failure = "a pause of " + line.substr(6) + " ms";
            r.chapter_grades += ms == 1500;
            since_key += ms;
            if (since_key > 5000 && r.failure.empty()) r.failure = "more than 5 virtual seconds without a key";
        } else if (r.failure.empty()) {
            r.failure = "a trace line \"" + line + "\"";
        }
    }
    return r;
}

// The grades file after a run: 60 bytes or more, and only grades or no grade where the program
// wrote; bytes behind the table as they were.
std::string CheckGrades(const std::string& dir, const Bytes& initial, bool present, const RunOutcome& r) {
    const std::string path = dir + "/grades";
    if (!IsRegular(path)) {
        if (present || Exists(path)) return "";  // a folder, a pipe, or read-only: the program stopped
        // No file: only a run that never reached the grade book leaves none.
        return r.keys_played == 0 ? "" : "no grades file after the grade book was prepared";
    }
    const Bytes file = ReadAll(path);
    if (file.size() < 60) {
        if (present && file == initial) return "";  // a short file is read, and kept until the first save
        return "a grades file of " + std::to_string(file.size()) + " bytes";
    }
    if (present && initial.size() > 60 &&
        (file.size() != initial.size() || !std::equal(file.begin() + 60, file.end(), initial.begin() + 60)))
        return "the bytes behind the table changed";
    if (present && initial.size() >= 60 && std::equal(file.begin(), file.begin() + 60, initial.begin())) return "";
    for (std::size_t k = 0; k < 30; ++k) {
        const auto w = static_cast<std::int16_t>(file[2 * k] | (file[2 * k + 1] << 8));
        if (w != -1 && (w < 0 || w > 100))
            return "the grades file holds " + std::to_string(w) + ", neither a grade nor no grade";
    }
    return "";
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--tutor")
            o.tutor = value();
        else if (a == "--course")
            o.course = value();
        else if (a == "--seed") {
            o.seed = std::strtoull(value().c_str(), nullptr, 10);
            o.seeded = true;
        } else if (a == "--keys")
            o.keys = std::strtol(value().c_str(), nullptr, 10);
        else if (a == "--fuzzed-courses")
            o.fuzzed = true;
        else if (a == "--run")
            o.only_run = std::strtol(value().c_str(), nullptr, 10);
        else if (a == "--keep")
            o.keep = value();
        else if (a == "--timeout")
            o.timeout_s = static_cast<int>(std::strtol(value().c_str(), nullptr, 10));
        else
            return false;
    }
    return !o.tutor.empty() && !o.course.empty() && o.keys > 0 && o.timeout_s > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: monkey --tutor PATH --course DIR [--seed N] [--keys N] [--fuzzed-courses] [--run R]\n"
                     "              [--keep DIR] [--timeout SECONDS]\n");
        return 64;
    }
    if (!o.seeded) o.seed = std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32);
    const char* what = o.fuzzed ? "spoilt copies of " : "";
    if (o.only_run >= 0)
        std::printf("monkey: seed %llu, %s%s, run %ld alone\n", static_cast<unsigned long long>(o.seed), what,
                    o.course.c_str(), o.only_run);
    else
        std::printf("monkey: seed %llu, %s%s, until %ld keys are played\n", static_cast<unsigned long long>(o.seed),
                    what, o.course.c_str(), o.keys);
    std::fflush(stdout);

    char pattern[] = "/tmp/tutor-monkey-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("monkey: mkdtemp");
        return 1;
    }
    const std::string work = pattern;
    const std::string dir = work + "/course", scratch = work + "/run";
    ::mkdir(scratch.c_str(), 0755);
    const std::vector<std::string> answers = ExpectedAnswers(o.course);

    long keys = 0, runs = 0, failures = 0, grades = 0, codes_seen = 0;
    std::map<int, long> statuses;
    bool seen[256] = {};
    const auto start = std::chrono::steady_clock::now();
    for (long run = o.only_run >= 0 ? o.only_run : 0; o.only_run >= 0 ? run == o.only_run : keys < o.keys; ++run) {
        std::mt19937_64 random(Mix(o.seed ^ Mix(static_cast<std::uint64_t>(run))));
        RemoveTree(dir);
        CopyTree(o.course, dir);
        ::unlink((dir + "/tour.keys").c_str());
        std::vector<std::string> notes;
        if (o.fuzzed) Spoil(random, dir, notes);
        Bytes initial;
        bool present = false;
        PrepareGrades(random, dir, o.fuzzed, initial, present, notes);
        // Most runs go straight to a question screen, or to a menu, before the random keys begin:
        // a random key at the subject menu ends most runs there.
        Bytes script;
        const int depth = static_cast<int>(random() % 8);
        if (depth >= 1) script.assign(3, ' ');
        if (depth >= 2) script.push_back(static_cast<std::uint8_t>('1' + random() % 5));
        if (depth >= 4) script.push_back(static_cast<std::uint8_t>('1' + random() % 4));
        const Bytes random_keys = MakeKeys(random, 500 + random() % 5000, answers);
        script.insert(script.end(), random_keys.begin(), random_keys.end());
        const std::string text = ScriptText(script);
        WriteAll(scratch + "/keys", Bytes(text.begin(), text.end()));

        RunOutcome r = Play(o, dir, scratch);
        if (r.failure.empty()) r.failure = CheckGrades(dir, initial, present, r);
        // A sound course and grade book end normally or with the script used up, nothing else.
        if (r.failure.empty() && !o.fuzzed && r.status != 0 && r.status != 120)
            r.failure = "exit status " + std::to_string(r.status) + " on a sound course";
        ++runs;
        keys += r.keys_played;
        grades += r.chapter_grades;
        ++statuses[r.status];
        for (long i = 0; i < r.keys_played && i < static_cast<long>(script.size()); ++i)
            seen[script[static_cast<std::size_t>(i)]] = true;
        if (!r.failure.empty()) {
            ++failures;
            const std::string kept = o.keep + "/monkey-failure-" + std::to_string(o.seed) + "-" + std::to_string(run);
            RemoveTree(kept);
            CopyTree(work, kept);
            std::printf("monkey: FAILED seed %llu run %ld: %s (exit status %d)\n",
                        static_cast<unsigned long long>(o.seed), run, r.failure.c_str(), r.status);
            for (const std::string& n : notes) std::printf("  course: %s\n", n.c_str());
            std::printf("  kept in %s; again: monkey --tutor %s --course %s --seed %llu --run %ld%s\n", kept.c_str(),
                        o.tutor.c_str(), o.course.c_str(), static_cast<unsigned long long>(o.seed), run,
                        o.fuzzed ? " --fuzzed-courses" : "");
            std::fflush(stdout);
            if (failures >= 10 || r.status == -1) break;  // -1: the tutor could not be started at all
        }
    }
    RemoveTree(work);
    for (bool s : seen) codes_seen += s;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("monkey: seed %llu: %ld keys played in %ld runs (%.1f s), %ld of the 256 codes among them, %ld chapter "
                "grades shown; exit statuses:",
                static_cast<unsigned long long>(o.seed), keys, runs, seconds, codes_seen, grades);
    for (const auto& [status, n] : statuses) std::printf(" %d x%ld", status, n);
    std::printf("; runs failed: %ld\n", failures);
    return failures == 0 ? 0 : 1;
}
