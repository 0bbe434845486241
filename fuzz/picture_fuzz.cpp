// The picture decoder: the first eight bytes of the input are the shifts dx and dy (32-bit,
// little-endian), the rest any run bytes of any length. They are drawn straight from memory,
// then as a picture file through ShowPicture, which reads at most 20 whole records: the screen
// must then be what the decoder draws from those records alone, and the drawing colour that of
// the last coloured run drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine_target.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "system/record_file.h"

using namespace tutor;
using namespace tutor::fuzz;

namespace {

std::int32_t Word(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    const int dx = Word(data);
    const int dy = Word(data + 4);
    const std::uint8_t* runs = data + 8;
    const int count = static_cast<int>(size - 8);

    RunEngine("the program ended while a picture was drawn", [&](TestPlatform&) {
        DrawPictureRuns(runs, count, dx, dy);

        WriteFile("fuzz.pic", runs, static_cast<std::size_t>(count));
        setcolor(1);
        ShowPicture("fuzz", 0, dx, dy);
        static Framebuffer from_file;
        from_file = ScreenFrame();
        const int colour_after = getcolor();

        int records = count / kPictureRecordSize;
        if (records > kPictureMaxRecords) records = kPictureMaxRecords;
        const int drawn = records * kPictureRecordSize;
        if (std::memcmp(PictureBuffer(), runs, static_cast<std::size_t>(drawn)) != 0)
            Broken("the picture buffer does not hold the file's first records");
        int expected_colour = 1;
        for (int i = 0; i < drawn; ++i)
            if (runs[i] / 64 != 0) expected_colour = runs[i] / 64;
        if (colour_after != expected_colour) Broken("the drawing colour is not that of the last coloured run");

        setcolor(1);
        setfillstyle(1, 0);
        bar(0, 0, 319, 199);
        DrawPictureRuns(runs, drawn, dx, dy);
        if (std::memcmp(ScreenFrame().pixels, from_file.pixels, sizeof from_file.pixels) != 0)
            Broken("the picture file is not drawn as its first 20 whole records");
    });
    return 0;
}
