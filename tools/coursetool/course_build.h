// Turning the course source into the binary course files, checking it on the way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "course_files.h"
#include "course_source.h"
#include "file_output.h"

namespace coursetool {

struct CourseFiles {
    tutor::course_files::Bytes menu_table;                                    // f_tab.dat
    std::array<tutor::course_files::Bytes, tutor::kCourseSubjects> banks;     // ftx1.que ... ftx5.que
    std::array<tutor::course_files::Bytes, tutor::kCoursePictures> pictures;  // forward1.pic ... end.pic
};

// Lays every text out for the screen, converts the pictures the source names (the bundled ones
// stand in for the others) and reports each problem with its place. The files are complete when
// there are no errors.
CourseFiles BuildCourse(const Course& course, Diagnostics& diagnostics);

// The ten files by the names the tutor opens them: f_tab.dat, ftx1.que ... ftx5.que, forward1.pic,
// wolf.pic, blank.pic, end.pic.
std::vector<NamedFile> NamedFiles(const CourseFiles& files);

// Writes the ten files into the folder, made with its parents when missing. False with the problem
// ("cannot write out/f_tab.dat: No space left on device").
bool WriteCourseFiles(const CourseFiles& files, const std::string& dir, std::string& problem);
// Writes the ten files as one zip archive, entries stored at its top; its folder is made when missing.
bool WriteCourseZip(const CourseFiles& files, const std::string& zip_path, std::string& problem);

}  // namespace coursetool
