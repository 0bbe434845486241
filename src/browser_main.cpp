// The tutor in a web page: the page's storage made ready, then the lesson as on the desktop.
#include <emscripten.h>

#include <string>

#include "backends/browser/browser_platform.h"
#include "dialogue/answer_line.h"
#include "dialogue/ask_question.h"
#include "lesson/chapter_run.h"
#include "gradebook/grade_history.h"
#include "lesson/main_program.h"
#include "system/platform.h"
#include "system/whole_file.h"

// The page mounts its storage, reads it in, and changes into the folder of the course in use
// (page/tutor-page.js).
EM_ASYNC_JS(void, page_prepare_files, (), { await Module.page.prepareFiles(FS, IDBFS); });

namespace {

tutor::BrowserPlatform g_platform;

// The names of the key event at hand, written here by the page: the key, then the code.
constexpr int kNameBytes = 64;
char g_key_names[2 * kNameBytes];

tutor::PageKey KeyAtHand(int modifiers) {
    g_key_names[kNameBytes - 1] = '\0';
    g_key_names[2 * kNameBytes - 1] = '\0';
    tutor::PageKey k;
    k.key = g_key_names;
    k.code = g_key_names + kNameBytes;
    k.ctrl = (modifiers & 1) != 0;
    k.alt = (modifiers & 2) != 0;
    k.meta = (modifiers & 4) != 0;
    k.repeat = (modifiers & 8) != 0;
    return k;
}

}  // namespace

// The page's key events. The page writes the event's key and code names (UTF-8, each at most
// 63 bytes) into the buffer, then calls with the modifiers: 1 Ctrl, 2 Alt, 4 Meta, 8 a repeat.
// The calls return KeyActions bits.
extern "C" EMSCRIPTEN_KEEPALIVE char* tutor_key_names() { return g_key_names; }

extern "C" EMSCRIPTEN_KEEPALIVE int tutor_key_down(int modifiers) { return g_platform.KeyDown(KeyAtHand(modifiers)); }

extern "C" EMSCRIPTEN_KEEPALIVE int tutor_key_up(int modifiers) { return g_platform.KeyUp(KeyAtHand(modifiers)); }

extern "C" EMSCRIPTEN_KEEPALIVE void tutor_keyboard_lost() { g_platform.KeyboardLost(); }

// The question's commands as keys of their own (the page's hint and leave keys): 1 while the
// answer line waits for a key and takes a command.
extern "C" EMSCRIPTEN_KEEPALIVE int tutor_takes_commands() {
    const tutor::AnswerLineState line = tutor::CurrentAnswerLine();
    return line.reading && line.takes_commands && !g_platform.KeysQueued() ? 1 : 0;
}

// 1 while a chapter runs: Start again and another course ask first then.
extern "C" EMSCRIPTEN_KEEPALIVE int tutor_in_chapter() { return tutor::ChapterInProgress() ? 1 : 0; }

// Gives the command of the letter (c, the hint; q, leaving the chapter) whatever is typed: the
// typed characters are erased, then the letter and Enter typed on the empty line. Returns the
// KeyActions bits, 0 when the tutor takes no command now.
extern "C" EMSCRIPTEN_KEEPALIVE int tutor_answer_command(int letter) {
    const bool command = letter == tutor::kHintCommand + ('a' - 'A') || letter == tutor::kLeaveCommand + ('a' - 'A');
    if (!command || tutor_takes_commands() == 0) return 0;
    std::string codes(static_cast<std::size_t>(tutor::CurrentAnswerLine().typed), '\b');
    codes += static_cast<char>(letter);
    codes += static_cast<char>(tutor::kEnterKey);
    return g_platform.Type(codes);
}

// The page is closed or hidden: the grade book is kept as leaving the subject would keep it. The
// number of files changed; the page then brings its storage up to date.
extern "C" EMSCRIPTEN_KEEPALIVE int tutor_closing() { return g_platform.SaveForClosing(); }

// The grade history of the course in use, for the page's chart: a line for each save, its date and
// time, then the grades of subjects 1-5 (empty for none), comma-separated. Lines that are no save
// are left out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tutor_grade_history() {
    static std::string saves;
    saves.clear();
    std::string text;
    if (!tutor::ReadWholeFile(tutor::kGradeHistoryFile, text)) return "";
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        tutor::HistoryEntry save;
        if (tutor::ParseGradeHistoryLine(std::string_view(text).substr(at, end - at), save)) {
            saves += save.saved;
            for (int s = 1; s <= tutor::kHistorySubjects; ++s) {
                const int grade = save.grades.at(s, 0);
                saves += ',' + (tutor::IsGrade(grade) ? std::to_string(grade) : std::string());
            }
            saves += '\n';
        }
        at = end + 1;
    }
    return saves.c_str();
}

int main() {
    page_prepare_files();
    tutor::SetPlatform(&g_platform);
    tutor::EndProgram(tutor::MainProgram());
}
