#include "preview.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include "backends/keyboard/keyboard_map.h"
#include "course/menu_table.h"
#include "course/question_bank.h"
#include "course_build.h"
#include "dialogue/answer_line.h"
#include "dialogue/ask_question.h"
#include "dialogue/normal_form.h"
#include "gradebook/grade_tables.h"
#include "lesson/main_program.h"
#include "lesson/tutor_state.h"
#include "system/file_kind.h"
#include "system/name_in_any_case.h"
#include "system/record_file.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

namespace fs = std::filesystem;
using Kind = PreviewScreen::Kind;
using Codes = std::vector<std::uint8_t>;

constexpr std::uint8_t kEnter = tutor::kNamedKeys[static_cast<int>(tutor::Key::kEnter)].code;

// ---- The screen's name -------------------------------------------------------------------------

struct ScreenName {
    std::string_view word;
    Kind kind;
    Kind with_subject;  // the kind when a subject follows; `kind` when none may
    bool numbered;      // S.C.Q follows
};

constexpr ScreenName kScreenNames[] = {
    {"title", Kind::kTitle, Kind::kTitle, false},
    {"intro1", Kind::kIntro1, Kind::kIntro1, false},
    {"intro2", Kind::kIntro2, Kind::kIntro2, false},
    {"menu", Kind::kMenu, Kind::kChapterMenu, false},
    {"report", Kind::kOverallReport, Kind::kSubjectReport, false},
    {"question", Kind::kQuestion, Kind::kQuestion, true},
    {"correction", Kind::kCorrection, Kind::kCorrection, true},
    {"hint", Kind::kHint, Kind::kHint, true},
};

constexpr std::string_view kScreenList =
    "title, intro1, intro2, menu, menu S, question S.C.Q, correction S.C.Q, hint S.C.Q, report, report S";

// A number of one or two digits; -1 for anything else.
int SmallNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// S.C.Q into the screen; false when it is not three numbers with dots between.
bool ReadQuestionNumber(const std::string& text, PreviewScreen& screen) {
    const std::size_t first = text.find('.');
    const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
    if (second == std::string::npos) return false;
    const std::string_view all(text);
    screen.subject = SmallNumber(all.substr(0, first));
    screen.chapter = SmallNumber(all.substr(first + 1, second - first - 1));
    screen.question = SmallNumber(all.substr(second + 1));
    return screen.subject >= 0 && screen.chapter >= 0 && screen.question >= 0;
}

// ---- The folder the run happens in ------------------------------------------------------------

// A fresh temporary folder; "" when none can be made.
std::string MakeTemporaryFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string pattern = (ec ? fs::path("/tmp") : base).string() + "/coursetool-preview-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return made == nullptr ? std::string() : std::string(made);
}

void RemoveFolder(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

// The names of the ten course files, as the tutor opens them.
std::vector<std::string> CourseFileNames() {
    std::vector<std::string> names;
    for (const NamedFile& file : NamedFiles(CourseFiles{})) names.push_back(file.name);
    return names;
}

// Copies one course file as the tutor would find it: its bytes and its permission bits, or a
// folder of its name (which the tutor cannot open either). A missing file stays missing; a named
// pipe, a socket or a device is named, not read.
std::string CopyCourseFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status status = fs::status(from, ec);
    if (!fs::exists(status)) return "";
    if (const char* kind = tutor::NotAFileReason(from.c_str(), true))
        return "cannot copy " + from.string() + ": " + kind;
    if (fs::is_directory(status)) {
        fs::create_directory(to, ec);
    } else {
        fs::copy_file(from, to, ec);
        if (!ec) fs::permissions(to, status.permissions(), ec);
    }
    return ec ? "cannot copy " + from.string() + ": " + ec.message() : "";
}

std::string CopyGradesFile(const std::string& grades, const fs::path& to) {
    std::string bytes;
    const std::string why = tutor::ReadDiskFile(grades, bytes);
    if (!why.empty()) return "cannot read the grades file " + grades + ": " + why;
    std::ofstream out(to, std::ios::binary);
    out << bytes;
    out.close();
    return out ? "" : "cannot copy the grades file " + grades;
}

// The run's own folder, a copy of the course's files, entered while the object lives.
class RunFolder {
public:
    ~RunFolder() {
        std::error_code ec;
        if (!home_.empty()) fs::current_path(home_, ec);
        RemoveFolder(dir_);
    }

