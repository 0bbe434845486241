// Turning the course source into the binary course files, checking it on the way.
#pragma once

#include <array>
#include <string>

#include "course_files.h"
#include "course_source.h"

namespace coursetool {

struct CourseFiles {
    tutor::course_files::Bytes menu_table;                                 // f_tab.dat
    std::array<tutor::course_files::Bytes, tutor::kCourseSubjects> banks;  // ftx1.que ... ftx5.que
};

// Lays every text out for the screen and reports each problem with its place. The files are
// complete when there are no errors.
CourseFiles BuildCourse(const Course& course, Diagnostics& diagnostics);

bool WriteCourseFiles(const CourseFiles& files, const std::string& dir, std::string& problem);

}  // namespace coursetool
