// Pictures between indexed PNG files (up to 198 pixels wide, colours 0-3) and .pic files.
#pragma once

#include <string>
#include <string_view>

#include "course_files.h"

namespace coursetool {

// The run bytes of an indexed PNG held in memory, in whole records. `name` is how a problem names
// the PNG. Returns an empty string on success, otherwise what is wrong.
std::string PngBytesToPicture(std::string_view png, const std::string& name, tutor::course_files::Bytes& picture);
// The same from a PNG file; a file that cannot be read says why.
std::string PngFileToPicture(const std::string& png_path, tutor::course_files::Bytes& picture);
// The pixels the run bytes draw, as a PNG 198 pixels wide with the rows down to the last drawn.
std::string PictureBytesToPng(std::string_view picture, const std::string& png_path);

// Returns an empty string on success, otherwise what is wrong.
std::string PngToPicture(const std::string& png_path, const std::string& pic_path);
std::string PictureToPng(const std::string& pic_path, const std::string& png_path);

}  // namespace coursetool
