// What the fuzz targets share: the tests' in-process platform (its end of the program is thrown)
// with keys from the input, a private working folder with a small known course in it, and the
// checks that hold after every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "test_platform.h"

namespace tutor::fuzz {

using testing::ProgramEnded;
using testing::TestPlatform;

// Keys for the platform: these, then `fallback` for as many as `budget` more waits. A wait after
// them ends the run as a used-up key script does (ProgramEnded with 120).
void GiveKeys(TestPlatform& platform, const std::uint8_t* keys, std::size_t count, int fallback = 13, int budget = 400);

// Makes a fresh folder (in /dev/shm when there is one), changes into it, and removes it at exit.
// The tutor's files have names without a folder, so every target works there.
void EnterWorkFolder();

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size);
void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes);

// The tests' fixture course in the working folder: the menu table, five question banks of four
// chapters, the four pictures, and no grades file.
void WriteKnownCourse();

// A fresh run's state with the screen open.
void StartRun();

// Stops the fuzzer with a message: the input broke a rule that holds for every input.
[[noreturn]] void Broken(const char* what);

// The number of files this process holds open.
int OpenFiles();

// Checks that hold after every input: every pixel has a colour the program draws with (0-3,
// or 14), every pause is one of the program's (1000, 1500 or 2000 ms), and no more files are
// open than before the run.
void CheckAfterRun(const TestPlatform& platform, int open_files_before);

}  // namespace tutor::fuzz
