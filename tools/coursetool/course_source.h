// The course source: one TOML file with every text as a teacher types it.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/picture.h"

namespace coursetool {

struct Place {
    int line = 0;
    int column = 0;
};

struct SourceLine {
    std::string text;  // UTF-8, logical order
    bool bidi = true;
    bool align = true;
    Place place;
};

struct SourceQuestion {
    std::vector<SourceLine> text;
    std::vector<SourceLine> solution;
    SourceLine answer;
    SourceLine hint;
    Place place;
};

struct SourceChapter {
    SourceLine name;
    std::vector<SourceQuestion> questions;
    Place place;
};

struct SourceSubject {
    SourceLine name;   // its item in the subject menu
    SourceLine title;  // its chapter menu's title
    SourceLine leave;  // its chapter menu's leave item
    std::vector<SourceChapter> chapters;
    Place place;
};

// A picture named in the [pictures] table: a PNG file, its path relative to the source's folder.
struct SourcePicture {
    std::string path;  // as written; empty when the source names none, and the bundled one is taken
    Place place;
};

// Who wrote the course and which edition it is: the [course] table, each as written (UTF-8); none
// of it reaches the built files.
struct CourseInfo {
    std::string author;
    std::string edition;
    std::string date;
    bool empty() const { return author.empty() && edition.empty() && date.empty(); }
    // "author דנה כהן, edition 3, date 2027-01-01", the fields given.
    std::string Line() const;
};

struct Course {
    CourseInfo info;
    SourceLine title;
    SourceLine leave;
    bool numbered = true;
    std::vector<SourceSubject> subjects;
    std::array<SourcePicture, tutor::kCoursePictures> pictures;  // in the order of kCoursePictureNames
    std::string folder = ".";                                    // the source file's folder
};

struct Problem {
    Place place;  // line 0: the file as a whole
    bool error = true;
    std::string message;
    std::string at;  // where, when it is no place in the source: a built file and its record line
};

// What is wrong with a course, each problem with its place in the source.
struct Diagnostics {
    std::string file;
    std::vector<Problem> problems;

    void Error(Place place, std::string message) { problems.push_back({place, true, std::move(message), {}}); }
    void Warning(Place place, std::string message) { problems.push_back({place, false, std::move(message), {}}); }
    // A problem of the built files: `at` names the file and the line ("out/ftx2.que 2.1.3 text 1").
    void Found(std::string at, bool error, std::string message) {
        problems.push_back({Place{}, error, std::move(message), std::move(at)});
    }
    int Errors() const;
    int Warnings() const;
    // One line a problem: "FILE:LINE:COLUMN: error: ...", "FILE: warning: ..." for the file as a whole.
    void Print(std::FILE* out) const;
    // "0 errors, 2 warnings".
    std::string Summary() const;
};

// Reads the source file; a file that is not TOML or not of the course's shape gives errors.
bool ReadCourse(const std::string& path, Course& course, Diagnostics& diagnostics);

}  // namespace coursetool