    std::string Make(const std::string& course_dir, const std::string& grades) {
        dir_ = MakeTemporaryFolder();
        if (dir_.empty()) return "cannot make a temporary folder";
        for (const std::string& name : CourseFileNames()) {
            std::string two;
            const std::string from = tutor::PathInAnyCase(course_dir, name, two);
            if (!two.empty()) return "cannot copy " + from + ": " + two;
            const std::string problem = CopyCourseFile(from, fs::path(dir_) / name);
            if (!problem.empty()) return problem;
        }
        if (!grades.empty()) {
            const std::string problem = CopyGradesFile(grades, fs::path(dir_) / tutor::kGradesFile);
            if (!problem.empty()) return problem;
        }
        std::error_code ec;
        home_ = fs::current_path(ec);
        if (!ec) fs::current_path(dir_, ec);
        if (ec) home_.clear();
        return ec ? "cannot enter " + dir_ + ": " + ec.message() : "";
    }

private:
    std::string dir_;
    fs::path home_;
};

// ---- The road to the screen -------------------------------------------------------------------

// Keys for one key wait or more, and whether the tutor pauses right after taking the last of them
// (a menu's choice and a right answer are followed by a pause; a wrong answer's correction, the
// hint and the screens of the introduction wait for a key at once).
struct Step {
    Codes codes;
    bool pause_after = false;
    std::string what;  // what goes wrong when the run takes another road here
};

// An answer typed into the answer line: its codes, then Enter unless the line ends by itself.
Codes AnswerKeys(Codes codes) {
    if (static_cast<int>(codes.size()) < tutor::kAnswerLineEnd - 1) codes.push_back(kEnter);
    return codes;
}

// The expected answer as the pupil types it: its stored characters, without the blanks behind.
Codes TypedAnswer(const tutor::ChapterLine& line) {
    Codes codes(line.chars, line.chars + line.size());
    while (!codes.empty() && codes.back() == ' ') codes.pop_back();
    return AnswerKeys(codes);
}

// The normal form of the reply the codes type (append cuts it to the line's capacity).
tutor::AnswerText ReplyOf(const Codes& codes) {
    tutor::AnswerText typed;
    for (std::uint8_t code : codes)
        if (code != kEnter) typed.append(code);
    return tutor::NormalForm(typed);
}

// What a reply at the first try is taken as: "leave", "hint", or "" for an answer. The tutor itself
// pauses after leaving as after a right answer, so the run alone does not tell them apart.
std::string CommandOf(const tutor::AnswerText& reply) {
    if (reply.empty()) return "";
    if (reply.chars[0] == tutor::kLeaveCommand) return "leave";
    return reply.chars[0] == tutor::kHintCommand ? "hint" : "";
}

std::string Numbered(int s, int c, int q) {
    return std::to_string(s) + "." + std::to_string(c) + "." + std::to_string(q);
}

// A menu's choice of item n, followed by the pause in which the choice is framed.
Step Choice(int n) { return {{static_cast<std::uint8_t>('0' + n)}, true, ""}; }

// The key that leaves a chapter menu of n items: the leave item's digit. A count no digit
// reaches (a damaged record) is left with any other key, which frames the same last row.
Step LeaveChapterMenu(int n) {
    if (n < 0) return Choice(0);
    if (n > 9) return {{kEnter}, true, ""};
    return Choice(n);
}

// What the course's own files say about the road: the chapter menu's item count, the expected
// answers. Read with the engine's loaders in the run's folder; false when a file fails to load,
// which the run itself then reports.
bool ProbeMenu(int s, int& item_count) {
    tutor::ResetTutorState();
    tutor::LoadMenu(static_cast<std::int16_t>(s));
    item_count = tutor::CurrentMenu.ItemCount();
    return tutor::PendingIoError() == 0;
}

bool ProbeChapter(int s, int c) {
    tutor::ResetTutorState();
    tutor::LoadChapter(static_cast<std::int16_t>(s), static_cast<std::int16_t>(c));
    return tutor::PendingIoError() == 0;
}

