// Pictures between PNG and the picture format.
#include <gtest/gtest.h>

#include <vector>

#include "backends/desktop/png_screen.h"
#include "fixture_course.h"
#include "picture_convert.h"

namespace coursetool {
namespace {

using tutor::testing::TempDir;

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
    EXPECT_EQ(pic[0], 0x09) << "the first run: colour 0, 10 pixels";
    EXPECT_EQ(pic[1], 0x49) << "then colour 1, 10 pixels";

    ASSERT_EQ(PictureToPng(dir.file("a.pic"), dir.file("b.png")), "");
    const tutor::testing::Screen back = tutor::testing::LoadScreen(dir.file("b.png"));
    ASSERT_EQ(back.width, 198);
    ASSERT_EQ(back.height, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 198; ++x)
            ASSERT_EQ(back.at(x, y), x < 120 ? pixels[static_cast<std::size_t>(y * 120 + x)] : 0) << x << "," << y;
}

TEST(PictureConvert, PicturesThatDoNotFitAreRefused) {
    TempDir dir;
    // A checkerboard of 198 x 14 needs one run per pixel: 2772 runs, 22 records.
    const auto busy = Image(198, 14, [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + y) % 2); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("busy.png"), busy.data(), 198, 14), "");
    const std::string problem = PngToPicture(dir.file("busy.png"), dir.file("busy.pic"));
    EXPECT_NE(problem.find("needs 22 records"), std::string::npos) << problem;
    EXPECT_NE(problem.find("199 runs too many (2 records)"), std::string::npos) << problem;
    EXPECT_FALSE(tutor::testing::Exists(dir.file("busy.pic")));

    const auto wide = Image(199, 2, [](int, int) { return std::uint8_t{1}; });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("wide.png"), wide.data(), 199, 2), "");
    EXPECT_NE(PngToPicture(dir.file("wide.png"), dir.file("w.pic")).find("199 pixels wide"), std::string::npos);

    const auto five = Image(10, 2, [](int x, int) { return static_cast<std::uint8_t>(x == 7 ? 5 : 0); });
    ASSERT_EQ(tutor::WriteIndexedPng(dir.file("five.png"), five.data(), 10, 2), "");
    EXPECT_NE(PngToPicture(dir.file("five.png"), dir.file("f.pic")).find("(7, 0) has palette index 5"),
              std::string::npos);

    tutor::testing::WriteText(dir.file("not.png"), "plain text");
    EXPECT_NE(PngToPicture(dir.file("not.png"), dir.file("n.pic")).find("not a readable PNG"), std::string::npos);
}

}  // namespace
}  // namespace coursetool
