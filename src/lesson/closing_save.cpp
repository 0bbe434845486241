#include "lesson/closing_save.h"

#include <cstdio>
#include <cstring>

#include "gradebook/grade_reports.h"
#include "gradebook/grade_tables.h"
#include "system/platform.h"
#include "system/record_file.h"

namespace tutor {
namespace {

std::int16_t g_subject = 0;
std::int16_t g_chapter = 0;
std::int16_t g_formed_grade = NoGrade;
// What this run last wrote to the grades file, once it has written it.
GradeTable g_saved = {};
bool g_saved_any = false;

bool SavedAlready(const GradeTable& table) {
    return g_saved_any && std::memcmp(table.cells, g_saved.cells, sizeof table.cells) == 0;
}

}  // namespace

void SubjectEntered(std::int16_t s) {
    g_subject = s;
    ChapterRunning(0);
}

void ChapterRunning(std::int16_t c) {
    g_chapter = c;
    g_formed_grade = NoGrade;
}

void ChapterGradeFormed(std::int16_t grade) { g_formed_grade = grade; }

void SubjectLeft() {
    g_subject = 0;
    ChapterRunning(0);
    g_saved = CurrentGrades;
    g_saved_any = true;
}

void SaveOnClosing() {
    if (g_subject == 0) return;
    if (g_chapter != 0 && IsGrade(g_formed_grade)) CurrentGrades.at(g_subject, g_chapter) = g_formed_grade;
    FormSubjectGrade(g_subject);
    if (SavedAlready(CurrentGrades)) return;
    g_saved = CurrentGrades;
    g_saved_any = true;
    const bool pending_before = PendingIoError() != 0;
    SaveGrades();
    // No picture follows to stop the program with the report: the person at the machine is told.
    if (pending_before || PendingIoError() == 0) return;
    char line[400];
    std::snprintf(line, sizeof line, "tutor: the grades could not be saved on closing: %s", PendingIoErrorDetail());
    CurrentPlatform().Diagnostic(line);
}

void ResetClosingSave() {
    g_subject = 0;
    ChapterRunning(0);
    g_saved = GradeTable{};
    g_saved_any = false;
}

}  // namespace tutor
