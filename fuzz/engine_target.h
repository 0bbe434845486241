// What the targets that run the engine share: each starts in its working folder with the tests'
// fixture course in it, and runs each input on a fresh run of the engine with the screen open.
//
// This header defines the target's LLVMFuzzerInitialize, so a target includes it in its one
// source file and defines no LLVMFuzzerInitialize of its own. (Not inline: libFuzzer and the
// replay main look the function up from another file, and an inline one might not be there.)
#pragma once

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tutor::fuzz::EnterWorkFolder();
    tutor::fuzz::WriteKnownCourse();
    return 0;
}

namespace tutor::fuzz {

// One input's run of the engine: `body(platform)` on a fresh run with the screen open, then the
// checks that hold after every input. The program may not end inside the body: that breaks the
// rule `ended` names.
template <typename Body>
void RunEngine(const char* ended, Body&& body) {
    const int files = OpenFiles();
    TestPlatform platform;
    StartRun();
    try {
        body(platform);
    } catch (const ProgramEnded&) {
        Broken(ended);
    }
    CheckAfterRun(platform, files);
}

}  // namespace tutor::fuzz
