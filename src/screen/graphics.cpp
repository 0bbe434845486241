/*
 * Draws lines, bars and bitmap text into one framebuffer of a byte per pixel, using a shared
 * record of colour, fill, line and text settings. Setting calls change that record and drawing
 * calls read it later, so the order of calls decides the result. Shapes and glyphs come down to
 * HorizontalRun or PutPixel, where clipping guards the memory. Text is painted and also handed to
 * a record of drawn texts, which bar tells of the area it has painted over. initgraph must succeed
 * before anything is drawn, and a refused setting leaves a status for graphresult.
 */
#include "screen/graphics.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "screen/font.h"
#include "screen/shown_text.h"
#include "system/console.h"

namespace tutor {
namespace {

constexpr int kMaxColour = 3;  // the four colours of the 320 x 200 screen

// Line patterns of the line styles 0-3 (4 is the caller's own pattern).
constexpr unsigned kLinePatterns[4] = {0xFFFF, 0xCCCC, 0xF8F8, 0xF0F0};

// Fill patterns: 0 fills with the background colour, 1 is solid; 2-11 are this layer's own
// hatches, eight rows of eight pixels, bit 7 leftmost.
constexpr std::uint8_t kFillPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // thick slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaved
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

// The initial values are the state after a successful initgraph: colour 3, solid fill, solid
// one-pixel lines and text at size 1.
struct GraphicsState {
    bool open = false;
    // A later valid setting call does not clear this: a failure stays until graphresult takes it
    // or the whole record is replaced.
    int status = grOk;
    int colour = kMaxColour;
    int fill_pattern = 1;
    int fill_colour = kMaxColour;
    int line_style = 0;
    unsigned line_pattern = 0xFFFF;
    int line_thickness = 1;
    int text_size = 1;
};

GraphicsState g_graphics;
// The screen's memory, which the platform is handed at every wait.
Framebuffer& g_frame = ScreenMemory();

// Shared by all codes without a fixed message, so the next such code overwrites the text an
// earlier pointer refers to.
char g_message[64];

// Drawing on a closed screen ends the program, as the graphics service always did.
void RequireOpen() {
    if (g_graphics.open) return;
    WriteConsoleText("BGI Error: Graphics not initialized (use InitGraph)\n");
    EndProgram(1);
}

void PutPixel(int x, int y, int colour) {
    // Checked per axis, because x = 320 in row 0 would otherwise index the first pixel of row 1.
    if (x < 0 || y < 0 || x >= Framebuffer::kWidth || y >= Framebuffer::kHeight) return;
    g_frame.pixels[y * Framebuffer::kWidth + x] = static_cast<std::uint8_t>(colour);
}

// A horizontal run clipped once, for the many lines of the pictures and bars.
void HorizontalRun(int x1, int x2, int y, int colour) {
    if (y < 0 || y >= Framebuffer::kHeight) return;
    // Ends may come in either order. They are sorted before clipping, so that each is held against
    // its own edge.
    if (x1 > x2) std::swap(x1, x2);
    if (x1 < 0) x1 = 0;
    if (x2 >= Framebuffer::kWidth) x2 = Framebuffer::kWidth - 1;
    // A run wholly off one side turns inside out when clipped: 330 to 340 becomes 330 to 319.
    // Without this return the negative length would become a huge size for memset.
    if (x1 > x2) return;
    std::memset(&g_frame.pixels[y * Framebuffer::kWidth + x1], static_cast<std::uint8_t>(colour),
                static_cast<std::size_t>(x2 - x1 + 1));
}

}  // namespace

// Only the pair CGA and CGAC0 is accepted. On failure the code goes both into the status and into
// the caller's graphdriver, and the other settings stay as they were.
void initgraph(int& graphdriver, int& graphmode, const char* /*pathtodriver*/) {
    if (graphdriver != CGA || graphmode != CGAC0) {
        g_graphics.status = grInvalidMode;
        graphdriver = grInvalidMode;
        return;
    }
    const int device = CurrentPlatform().OpenGraphics();
    if (device != grOk) {
        g_graphics.status = device;
        graphdriver = device;
        return;
    }
    g_graphics = GraphicsState{};
    g_graphics.open = true;
}

// Reading clears the status, so a second call in a row gives grOk; a caller who needs the value
// twice must keep it.
int graphresult() {
    const int status = g_graphics.status;
    g_graphics.status = grOk;
    return status;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
        case 0: return "No error";
        case -1: return "(BGI) graphics not installed";
        case -2: return "Graphics hardware not detected";
        case -3: return "Device driver file not found (CGA.BGI)";
        case -4: return "Invalid device driver file (CGA.BGI)";
        case -5: return "Not enough memory to load driver";
        case -6: return "Out of memory in scan fill";
        case -7: return "Out of memory in flood fill";
        case -8: return "Font file not found ()";
        case -9: return "Not enough memory to load font";
        case -10: return "Invalid graphics mode for selected driver";
        case -11: return "Graphics error";
        case -12: return "Graphics I/O error";
        case -13: return "Invalid font file ()";
        case -14: return "Invalid font number";
        case -15: return "Invalid device number";
        default: std::snprintf(g_message, sizeof g_message, "Graphics error (%d)", errorcode); return g_message;
    }
}

