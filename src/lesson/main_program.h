// The spine of the tutor: title, introduction, the subject and chapter menus, the reports and
// the end picture.
#pragma once

namespace tutor {

// Runs the whole program; returns the exit status of its normal end, 0.
int MainProgram();

}  // namespace tutor
