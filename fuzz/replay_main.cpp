// A main for the fuzz targets when they are built without libFuzzer (the normal and the
// sanitizer builds): runs the target once on each file named, or on each file in each folder
// named, as libFuzzer replays a corpus.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/whole_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    // The targets work in a folder of their own: every path is made absolute first.
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        char resolved[PATH_MAX];
        if (::realpath(argv[i], resolved) == nullptr) {
            std::fprintf(stderr, "%s: cannot find %s\n", argv[0], argv[i]);
            return 2;
        }
        if (!IsFolder(resolved)) {
            inputs.emplace_back(resolved);
            continue;
        }
        std::vector<std::string> files;
        if (DIR* d = ::opendir(resolved)) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') files.push_back(std::string(resolved) + "/" + e->d_name);
            ::closedir(d);
        }
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    for (const std::string& path : inputs) {
        std::string bytes;
        if (!tutor::ReadWholeFile(path, bytes)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], path.c_str());
            return 2;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", argv[0], inputs.size());
    if (inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 2;
    }
    return 0;
}