void closegraph() {
    if (!g_graphics.open) return;
    CurrentPlatform().CloseGraphics();
    g_graphics.open = false;
}

// Takes any number, open screen or not; only its low eight bits are stored in a pixel.
void setcolor(int color) { g_graphics.colour = color; }

int getcolor() { return g_graphics.colour; }

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    RequireOpen();
    if (linestyle < 0 || linestyle > 4 || (thickness != 1 && thickness != 3)) {
        g_graphics.status = grError;
        return;
    }
    g_graphics.line_style = linestyle;
    // The range check above keeps the index within the four table entries; style 4 never reaches
    // the table.
    g_graphics.line_pattern = linestyle == 4 ? (upattern & 0xFFFF) : kLinePatterns[linestyle];
    g_graphics.line_thickness = thickness;
}

void setfillstyle(int pattern, int color) {
    RequireOpen();
    // bar indexes the pattern table without a check of its own and relies on this one.
    if (pattern < 0 || pattern > 11 || color < 0 || color > kMaxColour) {
        g_graphics.status = grError;  // the fill stays as it was
        return;
    }
    g_graphics.fill_pattern = pattern;
    g_graphics.fill_colour = color;
}

void settextstyle(int font, int /*direction*/, int charsize) {
    RequireOpen();
    if (font != 0) {
        g_graphics.status = grFontNotFound;  // only the built-in 8 x 8 font is there
        return;
    }
    g_graphics.text_size = charsize < 1 ? 1 : (charsize > 10 ? 10 : charsize);
}

static void PatternLine(int x1, int y1, int x2, int y2);

void line(int x1, int y1, int x2, int y2) {
    RequireOpen();
    // The solid horizontal line of one pixel first: every run of a picture is one.
    if (y1 == y2 && g_graphics.line_thickness == 1 && g_graphics.line_pattern == 0xFFFF) {
        HorizontalRun(x1, x2, y1, g_graphics.colour);
        return;
    }
    if (g_graphics.line_thickness == 3) {
        // Three pixels wide: the line and its two neighbours across it.
        const bool flat = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
        // A line at least as wide as it is high gets its copies above and below, a steeper one
        // left and right. From (0,0) to (10,3) the copies move by one in y.
        for (int d = -1; d <= 1; ++d)
            PatternLine(x1 + (flat ? 0 : d), y1 + (flat ? d : 0), x2 + (flat ? 0 : d), y2 + (flat ? d : 0));
        return;
    }
    PatternLine(x1, y1, x2, y2);
}

