// One screen of a course drawn by the tutor's own engine, headless, without playing up to it: the
// screen the tutor shows when it waits at a given place of a given run.
#pragma once

#include <string>
#include <vector>

#include "course_source.h"
#include "system/platform.h"

namespace coursetool {

struct PreviewScreen {
    enum class Kind {
        kTitle,
        kIntro1,
        kIntro2,
        kMenu,
        kChapterMenu,
        kQuestion,
        kCorrection,
        kHint,
        kSubjectReport,
        kOverallReport
    };
    Kind kind = Kind::kTitle;
    int subject = 0;           // S of "menu S", "report S" and S.C.Q
    int chapter = 0;           // C of S.C.Q
    int question = 0;          // Q of S.C.Q
    std::string answer = "?";  // the wrong answer before a correction, UTF-8
};

// Reads a screen as the command line names it ("title", "menu 2", "question 1.3.4", "report" …)
// from its words. Returns "" or what is wrong with it.
std::string ParsePreviewScreen(const std::vector<std::string>& words, PreviewScreen& screen);

// Draws the screen from the course in the folder (its ten files), with the grades file `grades`
// as the previous grades (empty: no grades file), into `frame`. The folder is not touched: the run
// happens in a copy. Returns "" or what went wrong (a stop of the tutor with its report, a screen
// the course does not have).
//
// The run is the tutor's from its start, one key code a key wait: any key on the title and the
// introduction screens, the subject's and the chapter's digits, the earlier questions of the
// chapter answered right at the first try (their expected answers typed as stored), the answer
// before a correction, "c" before the hint; the leave item's digit before a report.
std::string DrawPreview(const std::string& course_dir, const PreviewScreen& screen, const std::string& grades,
                        tutor::Framebuffer& frame);

// A course to preview as a folder of its ten files: the folder itself, or a course source (.toml)
// built into a temporary folder that goes with the object.
class PreviewCourse {
public:
    PreviewCourse() = default;
    ~PreviewCourse();
    PreviewCourse(const PreviewCourse&) = delete;
    PreviewCourse& operator=(const PreviewCourse&) = delete;

    // Takes the folder, or reads and builds the source, its problems into `problems` (a source
    // with errors is built into nothing). Returns "" or what went wrong.
    std::string Open(const std::string& course, Diagnostics& problems);
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string temporary_;
};

}  // namespace coursetool