// The chapter in CurrentChapter: its questions before q answered right, then the answer that leads
// to the screen itself.
std::string PlanQuestion(const PreviewScreen& screen, std::vector<Step>& road) {
    const int s = screen.subject, c = screen.chapter, q = screen.question;
    for (int k = 1; k < q; ++k) {
        const std::string never = ", so the run never shows question " + Numbered(s, c, q);
        const Step right = {TypedAnswer(tutor::CurrentChapter.AnswerLine(k)), true,
                            "question " + Numbered(s, c, k) +
                                " is not answered right by its expected answer typed at the first try" + never};
        const std::string command = CommandOf(ReplyOf(right.codes));
        if (!command.empty())
            return "the expected answer of question " + Numbered(s, c, k) + " is taken as the " + command +
                   " command at the first try" + never;
        road.push_back(right);
    }
    if (screen.kind == Kind::kCorrection) {
        const std::string answer = "the answer \"" + screen.answer + "\"";
        const Step wrong = {AnswerKeys(tutor::CodesOfText(screen.answer)), false,
                            answer + " does not lead to the correction of question " + Numbered(s, c, q) +
                                " (it is longer than the answer line)"};
        const tutor::AnswerText reply = ReplyOf(wrong.codes);
        const std::string command = CommandOf(reply);
        if (!command.empty()) return answer + " is the " + command + " command, not a wrong answer";
        if (tutor::SameText(reply, tutor::NormalForm(tutor::CopyText<38>(tutor::CurrentChapter.AnswerLine(q)))))
            return answer + " is right: question " + Numbered(s, c, q) + " shows no correction after it";
        road.push_back(wrong);
    }
    if (screen.kind == Kind::kHint) road.push_back({AnswerKeys({tutor::kHintCommand}), false, ""});
    return "";
}

bool HasSubject(const PreviewScreen& screen) {
    return screen.kind == Kind::kChapterMenu || screen.kind == Kind::kSubjectReport || screen.kind == Kind::kQuestion ||
           screen.kind == Kind::kCorrection || screen.kind == Kind::kHint;
}

bool HasQuestion(const PreviewScreen& screen) {
    return screen.kind == Kind::kQuestion || screen.kind == Kind::kCorrection || screen.kind == Kind::kHint;
}

// The steps from the start of the run to the screen's key wait; "" or why the course has no such
// screen.
std::string PlanRoad(const PreviewScreen& screen, std::vector<Step>& road) {
    const int s = screen.subject, c = screen.chapter, q = screen.question;
    if (HasSubject(screen) && (s < 1 || s > tutor::kCourseSubjects))
        return "there is no subject " + std::to_string(s) + ": a course has subjects 1-" +
               std::to_string(tutor::kCourseSubjects);
    if (HasQuestion(screen) && (q < 1 || q > tutor::kQuestionsPerChapter))
        return "there is no question " + std::to_string(q) + ": a chapter has questions 1-" +
               std::to_string(tutor::kQuestionsPerChapter);

    const int opening_waits = screen.kind == Kind::kTitle    ? 0
                              : screen.kind == Kind::kIntro1 ? 1
                              : screen.kind == Kind::kIntro2 ? 2
                                                             : 3;
    for (int k = 0; k < opening_waits; ++k) road.push_back({{kEnter}, false, ""});
    if (screen.kind == Kind::kOverallReport) road.push_back(Choice(tutor::kCourseSubjects + 1));
    if (!HasSubject(screen)) return "";

    road.push_back(Choice(s));
    int items = 0;
    const bool menu_read = ProbeMenu(s, items);
    if (screen.kind == Kind::kSubjectReport) road.push_back(LeaveChapterMenu(items));
    if (!HasQuestion(screen)) return "";

    if (menu_read && (c < 1 || c > items - 1 || c > 9))
        return "there is no chapter " + std::to_string(c) + " in subject " + std::to_string(s) + ": its menu lists " +
               std::to_string(items > 1 ? items - 1 : 0) + " chapter(s)";
    road.push_back(Choice(c));
    if (!menu_read || !ProbeChapter(s, c)) return "";
    return PlanQuestion(screen, road);
}

// ---- The run ----------------------------------------------------------------------------------

struct TargetReached {};
struct ProgramEnded {
    int status;
};

// Feeds the road's keys, one a key wait, notes where the tutor pauses, keeps the frame of the key
// wait after the last key, and ends the run there.
class PreviewPlatform final : public tutor::Platform {
public:
    PreviewPlatform(const Codes& keys, tutor::Framebuffer& frame) : keys_(keys), frame_(frame) {}

    int OpenGraphics() override { return 0; }
    void CloseGraphics() override {}
    void Present(const tutor::Framebuffer& frame, tutor::WaitKind kind) override {
        if (kind == tutor::WaitKind::kKey && next_ == keys_.size()) frame_ = frame;
    }
    int NextKey() override {
        if (next_ == keys_.size()) throw TargetReached{};
        return keys_[next_++];
    }
    void Pause(int) override { pauses.insert(next_); }
    bool ConsoleWrite(std::string_view) override { return true; }
    void ConsoleMoveCursor(int, int) override {}
    void ConsoleClear() override {}
    void ConsoleTextMode(int) override {}
    void Diagnostic(std::string_view line) override { diagnostic = line; }
    [[noreturn]] void Exit(int status) override { throw ProgramEnded{status}; }

