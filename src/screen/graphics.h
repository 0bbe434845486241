// The classic graphics operations the tutor draws with, over one 320 x 200 framebuffer.
// Every drawing operation is clipped to the screen. Drawing before the screen is open writes
// "BGI Error: Graphics not initialized (use InitGraph)" and ends the program with status 1.
#pragma once

#include <cstdint>

#include "screen/screen_text.h"
#include "system/platform.h"

namespace tutor {

// Graphics statuses (graphresult).
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grFontNotFound = -8;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;

inline constexpr int CGA = 1;
inline constexpr int CGAC0 = 0;

void initgraph(int& graphdriver, int& graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();

void setcolor(int color);
int getcolor();

// Draws in `colour` and puts the drawing colour back as it was: getcolor, setcolor(colour),
// draw(), setcolor(the colour before). When draw() ends the program the colour stays `colour`.
template <typename Draw>
void DrawInColour(int colour, Draw draw) {
    const int remembered = getcolor();
    setcolor(colour);
    draw();
    setcolor(remembered);
}
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setfillstyle(int pattern, int color);
void settextstyle(int font, int direction, int charsize);

void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);

// A character of the built-in font takes kCharWidth pixels across at text size 1.
inline constexpr int kCharWidth = 8;

void outtextxy(int x, int y, const std::uint8_t* text, int length);
template <int N>
void outtextxy(int x, int y, const ScreenText<N>& text) {
    outtextxy(x, y, text.chars, text.size());
}

// Draws as outtextxy does a text the pupil typed, which a reader of the screen takes in the order
// of its characters (screen/shown_text.h).
void DrawTypedText(int x, int y, const std::uint8_t* text, int length);

// The frame the operations draw into, and whether the screen is open.
const Framebuffer& ScreenFrame();
bool GraphicsOpen();

// Back to the state before initgraph: screen closed, frame black.
void ResetGraphics();

}  // namespace tutor
