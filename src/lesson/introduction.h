// The two introduction screens at start-up: what the course is, and how it is used.
#pragma once

namespace tutor {

void ShowIntroduction();

}  // namespace tutor
