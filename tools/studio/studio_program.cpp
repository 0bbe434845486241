// The teachers' studio's program: the course tool compiled for the browser, its commands called
// from the page (studio-engine.js) as C functions. The course's files live in the program's
// memory file system: the source as /studio/course/course.toml, the files beside it (its
// pictures) where its paths name them, the built course in /studio/built. The source is read from
// its own folder, so that a message names a picture as the teacher's folder has it
// ("./pictures/title.png").
//
// The source is read and built again only when it or a file beside it changed since the last
// call; every command after that starts from the same build. Answers are JSON texts, good until
// the next call.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "course_build.h"
#include "course_dump.h"
#include "course_source.h"
#include "file_output.h"
#include "preview.h"
#include "reply_trial.h"
#include "screen/palette.h"
#include "source_screens.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

namespace fs = std::filesystem;

constexpr char kCourseFolder[] = "/studio/course";
constexpr char kSourceName[] = "course.toml";
constexpr char kBuiltDir[] = "/studio/built";
constexpr char kDumpFrom[] = "/studio/dump-from";
constexpr char kDumpTo[] = "/studio/dump-to/course.toml";

// ---- JSON -------------------------------------------------------------------------------------

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonFlag(bool value) { return value ? "true" : "false"; }

std::string Messages(const Diagnostics& d) {
    std::string out = "[";
    for (const Problem& p : d.problems) {
        if (out.size() > 1) out += ",";
        out += "{\"line\":" + std::to_string(p.place.line) + ",\"column\":" + std::to_string(p.place.column) +
               ",\"error\":" + JsonFlag(p.error) + ",\"text\":" + Json(p.message);
        if (!p.at.empty()) out += ",\"at\":" + Json(p.at);
        out += "}";
    }
    return out + "]";
}

// The answer of the last call, kept for the page to read.
std::string g_answer;

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

// ---- The source and its build -----------------------------------------------------------------

struct Build {
    bool valid = false;
    std::string source;  // the bytes it was built from
    Course course;
    bool read = false;  // the source is TOML of the course's shape
    Diagnostics diagnostics;
    CourseFiles files;
    bool built = false;  // no errors: the files are complete, and written in kBuiltDir
};

Build g_build;

bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string problem;
    return MakeFolder(FolderOf(path), problem) &&
           WriteOutputFile(path, tutor::course_files::Bytes(bytes.begin(), bytes.end()), problem);
}

// The build of the source, again only when it or the files beside it changed.
const Build& BuildOf(const char* source, int size) {
    const std::string bytes(source, static_cast<std::size_t>(size < 0 ? 0 : size));
    if (g_build.valid && g_build.source == bytes) return g_build;
    g_build = Build{};
    g_build.source = bytes;
    g_build.valid = true;
    std::error_code ec;
    if (!ReplaceFile(std::string(kCourseFolder) + "/" + kSourceName, bytes) || !fs::exists(kCourseFolder, ec)) {
        g_build.diagnostics.file = kSourceName;
        g_build.diagnostics.Error(Place{}, "the studio cannot keep the course source in its memory");
        return g_build;
    }
    fs::current_path(kCourseFolder, ec);
    g_build.read = ReadCourse(kSourceName, g_build.course, g_build.diagnostics);
    if (g_build.read) g_build.files = BuildCourse(g_build.course, g_build.diagnostics);
    if (g_build.read && g_build.diagnostics.Errors() == 0) {
        fs::remove_all(kBuiltDir, ec);
        std::string problem;
        g_build.built = WriteCourseFiles(g_build.files, kBuiltDir, problem);
        if (!g_build.built) g_build.diagnostics.Error(Place{}, problem);
    }
    return g_build;
}

std::string Words(const char* text) { return text == nullptr ? std::string() : std::string(text); }

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', i);
        if (start == std::string::npos) break;
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        i = end == std::string::npos ? text.size() : end;
    }
    return words;
}

// Runs a command; what it throws becomes its error, so that the page never meets an exception.
template <class F>
const char* Guarded(F&& command) {
    try {
        return Answer(command());
    } catch (const std::exception& e) {
        return Answer("{\"failed\":" + Json(std::string("the studio's program failed: ") + e.what()) + "}");
    } catch (...) {
        return Answer("{\"failed\":\"the studio's program failed\"}");
    }
}

}  // namespace
}  // namespace coursetool

using namespace coursetool;

// Forgets the last build: a file beside the source changed.
extern "C" EMSCRIPTEN_KEEPALIVE void studio_files_changed() { g_build = Build{}; }

// The folder the source stands in, where the files beside it go.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_course_folder() { return kCourseFolder; }

// { messages: [{ line, column, error, text, at? }], summary, info }: what `coursetool check`
// says of the source.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_check(const char* source, int size) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        return "{\"messages\":" + Messages(b.diagnostics) + ",\"summary\":" + Json(b.diagnostics.Summary()) +
               ",\"info\":" + Json(b.read ? b.course.info.Line() : std::string()) + "}";
    });
}

