#include "screen/picture.h"

#include <cstdio>
#include <cstring>

#include "screen/graphics.h"
#include "system/record_file.h"
#include "system/runtime_error.h"

namespace tutor {
namespace {

std::uint8_t g_picture_buffer[kPictureBufferSize];

// The decoder's state, afresh for every picture.
struct Decoder {
    int colour = 0;
    int run = 0;
    int row_width = kPictureRowWidth;
    int bytes_read = 0;
    int index = 0;
    int x = 1;
    int y = 1;
};
Decoder g_decoder;

void Check(const char* file_name, const char* step) {
    if (PendingIoError() == 0) return;
    char place[128];
    std::snprintf(place, sizeof place, "DrawPicture(%s) %s", file_name, step);
    CheckIoError(place);
}

// The screen coordinate of a picture coordinate under a shift, worked out wide so that no shift
// overflows it. One far off the screen is held a few pixels beyond its edge, which the graphics
// service clips the same.
int OnScreen(int picture, int shift, int size) {
    const long long at = static_cast<long long>(picture) - shift;
    if (at < -8) return -8;
    if (at > size + 8) return size + 8;
    return static_cast<int>(at);
}

}  // namespace

void ShowPicture(std::string_view name, int background, int dx, int dy) {
    char file_name[256];
    const std::size_t n = name.size() < 250 ? name.size() : 250;
    std::memcpy(file_name, name.data(), n);
    std::memcpy(file_name + n, kPictureExtension.data(), kPictureExtension.size());
    file_name[n + kPictureExtension.size()] = '\0';
    settextstyle(0, 0, 1);
    setfillstyle(1, background);
    bar(0, 0, 319, 199);
    DrawPicture(file_name, dx, dy);
}

void DrawPicture(std::string_view file_name, int dx, int dy) {
    g_decoder = Decoder{};
    RecordFile file;
    AssignCourseFile(file, file_name, kPictureRecordSize);
    ResetFile(file);
    Check(file.name, "open");
    long records = FileSizeInRecords(file);
    Check(file.name, "size");
    // A file of more than 20 records does not fit the buffer: only its first 20 are read.
    if (records > kPictureMaxRecords) records = kPictureMaxRecords;
    const long bytes = ReadRecords(file, g_picture_buffer, static_cast<int>(records));
    Check(file.name, "read");
    g_decoder.bytes_read = static_cast<int>(bytes / kPictureRecordSize) * kPictureRecordSize;
    CloseFile(file);
    Check(file.name, "close");
    DrawPictureRuns(g_picture_buffer, g_decoder.bytes_read, dx, dy);
}

void DrawPictureRuns(const std::uint8_t* bytes, int count, int dx, int dy) {
    Decoder& d = g_decoder;
    d.row_width = kPictureRowWidth;
    d.x = 1;
    d.y = 1;
    setlinestyle(0, 0, 1);
    auto run_line = [&](int x1, int x2) {
        setcolor(d.colour);
        const int y = OnScreen(d.y, dy, Framebuffer::kHeight);
        line(OnScreen(x1, dx, Framebuffer::kWidth), y, OnScreen(x2, dx, Framebuffer::kWidth), y);
    };
    for (d.index = 1; d.index <= count; ++d.index) {
        const std::uint8_t b = bytes[d.index - 1];
        d.colour = RunColour(b);
        d.run = RunLength(b);
        if (d.x + d.run <= d.row_width) {
            if (d.colour != 0) run_line(d.x, d.x + d.run - 1);
            d.x += d.run;
        } else {
            if (d.colour != 0) run_line(d.x, d.row_width);
            d.y += 1;
            const int rest = d.x + d.run - (d.row_width + 1);
            d.x = 1;
            if (d.colour != 0 && rest > 0) run_line(1, rest);
            d.x = 1 + rest;
        }
    }
}

void ResetPictures() {
    std::memset(g_picture_buffer, 0, sizeof g_picture_buffer);
    g_decoder = Decoder{};
}

const std::uint8_t* PictureBuffer() { return g_picture_buffer; }

}  // namespace tutor
