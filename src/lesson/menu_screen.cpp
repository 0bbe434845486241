#include "lesson/menu_screen.h"

#include "course/menu_table.h"
#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "screen/screen_places.h"
#include "system/console.h"

namespace tutor {
namespace {

constexpr auto kRule = Cp862<38>("--------------------------------------");
constexpr auto kPrompt = Cp862<38>(" (cr אלל)  המר רחב");

// A frame around the row of item i, from x to beyond the right edge.
void FrameItem(int x, int i) { rectangle(x, MenuItemY(i) - 2, 350, MenuItemY(i) + 8); }

}  // namespace

std::int16_t ShowMenu() {
    outtextxy(kMenuTitleX, kMenuTitleY, CurrentMenu.Title);
    outtextxy(kMenuTitleX, kMenuRuleY, kRule);
    const std::int16_t n = CurrentMenu.ItemCount();
    for (int i = 1; i <= n && i <= kMenuItems; ++i) outtextxy(kMenuItemX, MenuItemY(i), CurrentMenu.Item(i));
    return n;
}

std::int16_t MenuValue(std::uint8_t key) {
    if (key >= '0' && key <= '9') return static_cast<std::int16_t>(key - '0');
    return -1;
}

std::int16_t ChooseFromMenu() {
    ShowPicture(kMenuPicture, 0, 40, 0);
    const std::int16_t n = ShowMenu();
    std::int16_t v = -1;
    DrawInColour(2, [&] {
        outtextxy(150, 185, kPrompt);
        v = MenuValue(WaitForKey());
        // A chosen item is framed; the leave item and any other key frame the last row, narrower.
        if (v > 0 && v < n)
            FrameItem(85, v);
        else
            FrameItem(100, n);
        PauseMs(2000);
    });
    return v;
}

}  // namespace tutor
