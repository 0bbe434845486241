/*
 * Builds two full screens of text while the program is compiled and shows them one after the
 * other, each until a key comes. The texts pass through Cp862 into fixed arrays, so at run time
 * ShowScreen only draws them over the plain picture.
 */
#include "lesson/introduction.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "screen/code_page_862.h"
#include "screen/graphics.h"
#include "screen/picture.h"
#include "system/console.h"

namespace tutor {
namespace {

// An introduction screen as it stands: line k at (10, 10 k), an empty line left blank, and under
// them the request to press RETURN.
constexpr int kScreenX = 10;
constexpr int kScreenLines = 16;
using ScreenLines = std::array<ScreenText<38>, kScreenLines>;

consteval ScreenLines Lines(std::initializer_list<std::string_view> lines) {
    ScreenLines screen{};
    std::size_t k = 0;
    // Lines not given stay empty; a seventeenth would index past the array, which a constant
    // expression does not allow, so the build stops.
    for (std::string_view line : lines) screen[k++] = Cp862<38>(line);
    return screen;
}

// Line k begins with the course's pi sign, before what the line says of it.
consteval ScreenLines WithPiSign(ScreenLines screen, int k) {
    ScreenText<38> line;
    line.append(kPiSign);
    line.append(screen[static_cast<std::size_t>(k - 1)]);
    screen[static_cast<std::size_t>(k - 1)] = line;
    return screen;
}

constexpr auto kPressReturn = Cp862<38>("        --- RETURN לע שקה ---");
constexpr int kPressReturnY = 185;

// The Hebrew is in visual order, its letters reversed, because outtextxy places characters from
// left to right. The leading spaces line the text up at the right.
constexpr ScreenLines kScreen1 = Lines({
    "   רותפל םכדיב עיסת רשא הנכות םכינפב",
    " תורגב 'חי 4-5 לש המרב תויטמתמ תויעב",
    "",
    "    םיאשונ השימחב תולאש תללוכ הנכותה",
    "    תוניחבב תועיבקב םיעיפומה ,םיישאר",
    "                    .הקיטמתמב תורגבה",
    "",
    "",
    "     תא םיצממה םיקרפ 4 אצמת אשונ לכב",
    "          תולאש קרפ לכבו,דמלנה רמוחה",
    "                    .אשונל תויטנוולר",
    "   .תוגצומה תולאשה לע תונעל שרדנ ךנה",
    "    .ןודינב זמר לבקל לכות ,השקתת םאב",
    "",
    "   ךינויצ םירמשנ אשונו קרפ לכל ןכומכ",
    "                 .ךתומדקתה רחא בקעמל",
});

constexpr ScreenLines kScreen2Text = Lines({
    "     תומכסומ המכל ךבל תונפהל וננוצרב",
    "            .הנכותב יוטיב ידיל תואבה",
    "",
    "",
    " :ךכ תמשרנ הסדנהה אשונב Pie תואה .1",
    "",
    "           תולאש קרפ לע גלדל ןתינ .2",
    "             .הבושתכ \"q\" תשקה י\"ע",
    "       קרפה טירפתל רוזחת הז הרקמב",
    "                    .לטובי ךנויצו",
    "",
    "  'קנ 5 תתחפה תרומת זמר לבקל ןתינ .3",
    "  הבושתכ \"c\" תשקה י\"ע ,קרפה ןויצמ",
    "",
    "  שקמ לע שיקהל שרדית תינכותה ךשמב .4",
    " .תשקבתה אל םא תאז השעת לא .ENTER",
});
constexpr ScreenLines kScreen2 = WithPiSign(kScreen2Text, 5);

void ShowScreen(const ScreenLines& screen) {
    ShowPicture(kPlainPicture, 0, 0, 0);
    for (int k = 1; k <= kScreenLines; ++k) {
        const ScreenText<38>& line = screen[static_cast<std::size_t>(k - 1)];
        // Blank lines still take their 10 pixels, since y comes from k and not from the number of
        // lines drawn.
        if (!line.empty()) outtextxy(kScreenX, 10 * k, line);
    }
    outtextxy(kScreenX, kPressReturnY, kPressReturn);
    // The key's value is not used: whichever key ends the wait leads on.
    WaitForKey();
}

}  // namespace

void ShowIntroduction() {
    ShowScreen(kScreen1);
    ShowScreen(kScreen2);
}

}  // namespace tutor
