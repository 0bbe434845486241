/*
 * Maps a parsed course to its preview screens in both directions: a list of all screens with the
 * source line each one starts from, and the screen that belongs to a given source line. The
 * listing walks the course from the top down; the lookup gathers an anchor for each placed value,
 * sorts them by line and takes the nearest one at or above the line asked for. Both build the same
 * words from positions counted from 1. Nothing is kept between calls, so a lookup always follows
 * the course it is given.
 */
#include "source_screens.h"

#include <algorithm>

namespace coursetool {
namespace {

// Takes indexes from 0 and writes them from 1: 0, 1, 2 becomes "1.2.3".
std::string Numbered(std::size_t s, std::size_t c, std::size_t q) {
    return std::to_string(s + 1) + "." + std::to_string(c + 1) + "." + std::to_string(q + 1);
}

// Looks at the first line alone; if that one has no place, later lines are not tried.
int FirstLine(const std::vector<SourceLine>& lines, int otherwise) {
    return lines.empty() || lines.front().place.line <= 0 ? otherwise : lines.front().place.line;
}

int LineOr(const SourceLine& line, int otherwise) { return line.place.line > 0 ? line.place.line : otherwise; }

// The pictures by the screens that show them: the title's, the menus', the introduction's.
constexpr const char* kPictureScreens[tutor::kCoursePictures] = {"title", "menu", "intro1", nullptr};

// Where each screen's lines begin, in the order of the source.
struct Anchor {
    int line;
    std::string words;
};

// The order of the add calls matters: the sort is stable, so of several values on one line the one
// added first decides the screen.
std::vector<Anchor> Anchors(const Course& course) {
    std::vector<Anchor> anchors;
    auto add = [&](const Place& place, const std::string& words) {
        if (place.line > 0) anchors.push_back({place.line, words});
    };
    add(course.title.place, "menu");
    add(course.leave.place, "menu");
    for (int i = 0; i < tutor::kCoursePictures; ++i)
        if (kPictureScreens[i] != nullptr) add(course.pictures[static_cast<std::size_t>(i)].place, kPictureScreens[i]);
    for (std::size_t s = 0; s < course.subjects.size(); ++s) {
        const SourceSubject& subject = course.subjects[s];
        const std::string menu = "menu " + std::to_string(s + 1);
        add(subject.place, menu);
        // The name is shown in the menu of subjects, unlike the rest of the subject, which belongs
        // to its own chapter menu.
        add(subject.name.place, "menu");
        add(subject.title.place, menu);
        add(subject.leave.place, menu);
        for (std::size_t c = 0; c < subject.chapters.size(); ++c) {
            const SourceChapter& chapter = subject.chapters[c];
            add(chapter.place, menu);
            add(chapter.name.place, menu);
            for (std::size_t q = 0; q < chapter.questions.size(); ++q) {
                const SourceQuestion& question = chapter.questions[q];
                const std::string n = Numbered(s, c, q);
                add(question.place, "question " + n);
                for (const SourceLine& line : question.text) add(line.place, "question " + n);
                // Every line of the solution gets an anchor, so lines further down still lead to
                // the correction.
                for (const SourceLine& line : question.solution) add(line.place, "correction " + n);
                add(question.answer.place, "question " + n);
                add(question.hint.place, "hint " + n);
            }
        }
    }
    // Of the values on one line, the first stands for it.
    std::stable_sort(anchors.begin(), anchors.end(), [](const Anchor& a, const Anchor& b) { return a.line < b.line; });
    return anchors;
}

}  // namespace

std::vector<SourceScreen> CourseScreens(const Course& course) {
    const auto picture_line = [&](int i) { return course.pictures[static_cast<std::size_t>(i)].place.line; };
    std::vector<SourceScreen> screens = {{"title", picture_line(0)},
                                         {"intro1", picture_line(2)},
                                         {"intro2", picture_line(2)},
                                         {"menu", LineOr(course.title, 0)}};
    for (std::size_t s = 0; s < course.subjects.size(); ++s) {
        const SourceSubject& subject = course.subjects[s];
        screens.push_back({"menu " + std::to_string(s + 1), LineOr(subject.title, subject.place.line)});
        for (std::size_t c = 0; c < subject.chapters.size(); ++c)
            for (std::size_t q = 0; q < subject.chapters[c].questions.size(); ++q) {
                const SourceQuestion& question = subject.chapters[c].questions[q];
                const std::string n = Numbered(s, c, q);
                screens.push_back({"question " + n, FirstLine(question.text, question.place.line)});
                // A question without a solution is still listed here, with the question's own
                // line.
                screens.push_back({"correction " + n, FirstLine(question.solution, question.place.line)});
                screens.push_back({"hint " + n, LineOr(question.hint, question.place.line)});
            }
        // The report has no text of its own in the source, so it points to the leave item.
        screens.push_back({"report " + std::to_string(s + 1), LineOr(subject.leave, subject.place.line)});
    }
    screens.push_back({"report", LineOr(course.leave, 0)});
    return screens;
}

std::string ScreenAtLine(const Course& course, int line) {
    std::string words;
    int at = 0;
    for (const Anchor& anchor : Anchors(course)) {
        // The anchors are sorted, so none after this one can apply.
        if (anchor.line > line) break;
        if (anchor.line != at) words = anchor.words;
        at = anchor.line;
    }
    return words;
}

}  // namespace coursetool
