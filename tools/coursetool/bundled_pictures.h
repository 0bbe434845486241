// The sample course's pictures, carried inside the course tool as PNG files (made into a table
// from course/pictures/*.png at build time): the pictures of a course whose source names none.
#pragma once

#include <string_view>

namespace coursetool {

struct BundledPicture {
    std::string_view name;  // forward1, wolf, blank or end
    std::string_view png;
};

extern const BundledPicture kBundledPictures[];
extern const int kBundledPictureCount;

// The bundled PNG of the picture of that name; empty when there is none.
std::string_view BundledPng(std::string_view name);

}  // namespace coursetool
