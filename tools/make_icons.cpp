// Makes the desktop icons from a course's title picture, drawn through the engine itself: the
// picture reader fills the screen's memory, and its largest figure (in the sample course, the graph
// of the parabola in its axes) is kept alone and shown in a black square at each icon size, in
// the window's colours. Above the figure's own size it is enlarged by a whole factor; below it,
// every icon pixel takes the colour that the figure's pixels under it have most often, so that a
// line a pixel wide stays a line at 16 px.
//   make_icons COURSE_DIR OUTPUT_DIR ICON_NAME
// writes OUTPUT_DIR/NxN/apps/ICON_NAME.png for N = 16, 22, 24, 32, 48, 64, 128 and 256.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "backends/desktop/png_screen.h"
#include "backends/desktop/terminal_console.h"
#include "screen/graphics.h"
#include "screen/picture.h"

namespace {

using tutor::Framebuffer;

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The screen for drawing alone: no keys, no pauses; a runtime error report goes to the console
// and ends the tool with its status.
class DrawingPlatform final : public tutor::DesktopConsolePlatform {
public:
    int OpenGraphics() override { return 0; }
    void CloseGraphics() override {}
    void Present(const Framebuffer&, tutor::WaitKind) override {}
    int NextKey() override { return 13; }
    void Pause(int) override {}
    [[noreturn]] void Exit(int status) override {
        FlushConsole();
        std::exit(status);
    }
};

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;

    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    long area() const { return static_cast<long>(width()) * height(); }
};

bool Inked(const Framebuffer& frame, int x, int y) {
    return x >= 0 && y >= 0 && x < Framebuffer::kWidth && y < Framebuffer::kHeight && (frame.at(x, y) & 3) != 0;
}

// Marks with `label` every inked pixel joined to (x, y) through inked neighbours, the eight
// around each, and returns the box they fill.
Box FillFigure(const Framebuffer& frame, std::vector<int>& labels, int x, int y, int label) {
    Box box{x, y, x, y};
    std::vector<int> pending{y * Framebuffer::kWidth + x};
    labels[static_cast<std::size_t>(pending.back())] = label;
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        const int px = at % Framebuffer::kWidth, py = at / Framebuffer::kWidth;
        box = Box{std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
        for (int ny = py - 1; ny <= py + 1; ++ny)
            for (int nx = px - 1; nx <= px + 1; ++nx) {
                if (!Inked(frame, nx, ny)) continue;
                int& mark = labels[static_cast<std::size_t>(ny * Framebuffer::kWidth + nx)];
                if (mark != 0) continue;
                mark = label;
                pending.push_back(ny * Framebuffer::kWidth + nx);
            }
    }
    return box;
}

// Clears every pixel but those of the figure whose box is largest, and returns that box.
Box KeepLargestFigure(Framebuffer& frame) {
    std::vector<int> labels(std::size(frame.pixels), 0);
    Box largest;
    int largest_label = 0, label = 0;
    for (int y = 0; y < Framebuffer::kHeight; ++y)
        for (int x = 0; x < Framebuffer::kWidth; ++x) {
            if (!Inked(frame, x, y) || labels[static_cast<std::size_t>(y * Framebuffer::kWidth + x)] != 0) continue;
            const Box box = FillFigure(frame, labels, x, y, ++label);
            if (box.area() <= largest.area()) continue;
            largest = box;
            largest_label = label;
        }
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i] != largest_label) frame.pixels[i] = 0;
    return largest;
}

std::uint8_t PixelOrBlack(const Framebuffer& frame, int x, int y) {
    return Inked(frame, x, y) ? frame.at(x, y) & 3 : 0;
}

// The colour most of the block's inked pixels have; black when none is inked.
std::uint8_t BlockColour(const Framebuffer& frame, int x1, int y1, int x2, int y2) {
    int counts[tutor::kPictureColours] = {};
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) ++counts[PixelOrBlack(frame, x, y)];
    std::uint8_t colour = 0;
    for (std::uint8_t c = 1; c < tutor::kPictureColours; ++c)
        if (counts[c] > counts[colour] || (colour == 0 && counts[c] > 0)) colour = c;
    return colour;
}

// The square of `side` frame pixels at (left, top) in `size` pixels, a cell of frame pixels to
// each.
std::vector<std::uint8_t> Reduced(const Framebuffer& frame, int left, int top, int side, int size) {
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon[static_cast<std::size_t>(y * size + x)] =
                BlockColour(frame, left + x * side / size, top + y * side / size, left + (x + 1) * side / size,
                            top + (y + 1) * side / size);
    return icon;
}

