// Pictures between PNG and the picture format.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <vector>

#include "backends/desktop/png_screen.h"
#include "fixture_course.h"
#include "picture_convert.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

// Turns small generated images from PNG into the picture format and back, and checks the pixels,
// the first stored bytes and the messages of refusal. Image makes the pixels from a captureless
// lambda, a PNG writer stores them in a temporary folder, and PngToPicture and PictureToPng do the
// work under test. The converters return a text that is empty on success, so a chain asserts one
// step before the next reads its file.
std::vector<std::uint8_t> Image(int width, int height, std::uint8_t (*colour)(int x, int y)) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = colour(x, y);
    return pixels;
}

TEST(PictureConvert, PngToPictureAndBack) {
    TempDir dir;
    // 120 wide: the rows are filled up to 198 with colour 0.
    const auto pixels = Image(120, 30, [](int x, int y) { return static_cast<std::uint8_t>((x / 10 + y / 5) % 4); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("a.png"), pixels.data(), 120, 30), "");
    ASSERT_EQ(PngToPicture(dir.file("a.png"), dir.file("a.pic")), "");
    const std::vector<std::uint8_t> pic = tutor::testing::ReadBytes(dir.file("a.pic"));
    EXPECT_EQ(pic.size() % 128, 0u);
    // A run is one byte, the colour in the top two bits and the length less one in the lower six:
    // 0 * 64 + 9 is 0x09, and 1 * 64 + 9 is 0x49.
    EXPECT_EQ(pic[0], 0x09) << "the first run: colour 0, 10 pixels";
    EXPECT_EQ(pic[1], 0x49) << "then colour 1, 10 pixels";

    ASSERT_EQ(PictureToPng(dir.file("a.pic"), dir.file("b.png")), "");
    const tutor::testing::Screen back = tutor::testing::LoadScreen(dir.file("b.png"));
    ASSERT_EQ(back.width, 198);
    ASSERT_EQ(back.height, 30);
    // The source index steps by its own row length of 120, not by the 198 of the picture read
    // back.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(back.at(x, y), x < 120 ? pixels[static_cast<std::size_t>(y * 120 + x)] : 0) << x << "," << y;
}

// An indexed PNG of 2 bits a pixel, interlaced (as some painting programs save one).
void WriteInterlacedPng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 2,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[4] = {{0, 0, 0}, {85, 255, 85}, {255, 85, 85}, {255, 255, 85}};
    png_set_PLTE(png, info, palette, 4);
    png_write_info(png, info);
    // The rows hold one byte a pixel while the file stores two bits, so libpng has to pack them.
    // Without this call it would take the bytes as already packed.
    png_set_packing(png);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(pixels.data() + static_cast<std::ptrdiff_t>(y) * width));
    // Adam7 goes over the image in seven passes, which png_write_image makes by itself; that is
    // why it gets pointers to all the rows at once.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

TEST(PictureConvert, AnInterlacedPngOfTwoBitsAPixelIsThePictureItShows) {
    TempDir dir;
    // Neither side is a multiple of 8, so the interlacing passes end in partly filled blocks, and
    // a plain row of 61 pixels takes 122 bits, which ends inside a byte.
    const auto pixels = Image(61, 13, [](int x, int y) { return static_cast<std::uint8_t>((x / 7 + y) % 4); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("plain.png"), pixels.data(), 61, 13), "");
    WriteInterlacedPng(dir.file("interlaced.png"), pixels, 61, 13);
    ASSERT_EQ(PngToPicture(dir.file("plain.png"), dir.file("plain.pic")), "");
    ASSERT_EQ(PngToPicture(dir.file("interlaced.png"), dir.file("interlaced.pic")), "");
    EXPECT_EQ(tutor::testing::ReadBytes(dir.file("interlaced.pic")), tutor::testing::ReadBytes(dir.file("plain.pic")));
}

TEST(PictureConvert, PicturesThatDoNotFitAreRefused) {
    TempDir dir;
    // A checkerboard of 198 x 14 needs one run per pixel: 2772 runs, 22 records.
    const auto busy = Image(198, 14, [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + y) % 2); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("busy.png"), busy.data(), 198, 14), "");
    const std::string problem = PngToPicture(dir.file("busy.png"), dir.file("busy.pic"));
    EXPECT_NE(problem.find("needs 22 records"), std::string::npos) << problem;
    // Runs go on over row ends. With 198 columns the last pixel of a row has the colour of the
    // next row's first, so the 13 row ends join runs and 2772 pixels make 2759 runs. Twenty
    // records of 128 hold 2560, which leaves 199 over.
    EXPECT_NE(problem.find("199 runs too many (2 records)"), std::string::npos) << problem;
    EXPECT_FALSE(tutor::testing::Exists(dir.file("busy.pic")));

    const auto wide = Image(199, 2, [](int, int) { return std::uint8_t{1}; });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("wide.png"), wide.data(), 199, 2), "");
    EXPECT_NE(PngToPicture(dir.file("wide.png"), dir.file("w.pic")).find("199 pixels wide"), std::string::npos);

    // Column 7 has index 5 in both rows; the message names the first such pixel as (x, y).
    const auto five = Image(10, 2, [](int x, int) { return static_cast<std::uint8_t>(x == 7 ? 5 : 0); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("five.png"), five.data(), 10, 2), "");
    EXPECT_NE(PngToPicture(dir.file("five.png"), dir.file("f.pic")).find("(7, 0) has palette index 5"),
              std::string::npos);

    tutor::testing::WriteText(dir.file("not.png"), "plain text");
    EXPECT_NE(PngToPicture(dir.file("not.png"), dir.file("n.pic")).find("not a readable PNG"), std::string::npos);
}

}  // namespace
}  // namespace coursetool
