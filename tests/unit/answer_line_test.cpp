/*
 * Feeds key codes to ReadAnswerLine and checks the text it returns, the pixels it leaves on the
 * screen and the state it reports while it waits. Most tests queue their keys on a TestPlatform
 * through Read, then count pixels of colour 14 in the frame. The last test puts a platform of its
 * own in place, which notes CurrentAnswerLine at each Present. The screen must be open before a
 * line is read.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dialogue/answer_line.h"
#include "screen/graphics.h"
#include "test_platform.h"

namespace tutor {
namespace {

using testing::TestPlatform;

class AnswerLineTest : public ::testing::Test {
protected:
    // Colour 14 is what CellInk counts. Tests that read more than one line call this again to
    // start from an open screen and that colour.
    void SetUp() override {
        testing::ResetWithOpenScreen();
        setcolor(14);
    }
    std::string Read(std::initializer_list<int> keys) {
        // The keys must end the line themselves, with Enter (13) or with the 29th character. The
        // text comes back filled with blanks to 34 characters.
        for (int k : keys) platform.keys.push_back(k);
        const AnswerText t = ReadAnswerLine(155, 80);
        EXPECT_EQ(t.size(), 34);
        return std::string(t.view());
    }
    // Pixels of colour 14 in the character cell k (1-based) of the field at (155, 80).
    int CellInk(int k) {
        int n = 0;
        // Cell 1 starts at x = 155 + 16 = 171, behind the two characters of the prompt. Cell 18
        // covers 307 to 314; cell 19 would start at 315 and pass the right edge, hence the limit
        // of 320 in the loop.
        const int x0 = 155 + 8 * (k + 1);
        for (int y = 80; y < 88; ++y)
            for (int x = x0; x < x0 + 8 && x < 320; ++x) n += ScreenFrame().at(x, y) == 14;
        return n;
    }
    TestPlatform platform;
};

// The typed text must not be longer than 34 characters, or the unsigned subtraction wraps to a
// huge count.
std::string Padded(const std::string& typed) { return typed + std::string(34 - typed.size(), ' '); }

TEST_F(AnswerLineTest, EnterAtOnceGivesBlanks) {
    EXPECT_EQ(Read({13}), Padded(""));
    EXPECT_GT(platform.presents, 0);
}

TEST_F(AnswerLineTest, TypedCharactersEchoAfterThePrompt) {
    // Code 8 erases the b and c takes over its cell, so cell 2 has ink and cell 3 has none.
    EXPECT_EQ(Read({'a', 'b', 8, 'c', 13}), Padded("ac"));
    EXPECT_GT(CellInk(1), 0);
    EXPECT_GT(CellInk(2), 0);
    EXPECT_EQ(CellInk(3), 0);
    // The prompt "> " stands at (153, 80).
    int prompt = 0;
    for (int y = 80; y < 88; ++y)
        for (int x = 153; x < 161; ++x) prompt += ScreenFrame().at(x, y) == 14;
    EXPECT_GT(prompt, 0);
}

TEST_F(AnswerLineTest, EveryEraseKeyWipesTheLastCharacter) {
    for (int erase : {8, 27, 9, 1, 26, 0, 29}) {
        SCOPED_TRACE(erase);
        SetUp();
        EXPECT_EQ(Read({'x', 'y', erase, 13}), Padded("x"));
        EXPECT_EQ(CellInk(2), 0) << "redrawn in colour 0, the character leaves no trace";
        // Erasing draws in colour 0, so the caller's colour has to be put back or the next
        // characters would be invisible.
        EXPECT_EQ(getcolor(), 14);
    }
}

TEST_F(AnswerLineTest, KeysThatDoNothingAndKeysThatAreStored) {
    // An erase key on an empty line has nothing to remove, and 30 is ignored both there and behind
    // a character.
    EXPECT_EQ(Read({8, 30, 'a', 30, 13}), Padded("a"));
    SetUp();
    EXPECT_EQ(Read({31, ' ', 127, 0xEF, 0x80, 13}), Padded("\x1F \x7F\xEF\x80"));
}

TEST_F(AnswerLineTest, TwentyNineCharactersEndTheLineWithoutEnter) {
    std::string typed;
    for (int i = 0; i < 29; ++i) {
        typed += static_cast<char>('a' + i % 26);
        platform.keys.push_back(typed.back());
    }
    platform.keys.push_back('z');  // not read
    const AnswerText t = ReadAnswerLine(155, 80);
    EXPECT_EQ(std::string(t.view()), Padded(typed));
    EXPECT_EQ(platform.keys.size(), 1u);
    EXPECT_GT(CellInk(18), 0) << "the 18th cell is the last one wholly on the screen";
}

TEST_F(AnswerLineTest, ATwoCodeKeyErasesThenTypesItsScanCode) {
    // F1: 0 erases "b", then 59 (";") is typed; Left: 0 erases the ";", then 75 ("K") is typed.
    EXPECT_EQ(Read({'a', 'b', 0, 59, 0, 75, 13}), Padded("aK"));
}

// What a keyboard of the question's commands sees at each key wait of the line.
class LineWatcher final : public Platform {
public:
    LineWatcher() { SetPlatform(this); }
    ~LineWatcher() override { SetPlatform(nullptr); }
    std::deque<int> keys;
    std::vector<AnswerLineState> seen;

    int OpenGraphics() override { return 0; }
    void CloseGraphics() override {}
    void Present(const Framebuffer&, WaitKind) override { seen.push_back(CurrentAnswerLine()); }
    int NextKey() override {
        // A read that wants more keys than were queued ends by this exception instead of waiting
        // forever.
        if (keys.empty()) throw testing::ProgramEnded{120};
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    void Pause(int) override {}
    bool ConsoleWrite(std::string_view) override { return true; }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view) override {}
    [[noreturn]] void Exit(int status) override { throw testing::ProgramEnded{status}; }
};

TEST(AnswerLineState, SaysWhileTheLineIsReadHowManyAreTypedAndWhetherACommandIsTaken) {
    for (const bool commands : {true, false}) {
        LineWatcher watcher;
        testing::ResetWithOpenScreen();
        watcher.keys = {'a', 'b', 8, 'c', 13};
        ReadAnswerLine(155, 80, commands);
        ASSERT_EQ(watcher.seen.size(), 5u);
        std::vector<int> typed;
        for (const AnswerLineState& state : watcher.seen) {
            EXPECT_TRUE(state.reading);
            EXPECT_EQ(state.takes_commands, commands);
            typed.push_back(state.typed);
        }
        // The count is taken before each key: 0 before a, 1 before b, 2 before the erase, 1 before
        // c and 2 before Enter.
        EXPECT_EQ(typed, (std::vector<int>{0, 1, 2, 1, 2}));
        EXPECT_FALSE(CurrentAnswerLine().reading) << "the line is read no more";
        // A program that ends while the line waits leaves no line being read.
        watcher.keys = {'a'};
        // The second key wait finds the queue empty and throws, so the reading mark must be
        // cleared while the exception leaves the function.
        EXPECT_THROW(ReadAnswerLine(155, 80, commands), testing::ProgramEnded);
        EXPECT_FALSE(CurrentAnswerLine().reading);
    }
}

}  // namespace
}  // namespace tutor
