#include "picture_convert.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "backends/desktop/png_screen.h"
#include "course_files.h"
#include "file_output.h"
#include "screen/picture.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

namespace cf = tutor::course_files;
using Row = cf::PictureRow;

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices
};

// libpng's complaints become the tool's own message.
void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// The PNG's bytes as libpng reads them; reading past the end is a damaged file.
struct PngInput {
    std::string_view bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (size > input->bytes.size() - input->at) png_error(png, "cut short");
    std::memcpy(out, input->bytes.data() + input->at, size);
    input->at += size;
}

std::string ReadIndexedPng(std::string_view bytes, const std::string& name, PngImage& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return name + ": out of memory";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return name + ": not a readable PNG file: save it again as PNG";
    }
    PngInput input{bytes};
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    const int colour_type = png_get_color_type(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    std::string problem;
    if (colour_type != PNG_COLOR_TYPE_PALETTE) {
        problem = name + ": not an indexed (palette) PNG; save it with a palette of four colours, index 0 black";
    } else if (image.width > tutor::kPictureRowWidth) {
        problem = name + ": " + std::to_string(image.width) + " pixels wide; a picture is at most " +
                  std::to_string(tutor::kPictureRowWidth) + ": crop or scale it to " +
                  std::to_string(tutor::kPictureRowWidth) + " pixels";
    } else {
        if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
        png_read_update_info(png, info);
        image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y)
            png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                         nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return problem;
}

}  // namespace

std::string PngBytesToPicture(std::string_view png, const std::string& name, cf::Bytes& picture) {
    PngImage image;
    std::string problem = ReadIndexedPng(png, name, image);
    if (!problem.empty()) return problem;
    std::vector<Row> rows(static_cast<std::size_t>(image.height), Row{});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            if (index >= tutor::kPictureColours)
                return name + ": the pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") has palette index " + std::to_string(index) +
                       "; a picture has the four colours 0-3: paint it with the first four colours of its palette";
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = index;
        }
    cf::Bytes bytes = cf::EncodePicture(rows);
    const int records = static_cast<int>(bytes.size()) / tutor::kPictureRecordSize;
    if (records > tutor::kPictureMaxRecords) {
        int runs = static_cast<int>(bytes.size());
        while (runs > 0 && bytes[static_cast<std::size_t>(runs - 1)] == cf::kPicturePadding) --runs;
        constexpr int kMost = tutor::kPictureMaxRecords;
        return name + ": the picture needs " + std::to_string(records) + " records of " +
               std::to_string(tutor::kPictureRecordSize) + " run bytes (" + std::to_string(runs) + " runs); at most " +
               std::to_string(kMost) + " fit, so it is " + std::to_string(runs - kMost * tutor::kPictureRecordSize) +
               " runs too many (" + std::to_string(records - kMost) + (records - kMost == 1 ? " record" : " records") +
               "): use fewer colour changes, or larger areas of one colour";
    }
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
    if (problem.empty()) WriteOutputFile(pic_path, picture, problem);
    return problem;
}

std::string PictureBytesToPng(std::string_view picture, const std::string& png_path) {
    // Whole records only, as the tutor reads them; the pen runs over rows of 198 pixels.
    const std::size_t count = picture.size() / tutor::kPictureRecordSize * tutor::kPictureRecordSize;
    std::vector<Row> rows(1, Row{});
    int x = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(picture[i]);
        const int colour = tutor::RunColour(b);
        for (int n = 0; n < tutor::RunLength(b); ++n) {
            rows.back()[static_cast<std::size_t>(x - 1)] = static_cast<std::uint8_t>(colour);
            if (++x > tutor::kPictureRowWidth) {
                x = 1;
                rows.emplace_back();
            }
        }
    }
    while (rows.size() > 1 && rows.back() == Row{}) rows.pop_back();
    std::vector<std::uint8_t> pixels;
    for (const Row& row : rows) pixels.insert(pixels.end(), row.begin(), row.end());
    return tutor::WriteIndexedPng(png_path, pixels.data(), tutor::kPictureRowWidth, static_cast<int>(rows.size()));
}

std::string PictureToPng(const std::string& pic_path, const std::string& png_path) {
    std::string data;
    if (const std::string why = tutor::ReadDiskFile(pic_path, data); !why.empty())
        return "cannot read " + pic_path + ": " + why;
    return PictureBytesToPng(data, png_path);
}

}  // namespace coursetool
