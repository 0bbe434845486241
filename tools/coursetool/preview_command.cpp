// coursetool preview COURSE SCREEN... -o FILE.png [--answer TEXT] [--grades FILE]: one screen as
// the tutor draws it.
#include <memory>
#include <vector>

#include "backends/desktop/png_screen.h"
#include "commands.h"
#include "preview.h"

namespace coursetool {

// Registers the preview subcommand and returns it with the action that runs it: the words name a
// screen, the course becomes a folder, the tutor's engine draws into a frame, and the frame
// becomes the PNG. The steps hand back an empty string or a problem, and the first problem ends
// the action through Fail.
Command AddPreviewCommand(CLI::App& app) {
    struct Options {
        std::string course, png, grades;
        std::vector<std::string> screen;
        std::string answer = "?";
    };
    // Shared with the action, since parsing fills these fields after this function has returned.
    auto o = std::make_shared<Options>();
    CLI::App* preview = app.add_subcommand(
        "preview", "draw one screen of a course through the tutor's engine, as a PNG of the screen's colour numbers");
    preview->add_option("course", o->course, "the course source (.toml) or a folder of the built files")->required();
    preview
        ->add_option("screen", o->screen,
                     "title, intro1, intro2, menu [S], question S.C.Q, correction S.C.Q, hint S.C.Q, report [S]")
        ->required();
    preview->add_option("-o,--output", o->png, "the PNG to write")->required();
    CLI::Option* answer = preview->add_option("--answer", o->answer,
                                              "correction: the wrong answer typed before it, UTF-8 (default \"?\")");
    preview->add_option("--grades", o->grades, "report: the grades file of the previous grades (default: none)");
    return {preview, [o, answer] {
                PreviewScreen screen;
                std::string problem = ParsePreviewScreen(o->screen, screen);
                if (!problem.empty()) return Fail(problem);
                // count() tells a typed --answer from the default, so even --answer "?" is refused
                // for title.
                if (answer->count() > 0 && screen.kind != PreviewScreen::Kind::kCorrection)
                    return Fail("--answer belongs to the correction screen");
                // Set after parsing, which resets the whole screen.
                screen.answer = o->answer;
                // Must outlive the drawing: its destructor removes the temporary folder of a built
                // source.
                PreviewCourse course;
                Diagnostics diagnostics;
                problem = course.Open(o->course, diagnostics);
                // Comes before the check, so a source that fails to build still has its problems
                // reported.
                ReportProblems(diagnostics);
                if (!problem.empty()) return Fail(problem);
                tutor::Framebuffer frame;
                problem = DrawPreview(course.dir(), screen, o->grades, frame);
                // The frame may be filled although the run took another road, so a problem keeps
                // it from being written.
                if (problem.empty()) problem = tutor::WriteScreenPng(o->png, frame);
                return problem.empty() ? 0 : Fail(problem);
            }};
}

}  // namespace coursetool
