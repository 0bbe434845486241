// Pictures between indexed PNG files (up to 198 pixels wide, colours 0-3) and .pic files.
#pragma once

#include <string>

namespace coursetool {

// Returns an empty string on success, otherwise what is wrong.
std::string PngToPicture(const std::string& png_path, const std::string& pic_path);
std::string PictureToPng(const std::string& pic_path, const std::string& png_path);

}  // namespace coursetool