long InkedCount(const std::vector<std::uint8_t>& icon) {
    return static_cast<long>(std::count_if(icon.begin(), icon.end(), [](std::uint8_t p) { return p != 0; }));
}

// Reduced, with the cells' grid moved by up to half a cell: of these placements the one that
// colours the fewest icon pixels, where a line falls inside one row or column of cells rather
// than across two.
std::vector<std::uint8_t> ReducedSharply(const Framebuffer& frame, int left, int top, int side, int size) {
    const int half = side / size / 2;
    std::vector<std::uint8_t> best = Reduced(frame, left, top, side, size);
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            std::vector<std::uint8_t> icon = Reduced(frame, left + dx, top + dy, side, size);
            if (InkedCount(icon) < InkedCount(best)) best = std::move(icon);
        }
    return best;
}

// The square of `side` frame pixels at (left, top) enlarged a whole number of times into `size`
// pixels, around its middle.
std::vector<std::uint8_t> Enlarged(const Framebuffer& frame, int left, int top, int side, int size) {
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    const int factor = size / side;
    const int shown = (size + factor - 1) / factor;
    const int shown_left = left + side / 2 - shown / 2, shown_top = top + side / 2 - shown / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon[static_cast<std::size_t>(y * size + x)] =
                PixelOrBlack(frame, shown_left + x / factor, shown_top + y / factor);
    return icon;
}

// The figure as a mark of single lines for the smallest icons, where its ticks and arrowheads
// would only blur it: the axes in the title's green, y = x * x above them in its yellow, drawn by
// the graphics operations into the screen's memory and read back.
constexpr int kAxisColour = 1;
constexpr int kCurveColour = 3;
constexpr int kLargestMark = 24;

std::vector<std::uint8_t> Mark(int size) {
    tutor::setfillstyle(1, 0);
    tutor::bar(0, 0, size - 1, size - 1);
    tutor::setlinestyle(0, 0, 1);
    const int margin = std::max(1, size / 16), last = size - 1 - margin;
    const int middle = (size - 1) / 2, axis = margin + (last - margin) * 3 / 4, reach = middle - margin - 1;
    const int rise = axis - 1 - (margin + 1);  // from the vertex to the ends of the arms
    tutor::setcolor(kAxisColour);
    tutor::line(margin, axis, last, axis);
    tutor::line(middle, margin, middle, last);
    tutor::setcolor(kCurveColour);
    auto curve = [&](int x) {
        return axis - 1 - (rise * (x - middle) * (x - middle) + reach * reach / 2) / (reach * reach);
    };
    for (int x = middle - reach; x < middle + reach; ++x) tutor::line(x, curve(x), x + 1, curve(x + 1));
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) icon[static_cast<std::size_t>(y * size + x)] = tutor::ScreenFrame().at(x, y);
    return icon;
}

std::vector<std::uint8_t> Icon(const Framebuffer& frame, int left, int top, int side, int size) {
    if (size <= kLargestMark) return Mark(size);
    return size >= side ? Enlarged(frame, left, top, side, size) : ReducedSharply(frame, left, top, side, size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icons COURSE_DIR OUTPUT_DIR ICON_NAME\n");
        return 64;
    }
    // The picture is read by its name in the course's folder, as the tutor reads it.
    std::error_code error;
    const std::filesystem::path output = std::filesystem::absolute(argv[2], error);
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "make_icons: %s: %s\n", argv[1], error.message().c_str());
        return 66;
    }
    DrawingPlatform platform;
    tutor::SetPlatform(&platform);
    int driver = tutor::CGA, mode = tutor::CGAC0;
    tutor::initgraph(driver, mode, "");
    tutor::ShowPicture(tutor::kTitlePicture, 0, 0, 0);
    Framebuffer frame = tutor::ScreenFrame();
    const Box figure = KeepLargestFigure(frame);
    if (figure.area() <= 0) {
        std::fprintf(stderr, "make_icons: the title picture in %s draws nothing\n", argv[1]);
        return 65;
    }
    // A margin of a sixteenth of the figure's size on each side, as icons leave one.
    const int extent = std::max(figure.width(), figure.height());
    const int side = extent + 2 * (extent / 16);
    const int left = figure.left + figure.width() / 2 - side / 2, top = figure.top + figure.height() / 2 - side / 2;
    for (const int size : kIconSizes) {
        const std::filesystem::path folder = output / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / (std::string(argv[3]) + ".png")).string();
        const std::vector<std::uint8_t> icon = Icon(frame, left, top, side, size);
        if (const std::string problem = tutor::WriteIndexedPng(path, icon.data(), size, size); !problem.empty()) {
            std::fprintf(stderr, "make_icons: %s\n", problem.c_str());
            return 73;
        }
    }
    return 0;
}
