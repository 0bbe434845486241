// The engine's operations beside what the machine can do at best in the same run: every
// benchmark also times its limit — the plain memory or file operation that its work comes down to
// — over as many calls, right after its own loop, and reports both and their ratio as counters
// (limit_ns, and x_<limit>: how many times the limit the operation takes). The machines this runs
// on are shared and noisy; the ratio stays meaningful where the absolute time does not.
//
// It works in a folder of its own (TUTOR_BENCH_DIR, or work/ beside this program) holding a copy
// of the sample course and two pictures of 20 full records made here. The folder should be on a
// disk, not in memory, so that the grades file's flush to the disk costs what it costs a pupil.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "course/question_bank.h"
#include "dialogue/ask_question.h"
#include "dialogue/normal_form.h"
#include "gradebook/grade_tables.h"
#include "lesson/chapter_run.h"
#include "lesson/tutor_state.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "system/platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keys from a list, pauses that take no time, nothing shown: only the engine's own work is timed.
class BenchPlatform final : public tutor::Platform {
public:
    std::vector<int> keys;
    std::size_t next = 0;

    int OpenGraphics() override { return 0; }
    void CloseGraphics() override {}
    void Present(const tutor::Framebuffer&, tutor::WaitKind) override {}
    int NextKey() override {
        if (next >= keys.size()) Exit(120);
        return keys[next++];
    }
    void Pause(int) override {}
    bool ConsoleWrite(std::string_view) override { return true; }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view line) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    [[noreturn]] void Exit(int status) override {
        std::fprintf(stderr, "tutor_bench: the engine ended the program with status %d\n", status);
        std::exit(2);
    }
};

BenchPlatform g_platform;

void OpenScreen() {
    tutor::ResetTutorState();
    int driver = tutor::CGA, mode = tutor::CGAC0;
    tutor::initgraph(driver, mode, " ");
}

double SecondsToNs(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// The mean time of one call of `op`, over `calls` calls.
template <class Op>
double MeanNs(std::int64_t calls, Op op) {
    const auto start = Clock::now();
    for (std::int64_t i = 0; i < calls; ++i) op();
    return SecondsToNs(Clock::now() - start) / static_cast<double>(calls);
}

// Times the benchmark's loop with the same clock as its limit.
class LoopTimer {
public:
    explicit LoopTimer(benchmark::State& state) : state_(state), start_(Clock::now()) {}
    double MeanNs() const { return SecondsToNs(Clock::now() - start_) / static_cast<double>(state_.iterations()); }

    // Times the limit over as many calls as the loop made and reports both.
    template <class Op>
    void Against(const char* name, Op op) {
        const double own = MeanNs();
        const double limit = ::MeanNs(state_.iterations(), op);
        state_.counters[std::string("x_") + name] = own / limit;
        if (state_.counters.find("limit_ns") == state_.counters.end()) state_.counters["limit_ns"] = limit;
    }

private:
    benchmark::State& state_;
    Clock::time_point start_;
};

// The frame just drawn counts as used, so that the drawing is not optimised away.
void KeepFrame() {
    const std::uint8_t* pixels = tutor::ScreenFrame().pixels;
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
}

// ---- the limits ----

alignas(64) std::uint8_t g_frame[tutor::Framebuffer::kWidth * tutor::Framebuffer::kHeight];
alignas(64) std::uint8_t g_other_frame[sizeof g_frame];

void ClearFrame() {
    benchmark::DoNotOptimize(g_frame);
    std::memset(g_frame, 0, sizeof g_frame);
    benchmark::ClobberMemory();
}

void CopyFrame() {
    benchmark::DoNotOptimize(g_other_frame);
    std::memcpy(g_frame, g_other_frame, sizeof g_frame);
    benchmark::ClobberMemory();
}

// Opens the file, reads `size` bytes at `offset` and closes it: what reading one record costs.
void ReadBytesAt(const char* name, std::size_t size, off_t offset) {
    static std::uint8_t buffer[4096];
    const int fd = ::open(name, O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, buffer, size, offset));
    ::close(fd);
}

