// Text files that grow by whole lines and are never written over: a line is added at the end in
// one write, flushed to the disk, so that a crash leaves every line before it as it was.
#pragma once

#include <string_view>

namespace tutor {

// Adds `line` (with its line end) at the end of the named file in the current directory, creating
// it when it is missing; a file still empty first takes `first_line`. When the file's last line
// lacks its end (a write cut short, an editor's save), a line end comes first, so that the new
// line stands on its own. A file marked read-only, a folder, a pipe or a socket is refused. The
// platform hears of the change (Platform::FileChanged). Returns nullptr, or what failed in plain
// words, the file named. The pending input/output error is not touched.
const char* AppendLine(std::string_view name, std::string_view first_line, std::string_view line);

}  // namespace tutor