static void PatternLine(int x1, int y1, int x2, int y2) {
    if (y1 == y2 && g_graphics.line_pattern == 0xFFFF) {
        HorizontalRun(x1, x2, y1, g_graphics.colour);
        return;
    }
    // Bresenham, both end points included; the pattern repeats every 16 pixels.
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // The running error decides which axis steps. From (0,0) to (4,2) it starts at 2 and the
    // pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
    int err = dx - dy;
    int step = 0;
    for (;;) {
        // The highest bit belongs to the starting point, so 0xF0F0 draws four pixels, then skips
        // four. Pixels off the screen still advance the pattern.
        if (g_graphics.line_pattern & (0x8000u >> (step & 15))) PutPixel(x1, y1, g_graphics.colour);
        ++step;
        // Tested after plotting, so the end point is drawn and a line of zero length gives one
        // pixel.
        if (x1 == x2 && y1 == y2) break;
        // Taken once, before either update, so both tests see the same error and a diagonal step
        // can move both axes.
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x1 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void rectangle(int left, int top, int right, int bottom) {
    RequireOpen();
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
    RequireOpen();
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Rows are clipped here, columns in the loops below. A bar wholly above or below the screen
    // ends with top > bottom and paints nothing.
    if (top < 0) top = 0;
    if (bottom >= Framebuffer::kHeight) bottom = Framebuffer::kHeight - 1;
    for (int y = top; y <= bottom; ++y) {
        if (g_graphics.fill_pattern == 1) {
            HorizontalRun(left, right, y, g_graphics.fill_colour);
            continue;
        }
        // The pattern is anchored to the screen, not to the bar, so bars side by side join without
        // a seam. Unset bits are painted 0, covering what was there.
        const std::uint8_t row = kFillPatterns[g_graphics.fill_pattern][y & 7];
        for (int x = left < 0 ? 0 : left; x <= right && x < Framebuffer::kWidth; ++x)
            PutPixel(x, y, (row & (0x80 >> (x & 7))) ? g_graphics.fill_colour : 0);
    }
    ForgetTextsUnder(left, top, right, bottom);
}

namespace {

void DrawText(int x, int y, const std::uint8_t* text, int length, TextOrder order) {
    RequireOpen();
    const int size = g_graphics.text_size;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t* glyph = kFont8x8[text[i]];
        const int cx = x + i * kCharWidth * size;
        // Skips characters wholly off the left or right; those partly visible are clipped pixel by
        // pixel.
        if (cx >= Framebuffer::kWidth || cx + kCharWidth * size <= 0) continue;
        for (int row = 0; row < 8; ++row) {
            const std::uint8_t bits = glyph[row];
            if (bits == 0) continue;
            for (int col = 0; col < 8; ++col) {
                if (!(bits & (0x80 >> col))) continue;
                // Only the glyph's own pixels are set: drawing the same text in colour 0 erases it.
                for (int sy = 0; sy < size; ++sy)
                    for (int sx = 0; sx < size; ++sx)
                        PutPixel(cx + col * size + sx, y + row * size + sy, g_graphics.colour);
            }
        }
    }
    // Recorded with the position as given, even when part or all of the text was clipped.
    KeepDrawnText(x, y, size, g_graphics.colour, text, length, order);
}

}  // namespace

void outtextxy(int x, int y, const std::uint8_t* text, int length) { DrawText(x, y, text, length, TextOrder::kScreen); }

void DrawTypedText(int x, int y, const std::uint8_t* text, int length) {
    DrawText(x, y, text, length, TextOrder::kTyped);
}

const Framebuffer& ScreenFrame() { return g_frame; }

bool GraphicsOpen() { return g_graphics.open; }

// Clears settings, pixels and kept texts together, so that no text outlives its pixels. The
// platform is not told to close; closegraph does that.
void ResetGraphics() {
    g_graphics = GraphicsState{};
    g_frame = Framebuffer{};
    ForgetDrawnTexts();
}

}  // namespace tutor