    std::set<std::size_t> pauses;  // how many keys had been taken at each pause
    std::string diagnostic;

private:
    const Codes& keys_;
    std::size_t next_ = 0;
    tutor::Framebuffer& frame_;
};

// "" when the tutor paused exactly where the road says, else what the first step that went
// another way explains.
std::string CheckRoad(const std::vector<Step>& road, const std::set<std::size_t>& pauses) {
    std::size_t start = 0;
    for (const Step& step : road) {
        const std::size_t end = start + step.codes.size();
        const auto inside = pauses.upper_bound(start);
        const bool paused_inside = inside != pauses.end() && *inside < end;
        if (paused_inside || (pauses.count(end) > 0) != step.pause_after)
            return step.what.empty() ? "the run did not reach the screen" : step.what;
        start = end;
    }
    return "";
}

// Runs the tutor in the current folder over the road; "" with the frame, or what went wrong.
std::string RunToScreen(const std::vector<Step>& road, tutor::Framebuffer& frame) {
    Codes keys;
    for (const Step& step : road) keys.insert(keys.end(), step.codes.begin(), step.codes.end());
    PreviewPlatform platform(keys, frame);
    tutor::Platform& before = tutor::CurrentPlatform();
    tutor::ResetTutorState();
    tutor::SetPlatform(&platform);
    std::string problem;
    try {
        tutor::MainProgram();
        problem = "the run ended before the screen";
    } catch (const TargetReached&) {
        problem = CheckRoad(road, platform.pauses);
    } catch (const ProgramEnded& end) {
        problem =
            end.status != 0 && !platform.diagnostic.empty() ? platform.diagnostic : "the run ended before the screen";
    }
    tutor::SetPlatform(&before);
    tutor::ResetTutorState();
    return problem;
}

}  // namespace

std::string ParsePreviewScreen(const std::vector<std::string>& words, PreviewScreen& screen) {
    if (words.empty()) return "no screen named (" + std::string(kScreenList) + ")";
    for (const ScreenName& name : kScreenNames) {
        if (words[0] != name.word) continue;
        screen = PreviewScreen{};
        screen.kind = name.kind;
        const bool takes_subject = name.with_subject != name.kind;
        if (words.size() == 1 && !name.numbered) return "";
        if (words.size() == 2 && name.numbered && ReadQuestionNumber(words[1], screen)) return "";
        if (words.size() == 2 && takes_subject && SmallNumber(words[1]) >= 0) {
            screen.kind = name.with_subject;
            screen.subject = SmallNumber(words[1]);
            return "";
        }
        if (name.numbered) return words[0] + " takes S.C.Q: subject, chapter and question, as in 1.2.3";
        if (takes_subject) return words[0] + " takes at most a subject number";
        return words[0] + " takes nothing more";
    }
    return "no screen " + words[0] + " (" + std::string(kScreenList) + ")";
}

std::string DrawPreview(const std::string& course_dir, const PreviewScreen& screen, const std::string& grades,
                        tutor::Framebuffer& frame) {
    RunFolder folder;
    std::string problem = folder.Make(course_dir, grades);
    if (!problem.empty()) return problem;
    std::vector<Step> road;
    problem = PlanRoad(screen, road);
    if (!problem.empty()) return problem;
    return RunToScreen(road, frame);
}

PreviewCourse::~PreviewCourse() { RemoveFolder(temporary_); }

std::string PreviewCourse::Open(const std::string& course, Diagnostics& problems) {
    std::error_code ec;
    if (fs::is_directory(course, ec)) {
        dir_ = course;
        return "";
    }
    Course source;
    if (!ReadCourse(course, source, problems)) return course + " is not a course source that builds";
    const CourseFiles files = BuildCourse(source, problems);
    if (problems.Errors() > 0) return course + " is not a course source that builds";
    temporary_ = MakeTemporaryFolder();
    if (temporary_.empty()) return "cannot make a temporary folder";
    std::string problem;
    if (!WriteCourseFiles(files, temporary_, problem)) return problem;
    dir_ = temporary_;
    return "";
}

}  // namespace coursetool
