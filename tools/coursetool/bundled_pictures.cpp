/*
 * Looks a picture up by exact name and returns a view into the table, not a copy.
 */
#include "bundled_pictures.h"

namespace coursetool {

std::string_view BundledPng(std::string_view name) {
    for (int i = 0; i < kBundledPictureCount; ++i)
        if (kBundledPictures[i].name == name) return kBundledPictures[i].png;
    return {};
}

}  // namespace coursetool