void WriteBytes(const char* name, const std::uint8_t* bytes, std::size_t size, bool flush) {
    const int fd = ::open(name, O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pwrite(fd, bytes, size, 0));
    if (flush) ::fsync(fd);
    ::close(fd);
}

// ---- the work folder ----

// A picture of 20 full records (2560 run bytes) that covers the screen: runs of 1-32 pixels in
// all four colours, from a fixed pseudo-random sequence.
std::vector<std::uint8_t> FullPicture() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tutor::kPictureMaxRecords * tutor::kPictureRecordSize));
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        const unsigned colour = (state >> 16) & 3;
        const unsigned run = (state >> 20) % 32;  // 1-32 pixels
        b = static_cast<std::uint8_t>(colour << 6 | run);
    }
    return bytes;
}

// The worst picture for the decoder: 20 full records of coloured runs of one pixel each.
std::vector<std::uint8_t> OnePixelRunsPicture() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tutor::kPictureMaxRecords * tutor::kPictureRecordSize));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((1 + i % 3) << 6);
    return bytes;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "tutor_bench: cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

void PrepareWorkFolder() {
    const char* chosen = std::getenv("TUTOR_BENCH_DIR");
    const fs::path dir = chosen != nullptr ? fs::path(chosen) : fs::path(BENCH_WORK_DIR);
    fs::create_directories(dir);
    const fs::path course = SAMPLE_COURSE_DIR;
    for (const char* name : {"f_tab.dat", "ftx1.que", "ftx2.que", "ftx3.que", "ftx4.que", "ftx5.que", "forward1.pic",
                             "wolf.pic", "blank.pic", "end.pic"})
        fs::copy_file(course / name, dir / name, fs::copy_options::overwrite_existing);
    WriteFile(dir / "full.pic", FullPicture());
    WriteFile(dir / "onepixel.pic", OnePixelRunsPicture());
    WriteFile(dir / "none.pic", {});
    WriteFile(dir / "grades", std::vector<std::uint8_t>(tutor::kGradesFileBytes, 0xFF));
    fs::current_path(dir);
}

// ---- pictures and drawing ----

void BM_ClearFrame(benchmark::State& state) {
    for (auto _ : state) ClearFrame();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof g_frame));
}
BENCHMARK(BM_ClearFrame);

void BM_CopyFrame(benchmark::State& state) {
    for (auto _ : state) CopyFrame();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof g_frame));
}
BENCHMARK(BM_CopyFrame);

void BM_ShowPicture(benchmark::State& state, const char* name) {
    OpenScreen();
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::ShowPicture(name, 0, 0, 0);
        KeepFrame();
    }
    timer.Against("memset", ClearFrame);
    timer.Against("memcpy", CopyFrame);
}
BENCHMARK_CAPTURE(BM_ShowPicture, full20, "full");
BENCHMARK_CAPTURE(BM_ShowPicture, onepixel20, "onepixel");
BENCHMARK_CAPTURE(BM_ShowPicture, forward1, "forward1");
BENCHMARK_CAPTURE(BM_ShowPicture, wolf, "wolf");
BENCHMARK_CAPTURE(BM_ShowPicture, blank, "blank");
BENCHMARK_CAPTURE(BM_ShowPicture, end, "end");
// A picture file of no records: what is left is the file's open, size, read and close, and the
// clearing of the screen.
BENCHMARK_CAPTURE(BM_ShowPicture, empty, "none");

// The picture's runs alone, from memory: what is left of ShowPicture without its file.
void BM_DrawPictureRuns(benchmark::State& state) {
    OpenScreen();
    const std::vector<std::uint8_t> runs = FullPicture();
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::DrawPictureRuns(runs.data(), static_cast<int>(runs.size()), 0, 0);
        KeepFrame();
    }
    timer.Against("memset", ClearFrame);
}
BENCHMARK(BM_DrawPictureRuns);

