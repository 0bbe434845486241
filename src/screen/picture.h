// Pictures: files of 128-byte records of run bytes (below), filling rows of 198 pixels from the
// top left, each run drawn as a horizontal line.
#pragma once

#include <cstdint>
#include <string_view>

namespace tutor {

// The course's four pictures, each a file of its name and ".pic", by the screens that show them.
inline constexpr std::string_view kPictureExtension = ".pic";
inline constexpr std::string_view kTitlePicture = "forward1";  // the title screen
inline constexpr std::string_view kMenuPicture = "wolf";       // the subject and chapter menus
inline constexpr std::string_view kPlainPicture = "blank";     // the introduction, question and report screens
inline constexpr std::string_view kEndPicture = "end";         // the last screen
inline constexpr int kCoursePictures = 4;
inline constexpr std::string_view kCoursePictureNames[kCoursePictures] = {kTitlePicture, kMenuPicture, kPlainPicture,
                                                                          kEndPicture};

inline constexpr int kPictureRecordSize = 128;
inline constexpr int kPictureMaxRecords = 20;
inline constexpr int kPictureBufferSize = 2600;
inline constexpr int kPictureRowWidth = 198;

// A run byte: the colour (0-3) in bits 7-6, the run's length - 1 in bits 5-0, so a run is 1-64
// pixels.
inline constexpr int kPictureColours = 4;
inline constexpr int kPictureLongestRun = 64;
constexpr int RunColour(std::uint8_t run_byte) { return run_byte / kPictureLongestRun; }
constexpr int RunLength(std::uint8_t run_byte) { return run_byte % kPictureLongestRun + 1; }
constexpr std::uint8_t RunByte(int colour, int length) {
    return static_cast<std::uint8_t>(colour * kPictureLongestRun + (length - 1));
}

// Clears the whole screen to the background colour and draws the picture `name` (".pic" is
// appended) with picture pixel (X, Y) at screen (X - dx, Y - dy).
void ShowPicture(std::string_view name, int background, int dx, int dy);

// Reads the picture file whole into PictureBuffer and draws it run by run. A file that cannot
// be opened, sized, read or closed, or an input/output error left pending before, stops the
// program with the runtime's error report. Only the first 20 records are read.
void DrawPicture(std::string_view file_name, int dx, int dy);

// Draws decoded runs from a buffer; the part of DrawPicture after the file is read.
void DrawPictureRuns(const std::uint8_t* bytes, int count, int dx, int dy);

// The picture module's memory, cleared for a fresh run.
void ResetPictures();
const std::uint8_t* PictureBuffer();

}  // namespace tutor
