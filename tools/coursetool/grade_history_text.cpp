/*
 * Parses the history file into saves and turns them into a text table, CSV or a cairo chart.
 * ReadGradeHistory fills the GradeHistory that the other three functions only read.
 * DrawGradeHistory picks a PNG or SVG surface by the file's ending, and DrawChart draws the same
 * picture on either. The table and the chart use the subject's own grade, at(s, 0); a value that
 * is no grade shows as "-" or gets no point.
 */
#include "grade_history_text.h"

#include <sys/stat.h>

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "system/whole_file.h"

namespace coursetool {
namespace {

using tutor::kHistorySubjects;

// A save's time as seconds, its local date and time read as if it were UTC: enough to space the
// saves on the chart.
double Seconds(const tutor::HistoryEntry& save) {
    std::tm t{};
    std::sscanf(save.saved, "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec);
    // struct tm counts years from 1900 and months from 0, so 2027-01 is held as year 127, month 0.
    // timegm applies no time zone, so the result serves for comparing saves, not as a true moment.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return static_cast<double>(::timegm(&t));
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the subtraction would wrap round for a text shorter than
    // the ending. Case counts: "chart.PNG" does not end with ".png".
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The chart: a plot area with a grid every 20 points of grade, a legend at the right.
constexpr double kWidth = 800, kHeight = 450;
// Cairo's y grows downwards, so the plot runs from x 56 to 650 and from y 48 (grade 100) to 394
// (grade 0).
constexpr double kLeft = 56, kRight = kWidth - 150, kTop = 48, kBottom = kHeight - 56;
// Five colours told apart also by the colour-blind.
struct Colour {
    int r, g, b;
};
// Indexed by subject number less one. If kHistorySubjects grew, the added entries would be zero,
// which is black.
constexpr Colour kSubjectColours[kHistorySubjects] = {
    {0, 114, 178}, {213, 94, 0}, {0, 158, 115}, {204, 121, 167}, {90, 90, 90}};

void Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool right_aligned = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // y is the text's baseline. Right-aligned text starts its own advance width to the left of x,
    // so it ends at x.
    cairo_move_to(cr, right_aligned ? x - extents.x_advance : x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawChart(cairo_t* cr, const GradeHistory& history) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, "Subject grades over time", kLeft, 28, 16);
    // The grid and its grades.
    cairo_set_line_width(cr, 1);
    for (int grade = 0; grade <= 100; grade += 20) {
        // Grade 100 lands on kTop and 0 on kBottom; grade 60 gives 394 - 346 * 0.6 = 186.4. The
        // lines and dots below use the same formula and must stay in step with the grid.
        const double y = kBottom - (kBottom - kTop) * grade / 100.0;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, kLeft, y);
        cairo_line_to(cr, kRight, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, std::to_string(grade), kLeft - 8, y + 4, 11, true);
    }
    // The empty case has to leave here, since the code below takes front() of the saves.
    if (history.saves.empty()) {
        Text(cr, "No grades saved yet", kLeft + 20, (kTop + kBottom) / 2, 14);
        return;
    }
    // The saves placed by their time; a single time stands in the middle.
    double first = Seconds(history.saves.front()), last = first;
    // The saves stand in the file's order, which need not be the order of time, so both ends are
    // searched for.
    for (const tutor::HistoryEntry& save : history.saves) {
        first = std::min(first, Seconds(save));
        last = std::max(last, Seconds(save));
    }
    const auto x_of = [&](const tutor::HistoryEntry& save) {
        // The earliest save falls at x 66 and the latest at 640, ten points inside the plot; one
        // halfway between them falls at 353. Equal times would divide by zero, so they take the
        // middle, also 353.
        return last > first ? kLeft + 10 + (kRight - kLeft - 20) * (Seconds(save) - first) / (last - first)
                            : (kLeft + kRight) / 2;
    };
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    // The first 16 characters are the date with hours and minutes, as in "2027-01-05 10:30".
    const auto day = [](const tutor::HistoryEntry& save) { return std::string(save.saved, 16); };
    const tutor::HistoryEntry* earliest = &history.saves.front();
    const tutor::HistoryEntry* latest = earliest;
    for (const tutor::HistoryEntry& save : history.saves) {
        if (Seconds(save) < Seconds(*earliest)) earliest = &save;
        if (Seconds(save) > Seconds(*latest)) latest = &save;
    }
    Text(cr, day(*earliest), kLeft, kBottom + 22, 11);
    // The second label is left out when it would read the same as the first, as for two saves
    // within one minute.
    if (latest != earliest && day(*latest) != day(*earliest)) Text(cr, day(*latest), kRight, kBottom + 22, 11, true);
    // Each subject's line through the saves that give it a grade, a dot at each.
    for (int s = 1; s <= kHistorySubjects; ++s) {
        const Colour& c = kSubjectColours[s - 1];
        cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_set_line_width(cr, 2.5);
        bool any = false;
        for (const tutor::HistoryEntry& save : history.saves) {
            const int grade = save.grades.at(s, 0);
            // A save without a grade for this subject is passed over, so the line bridges it: 60,
            // none, 80 gives one segment from 60 to 80. A subject with a single grade gets no
            // segment, only its dot.
            if (!tutor::IsGrade(grade)) continue;
            const double x = x_of(save), y = kBottom - (kBottom - kTop) * grade / 100.0;
            if (any)
                cairo_line_to(cr, x, y);
            else
                cairo_move_to(cr, x, y);
            any = true;
        }
        cairo_stroke(cr);
        // The dots need a pass of their own after the stroke: an arc added to the open path would
        // become part of the line.
        for (const tutor::HistoryEntry& save : history.saves) {
            const int grade = save.grades.at(s, 0);
            if (!tutor::IsGrade(grade)) continue;
            cairo_arc(cr, x_of(save), kBottom - (kBottom - kTop) * grade / 100.0, 4, 0, 6.2832);
            cairo_fill(cr);
        }
        // Legend rows are 24 apart, so subject 3 sits at y 106. The swatch takes the subject's
        // colour still set from its dots, so black for the label must come after it.
        const double y = kTop + 10 + 24 * (s - 1);
        cairo_rectangle(cr, kRight + 20, y - 9, 18, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        Text(cr, "Subject " + std::to_string(s), kRight + 44, y, 13);
    }
}

}  // namespace

bool ReadGradeHistory(const std::string& dir, GradeHistory& history, std::string& problem) {
    history = GradeHistory{};
    const std::string path = dir + "/" + tutor::kGradeHistoryFile;
    struct stat st;
    // lstat looks at the name itself, so a link to a missing file counts as present and goes on to
    // the read. Errors other than ENOENT go on as well, and the read gives the reason.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;  // no save yet
    std::string bytes;
    const std::string why = tutor::ReadDiskFile(path, bytes);
    if (!why.empty()) {
        problem = "cannot read the grade history " + path + ": " + why;
        return false;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a newline ends with the bytes; `at` then moves past the size and the
        // loop stops.
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + at, end - at);
        tutor::HistoryEntry save;
        if (tutor::ParseGradeHistoryLine(line, save))
            history.saves.push_back(save);
        else if (line != tutor::GradeHistoryHeader() && !line.empty())
            ++history.skipped;
        at = end + 1;
    }
    return true;
}

std::string GradeHistoryText(const GradeHistory& history) {
    std::string out = "saved               ";
    for (int s = 1; s <= kHistorySubjects; ++s) out += "    " + std::to_string(s);
    out += "\n";
    for (const tutor::HistoryEntry& save : history.saves) {
        out += save.saved;
        out += " ";
        for (int s = 1; s <= kHistorySubjects; ++s) {
            const int grade = save.grades.at(s, 0);
            char cell[8];
            // Five characters a cell match the four blanks and a digit that the heading gives each
            // subject.
            std::snprintf(cell, sizeof cell, "%5s", tutor::IsGrade(grade) ? std::to_string(grade).c_str() : "-");
            out += cell;
        }
        out += "\n";
    }
    return out;
}

std::string GradeHistoryCsv(const GradeHistory& history) {
    std::string out(tutor::GradeHistoryHeader());
    out += "\n";
    for (const tutor::HistoryEntry& save : history.saves)
        out += std::string(tutor::GradeHistoryLine(0, save.grades).text)
                   .replace(0, tutor::kHistoryTimeLength, save.saved) +
               "\n";
    return out;
}

std::string DrawGradeHistory(const GradeHistory& history, const std::string& path) {
    const bool png = EndsWith(path, ".png"), svg = EndsWith(path, ".svg");
    if (!png && !svg) return "the chart is drawn as FILE.png or FILE.svg, not " + path;
    cairo_surface_t* surface =
        png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth), static_cast<int>(kHeight))
            : cairo_svg_surface_create(path.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    DrawChart(cr, history);
    cairo_destroy(cr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (png) status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_finish(surface);
    // The SVG output is completed by the finish, so the status is asked after it and before the
    // surface is destroyed. An earlier PNG write error is kept, not overwritten.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? ""
                                          : "cannot write the chart " + path + ": " + cairo_status_to_string(status);
}

}  // namespace coursetool
