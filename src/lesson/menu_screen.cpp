#include "lesson/menu_screen.h"

#include "course/menu_table.h"
#include "screen/code_page_862.h"
#include "system/console.h"
#include "screen/graphics.h"
#include "screen/picture.h"

namespace tutor {
namespace {

constexpr auto kRule = Cp862<38>("--------------------------------------");
constexpr auto kPrompt = Cp862<38>(" (cr אלל)  המר רחב");

}  // namespace

std::int16_t ShowMenu() {
    outtextxy(20, 10, CurrentMenu.Title);
    outtextxy(20, 15, kRule);
    const std::int16_t n = CurrentMenu.ItemCount();
    for (int i = 1; i <= n && i <= kMenuItems; ++i) outtextxy(40, 15 * i + 10, CurrentMenu.Item(i));
    return n;
}

std::int16_t MenuValue(std::uint8_t key) {
    if (key >= '0' && key <= '9') return static_cast<std::int16_t>(key - '0');
    return -1;
}

std::int16_t ChooseFromMenu() {
    ShowPicture("wolf", 0, 40, 0);
    const std::int16_t n = ShowMenu();
    const int remembered = getcolor();
    setcolor(2);
    outtextxy(150, 185, kPrompt);
    const std::int16_t v = MenuValue(WaitForKey());
    if (v > 0 && v < n)
        rectangle(85, 15 * v + 8, 350, 15 * v + 18);
    else
        rectangle(100, 15 * n + 8, 350, 15 * n + 18);
    PauseMs(2000);
    setcolor(remembered);
    return v;
}

}  // namespace tutor