// 38 characters drawn at the top left; the limit sets every pixel of their 38 cells.
void BM_OutTextXY38(benchmark::State& state) {
    OpenScreen();
    std::uint8_t text[38];
    for (int i = 0; i < 38; ++i) text[i] = static_cast<std::uint8_t>(i % 2 ? 0x80 + i % 27 : 'A' + i % 26);
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::outtextxy(8, 20, text, 38);
        KeepFrame();
    }
    timer.Against("cells", [] {
        for (int row = 0; row < 8; ++row) std::memset(&g_frame[(20 + row) * 320 + 8], 3, 38 * 8);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_OutTextXY38);

// ---- the question screen ----

// One whole question screen: the frame with its border, the five lines of the question, the
// answer typed on its line and judged wrong, the rebuke with the correct answer, the solution,
// and the key that ends it.
void BM_QuestionScreen(benchmark::State& state) {
    OpenScreen();
    tutor::LoadChapter(1, 1);
    const tutor::ChapterRecord chapter = tutor::CurrentChapter;
    std::vector<int> keys;
    for (char c : std::string("x=3,y=-19")) keys.push_back(static_cast<unsigned char>(c));
    keys.push_back(13);  // the answer
    keys.push_back(13);  // the correction's RETURN
    g_platform.keys = keys;
    std::int16_t correct = 0, hints = 0;
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::CurrentChapter = chapter;  // the correction cuts the answer line in place
        g_platform.next = 0;
        tutor::DrawQuestionFrame();
        tutor::ShowQuestionText(3, false);
        tutor::setcolor(14);
        tutor::AskQuestion(correct, tutor::CopyText<38>(tutor::CurrentChapter.AnswerLine(3)), 3, hints, false);
        KeepFrame();
    }
    timer.Against("memset", ClearFrame);
}
BENCHMARK(BM_QuestionScreen)->Unit(benchmark::kMicrosecond);

// The normal form of a full 34-character reply, as the answer line returns it.
void BM_NormalForm34(benchmark::State& state) {
    tutor::AnswerText reply;
    const char* typed = "( x = -2 ) , ( y = 17 ) , z=( 4 ) ";
    for (int i = 0; i < 34; ++i) reply.append(static_cast<std::uint8_t>(typed[i]));
    LoopTimer timer(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(reply);
        tutor::AnswerText form = tutor::NormalForm(reply);
        benchmark::DoNotOptimize(form);
    }
    timer.Against("copy", [&reply] {
        benchmark::DoNotOptimize(reply);
        tutor::AnswerText copy = reply;
        benchmark::DoNotOptimize(copy);
    });
}
BENCHMARK(BM_NormalForm34);

// ---- the course and the grades files ----

void BM_LoadChapter(benchmark::State& state) {
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::LoadChapter(3, 4);
        benchmark::DoNotOptimize(tutor::CurrentChapter);
    }
    timer.Against("read", [] { ReadBytesAt("ftx3.que", tutor::kChapterRecordSize, 3 * tutor::kChapterRecordSize); });
}
BENCHMARK(BM_LoadChapter);

void BM_LoadGrades(benchmark::State& state) {
    LoopTimer timer(state);
    for (auto _ : state) {
        tutor::LoadGrades();
        benchmark::DoNotOptimize(tutor::PreviousGrades);
    }
    timer.Against("read", [] { ReadBytesAt(tutor::kGradesFile, tutor::kGradesFileBytes, 0); });
}
BENCHMARK(BM_LoadGrades);

// SaveGrades flushes the file to the disk each time, so that a crash cannot leave half a grade
// book; fsync_ns is what that flush costs here, the same write timed with and without it.
void BM_SaveGrades(benchmark::State& state) {
    tutor::ClearCurrentGrades();
    LoopTimer timer(state);
    for (auto _ : state) tutor::SaveGrades();
    const double own = timer.MeanNs();
    std::uint8_t table[tutor::kGradesFileBytes];
    std::memset(table, 0xFF, sizeof table);
    const double flushed =
        MeanNs(state.iterations(), [&] { WriteBytes(tutor::kGradesFile, table, sizeof table, true); });
    const double plain =
        MeanNs(state.iterations(), [&] { WriteBytes(tutor::kGradesFile, table, sizeof table, false); });
    state.counters["limit_ns"] = flushed;
    state.counters["x_write"] = own / flushed;
    state.counters["fsync_ns"] = flushed - plain;
}
BENCHMARK(BM_SaveGrades)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    tutor::SetPlatform(&g_platform);
    PrepareWorkFolder();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
