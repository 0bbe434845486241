// The bundled courses and the pupil's own folder of one of them. The courses come with the
// program, each a folder of its files under share/tutor/courses: PREFIX/share/tutor/courses beside
// an installed PREFIX/bin/tutor, BUILD/share/tutor/courses beside a built BUILD/tutor. A course is
// played in a folder of the pupil's own, $XDG_DATA_HOME/tutor/NAME (or ~/.local/share/tutor/NAME),
// into which its files are copied at the first start and refreshed when the bundled course changes;
// the grades file, its history and a file the family changed or put in its place are never
// written over.
#pragma once

#include <string>
#include <vector>

namespace tutor {

// The folder the running program was started from, found through /proc/self/exe, or through
// `argv0` when that cannot be read; empty when neither tells.
std::string ProgramFolder(const char* argv0);

// The folder of the bundled courses beside a program in `program_folder`; empty when there is none.
std::string BundledCoursesFolder(const std::string& program_folder);

// The bundled courses' names: the folders in `courses_folder`, sorted, hidden ones left out.
std::vector<std::string> BundledCourseNames(const std::string& courses_folder);

// The pupil's folder of the course `name`: XDG_DATA_HOME/tutor/NAME when XDG_DATA_HOME is an
// absolute path, else HOME/.local/share/tutor/NAME; empty when HOME is no absolute path either.
std::string CourseHome(const std::string& name, const char* xdg_data_home, const char* home);

// The record of the course's files as they were copied into the pupil's folder, beside them: a
// line "SHA256  NAME" for each, as sha256sum writes and checks it.
inline constexpr const char* kCopiedFilesRecord = ".copied-files.sha256";

// What a start did beyond copying what was missing: the course's files refreshed from a bundled
// course that changed since they were copied, and those kept because they are not as copied.
struct CourseHomeChanges {
    std::vector<std::string> refreshed;
    std::vector<std::string> kept;
};

// Makes `home` and its missing parents, and copies into it each file of the bundled course folder
// `bundled` that `home` does not hold; the grades file and the grade history are never copied.
// A file that `home` holds as it was copied (by the record of the copied files) is refreshed when
// the bundled file has changed; one changed since it was copied (a teacher's own question bank),
// or one the record does not know, is kept as it stands. Each file is written under a passing
// name and takes its own only when whole, and never from a file that appeared meanwhile. Returns
// "" when the folder is ready, else what failed, with the path and the system's reason.
std::string FillCourseHome(const std::string& bundled, const std::string& home, CourseHomeChanges& changes);

}  // namespace tutor
