// Everything the tutor keeps between operations, put back as at the start of a run.
#pragma once

namespace tutor {

void ResetTutorState();

}  // namespace tutor
