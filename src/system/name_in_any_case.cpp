#include "system/name_in_any_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tutor {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameNameInAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

FoundName FindName(const std::string& folder, std::string_view name) {
    FoundName found;
    found.name = std::string(name);
    const std::string in = folder.empty() ? "." : folder;
    DIR* dir = ::opendir(in.c_str());
    if (dir == nullptr) {
        // A folder that may be entered but not listed: only the name as written can be found.
        struct stat st;
        if (::lstat((in + "/" + found.name).c_str(), &st) == 0 || errno != ENOENT) found.kind = FoundName::kExact;
        return found;
    }
    // Every name of the folder is looked at, also when the one asked for is there: a second in
    // another case beside it is a choice the program does not make.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (SameNameInAnyCase(entry->d_name, name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return FindNameAmong(names, name);
}

FoundName FindNameAmong(const std::vector<std::string>& names, std::string_view name) {
    FoundName found;
    found.name = std::string(name);
    bool exact = false;
    std::vector<std::string> others;
    for (const std::string& listed : names) {
        if (listed == name)
            exact = true;
        else if (SameNameInAnyCase(listed, name))
            others.push_back(listed);
    }
    // Named in a fixed order, whichever the folder lists first.
    std::sort(others.begin(), others.end());
    if (exact && !others.empty()) {
        found.kind = FoundName::kTwo;
        found.other = others[0];
    } else if (exact) {
        found.kind = FoundName::kExact;
    } else if (others.size() > 1) {
        found.kind = FoundName::kTwo;
        found.name = others[0];
        found.other = others[1];
    } else if (others.size() == 1) {
        found.kind = FoundName::kOtherCase;
        found.name = others[0];
    }
    return found;
}

std::string TwoMatchesReason(std::string_view name, const FoundName& found) {
    return "two files match " + std::string(name) + " in any case, " + found.name + " and " + found.other;
}

std::string PathInAnyCase(const std::string& folder, std::string_view name, std::string& problem) {
    const FoundName found = FindName(folder, name);
    problem = found.kind == FoundName::kTwo ? TwoMatchesReason(name, found) : "";
    const std::string& use = found.kind == FoundName::kTwo ? std::string(name) : found.name;
    return (folder.empty() ? "" : folder + "/") + use;
}

}  // namespace tutor
