// What the fuzz targets share: a platform whose keys come from the input and whose end of the
// program is thrown, a private working folder with a small known course in it, and the checks
// that hold after every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/platform.h"

namespace tutor::fuzz {

struct ProgramEnded {
    int status;
};

// Keys from the input, then `fallback` for as many as `budget` more waits; a wait after that
// ends the run as a used-up key script does (status 120). Pauses add to a virtual clock.
class FuzzPlatform final : public Platform {
public:
    FuzzPlatform();
    ~FuzzPlatform() override;

    void SetKeys(const std::uint8_t* keys, std::size_t count, int fallback = 13, int budget = 400);

    int OpenGraphics() override { return 0; }
    void CloseGraphics() override {}
    void Present(const Framebuffer&, WaitKind) override {}
    int NextKey() override;
    void Pause(int milliseconds) override;
    bool ConsoleWrite(std::string_view) override { return true; }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view) override {}
    [[noreturn]] void Exit(int status) override { throw ProgramEnded{status}; }

    long long clock_ms = 0;
    long keys_taken = 0;

private:
    const std::uint8_t* keys_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    int fallback_ = 13;
    int budget_ = 400;
};

// Makes a fresh folder (in /dev/shm when there is one), changes into it, and removes it at exit.
// The tutor's files have names without a folder, so every target works there.
void EnterWorkFolder();

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size);
void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const char* name);

// A small known course in the working folder: the menu table, five question banks of four
// chapters, the four pictures, and no grades file.
void WriteKnownCourse();
// The known course's menu table and one of its chapter records, for targets that replace the rest.
std::vector<std::uint8_t> KnownMenuTable();
std::vector<std::uint8_t> KnownChapter(int s, int c);
std::vector<std::uint8_t> KnownPicture();

// A fresh run's state with the screen open, this platform installed.
void StartRun(FuzzPlatform& platform);

// Stops the fuzzer with a message: the input broke a rule that holds for every input.
[[noreturn]] void Broken(const char* what);

// The number of files this process holds open.
int OpenFiles();

// Checks that hold after every input: every pixel has a colour the program draws with (0-3,
// or 14), and no more files are open than before the run.
void CheckAfterRun(int open_files_before);

}  // namespace tutor::fuzz