// [{ words, line }]: every screen of the course, in course order; [] when the source is no course.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_screens(const char* source, int size) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        std::string out = "[";
        if (b.read || !b.course.subjects.empty())
            for (const SourceScreen& screen : CourseScreens(b.course)) {
                if (out.size() > 1) out += ",";
                out += "{\"words\":" + Json(screen.words) + ",\"line\":" + std::to_string(screen.line) + "}";
            }
        return out + "]";
    });
}

// The words of the screen that shows the source's line, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_screen_at(const char* source, int size, int line) {
    return Guarded([&] {
        const std::string words = ScreenAtLine(BuildOf(source, size).course, line);
        return words.empty() ? std::string("null") : Json(words);
    });
}

// Draws the screen into `colours` (320 x 200 colour numbers, as the preview's PNG holds them) and
// `rgba` (the same in the screen's colours); { error } says why there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_preview(const char* source, int size, const char* words,
                                                           const char* answer, std::uint8_t* colours,
                                                           std::uint8_t* rgba) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        if (!b.built) return std::string("{\"error\":\"the course source has errors: mend them to see its screens\"}");
        PreviewScreen screen;
        std::string problem = ParsePreviewScreen(SplitWords(Words(words)), screen);
        if (!problem.empty()) return "{\"error\":" + Json(problem) + "}";
        screen.answer = Words(answer);
        tutor::Framebuffer frame{};
        problem = DrawPreview(kBuiltDir, screen, "", frame);
        if (!problem.empty()) return "{\"error\":" + Json(problem) + "}";
        std::memcpy(colours, frame.pixels, sizeof frame.pixels);
        for (std::size_t i = 0; i < sizeof frame.pixels; ++i) {
            const tutor::Rgb c = tutor::ShownColour(frame.pixels[i]);
            rgba[i * 4] = c.r;
            rgba[i * 4 + 1] = c.g;
            rgba[i * 4 + 2] = c.b;
            rgba[i * 4 + 3] = 255;
        }
        return std::string("{\"error\":\"\"}");
    });
}

// { accepted, text, error }: the reply tried at question S.C.Q, in `coursetool try`'s words.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_try(const char* source, int size, const char* place,
                                                       const char* reply) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        if (!b.read || b.diagnostics.Errors() > 0)
            return std::string(
                "{\"accepted\":false,\"text\":\"\",\"error\":\"the course source has errors: mend them to try a "
                "reply\"}");
        std::string expected;
        const std::string problem = ExpectedAnswer(b.files, Words(place), expected);
        if (!problem.empty()) return "{\"accepted\":false,\"text\":\"\",\"error\":" + Json(problem) + "}";
        const ReplyTrial trial = TryReply(expected, Words(reply));
        return "{\"accepted\":" + JsonFlag(trial.taken) +
               ",\"text\":" + Json(ExpectedAnswerLine(Words(place), expected) + "\n" + trial.line + "\n") +
               ",\"error\":\"\"}";
    });
}

// Writes the built course as `coursetool build --zip` does, to `zip_path`; { written, summary,
// messages }, nothing written when the source has errors.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_build_zip(const char* source, int size, const char* zip_path) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        std::string problem;
        bool written = b.built && WriteCourseZip(b.files, Words(zip_path), problem);
        Diagnostics d = b.diagnostics;
        if (b.built && !written) d.Error(Place{}, problem);
        return "{\"written\":" + JsonFlag(written) + ",\"summary\":" + Json(d.Summary()) +
               ",\"messages\":" + Messages(d) + "}";
    });
}

// { folder, summary, messages }: the folder of the ten built files (null when the source has
// errors), for the pupils' engine to play them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_build_files(const char* source, int size) {
    return Guarded([&] {
        const Build& b = BuildOf(source, size);
        return "{\"folder\":" + (b.built ? Json(kBuiltDir) : std::string("null")) +
               ",\"summary\":" + Json(b.diagnostics.Summary()) + ",\"messages\":" + Messages(b.diagnostics) + "}";
    });
}

// The empty folder that studio_dump reads the course's files from.
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_dump_folder() {
    std::error_code ec;
    fs::remove_all(kDumpFrom, ec);
    fs::remove_all(FolderOf(kDumpTo), ec);
    fs::create_directories(kDumpFrom, ec);
    return kDumpFrom;
}

// { source, pictures, error }: the files put in the dump folder as `coursetool dump` writes them
// back as a source, its pictures in the folder `pictures` beside it (`pictures`: the folder where
// they are, its names as the source names them).
extern "C" EMSCRIPTEN_KEEPALIVE const char* studio_dump(const char* origin) {
    return Guarded([&] {
        std::string toml, problem;
        // Read in its folder, so that a problem names the file alone ("./f_tab.dat").
        std::error_code ec;
        fs::current_path(kDumpFrom, ec);
        if (!DumpCourse(".", toml, problem, kDumpTo, Words(origin)))
            return "{\"source\":null,\"error\":" + Json(problem) + "}";
        return "{\"source\":" + Json(toml) + ",\"pictures\":" + Json(FolderOf(kDumpTo) + "/" + kDumpedPicturesFolder) +
               ",\"error\":\"\"}";
    });
}
