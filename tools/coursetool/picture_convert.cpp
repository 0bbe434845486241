/*
 * Converts pictures both ways between indexed PNGs and run bytes, each of which holds a colour and
 * a length. Towards a picture, the PNG becomes palette indices, then full-width rows, then encoded
 * records whose number is checked against the limit. Towards a PNG, a pen draws the runs across
 * rows, which are then written out. Problems come back as text, empty on success, and each step
 * runs only if the one before it succeeded.
 */
#include "picture_convert.h"

#include <vector>

#include "course_files.h"
#include "file_output.h"
#include "indexed_png.h"
#include "screen/picture.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using Row = cf::PictureRow;

// Passing the row width as the limit guarantees that each column of an accepted image fits in a
// Row.
std::string ReadPictureImage(std::string_view bytes, const std::string& name, IndexedImage& image) {
    switch (ReadIndexedPng(bytes, tutor::kPictureRowWidth, image)) {
        case PngReading::kRead: return {};
        case PngReading::kNoMemory: return name + ": out of memory";
        case PngReading::kUnreadable: return name + ": not a readable PNG file: save it again as PNG";
        case PngReading::kNotIndexed:
            return name + ": not an indexed (palette) PNG; save it with a palette of four colours, index 0 black";
        case PngReading::kTooWide:
            return name + ": " + std::to_string(image.width) + " pixels wide; a picture is at most " +
                   std::to_string(tutor::kPictureRowWidth) + ": crop or scale it to " +
                   std::to_string(tutor::kPictureRowWidth) + " pixels";
    }
    // Reached only by a value outside the enumerators, which is possible because the browser's
    // reader casts a plain int to PngReading.
    return name + ": not a readable PNG file: save it again as PNG";
}

}  // namespace

std::string PngBytesToPicture(std::string_view png, const std::string& name, cf::Bytes& picture) {
    IndexedImage image;
    std::string problem = ReadPictureImage(png, name, image);
    if (!problem.empty()) return problem;
    // Rows start out blank, so a PNG narrower than a row leaves the columns to its right as they
    // are in Row{}.
    std::vector<Row> rows(static_cast<std::size_t>(image.height), Row{});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            // Stops at the first bad pixel, going row by row from the top; the position in the
            // message counts from 0.
            if (index >= tutor::kPictureColours)
                return name + ": the pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") has palette index " + std::to_string(index) +
                       "; a picture has the four colours 0-3: paint it with the first four colours of its palette";
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = index;
        }
    cf::Bytes bytes = cf::EncodePicture(rows);
    const int records = static_cast<int>(bytes.size()) / tutor::kPictureRecordSize;
    if (records > tutor::kPictureMaxRecords) {
        // Padding at the end only fills up the last record, so it is taken off before the runs are
        // counted for the message. If records held 100 bytes and 3 were allowed, 350 runs would
        // need 4 records and be 50 runs, or 1 record, too many.
        int runs = static_cast<int>(bytes.size());
        while (runs > 0 && bytes[static_cast<std::size_t>(runs - 1)] == cf::kPicturePadding) --runs;
        constexpr int kMost = tutor::kPictureMaxRecords;
        return name + ": the picture needs " + std::to_string(records) + " records of " +
               std::to_string(tutor::kPictureRecordSize) + " run bytes (" + std::to_string(runs) + " runs); at most " +
               std::to_string(kMost) + " fit, so it is " + std::to_string(runs - kMost * tutor::kPictureRecordSize) +
               " runs too many (" + std::to_string(records - kMost) + (records - kMost == 1 ? " record" : " records") +
               "): use fewer colour changes, or larger areas of one colour";
    }
    // Assigned only after the checks, so on a problem the caller's `picture` keeps what it had.
    picture = std::move(bytes);
    return {};
}

std::string PngFileToPicture(const std::string& png_path, cf::Bytes& picture) {
    std::string png;
    if (const std::string why = tutor::ReadDiskFile(png_path, png); !why.empty())
        return "cannot read " + png_path + ": " + why;
    return PngBytesToPicture(png, png_path, picture);
}

std::string PngToPicture(const std::string& png_path, const std::string& pic_path) {
    cf::Bytes picture;
    std::string problem = PngFileToPicture(png_path, picture);
    // Not reached when the conversion failed, so a bad PNG leaves an existing picture file alone.
    if (problem.empty()) WriteOutputFile(pic_path, picture, problem);
    return problem;
}

std::string PictureBytesToPng(std::string_view picture, const std::string& png_path) {
    // Whole records only, as the tutor reads them; the pen runs over rows of 198 pixels.
    const std::size_t count = picture.size() / tutor::kPictureRecordSize * tutor::kPictureRecordSize;
    // One row exists from the start, so the pen has somewhere to draw and a picture without a
    // whole record still gives a PNG one row high.
    std::vector<Row> rows(1, Row{});
    // The pen's column counts from 1, hence the x - 1 when a pixel is stored.
    int x = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(picture[i]);
        const int colour = tutor::RunColour(b);
        for (int n = 0; n < tutor::RunLength(b); ++n) {
            rows.back()[static_cast<std::size_t>(x - 1)] = static_cast<std::uint8_t>(colour);
            // A run may cross the edge and go on in the next row: a run of 5 starting at column
            // 196 fills 196 to 198, then columns 1 and 2 below, and leaves the pen at 3.
            if (++x > tutor::kPictureRowWidth) {
                x = 1;
                rows.emplace_back();
            }
        }
    }
    while (rows.size() > 1 && rows.back() == Row{}) rows.pop_back();
    // Blank rows at the end are gone by now, including the one opened when the last run stops
    // exactly at the edge; blank rows between drawn ones remain. The rows are joined because the
    // PNG writer takes one continuous block.
    std::vector<std::uint8_t> pixels;
    for (const Row& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    return WriteIndexedPngFile(png_path, pixels.data(), tutor::kPictureRowWidth, static_cast<int>(rows.size()));
}

std::string PictureToPng(const std::string& pic_path, const std::string& png_path) {
    std::string data;
    if (const std::string why = tutor::ReadDiskFile(pic_path, data); !why.empty())
        return "cannot read " + pic_path + ": " + why;
    return PictureBytesToPng(data, png_path);
}

}  // namespace coursetool
