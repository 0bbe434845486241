// Giving a finished file its name only while the name is free: no file already there is ever
// written over.
#pragma once

namespace tutor {

// Gives the file `from` the name `to` as well, unless `to` is taken: 0, or why not (EEXIST when
// taken). Where the file system has no hard links (the browser's, some others), the file is
// renamed instead while the name is still free: sound there, with no second program beside us.
int NameIfFree(const char* from, const char* to);

}  // namespace tutor
