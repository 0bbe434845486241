#include "lesson/introduction.h"

#include "screen/code_page_862.h"
#include "system/console.h"
#include "screen/graphics.h"
#include "screen/picture.h"

namespace tutor {
namespace {

struct IntroductionLine {
    int y;
    ScreenText<38> text;
};

constexpr auto kPressReturn = Cp862<38>("        --- RETURN לע שקה ---");

constexpr IntroductionLine kScreen1[] = {
    {10, Cp862<38>("   רותפל םכדיב עיסת רשא הנכות םכינפב")},
    {20, Cp862<38>(" תורגב 'חי 4-5 לש המרב תויטמתמ תויעב")},
    {40, Cp862<38>("    םיאשונ השימחב תולאש תללוכ הנכותה")},
    {50, Cp862<38>("    תוניחבב תועיבקב םיעיפומה ,םיישאר")},
    {60, Cp862<38>("                    .הקיטמתמב תורגבה")},
    {90, Cp862<38>("     תא םיצממה םיקרפ 4 אצמת אשונ לכב")},
    {100, Cp862<38>("          תולאש קרפ לכבו,דמלנה רמוחה")},
    {110, Cp862<38>("                    .אשונל תויטנוולר")},
    {120, Cp862<38>("   .תוגצומה תולאשה לע תונעל שרדנ ךנה")},
    {130, Cp862<38>("    .ןודינב זמר לבקל לכות ,השקתת םאב")},
    {150, Cp862<38>("   ךינויצ םירמשנ אשונו קרפ לכל ןכומכ")},
    {160, Cp862<38>("                 .ךתומדקתה רחא בקעמל")},
    {185, kPressReturn},
};

// The line at y = 50 is put together on the screen: the pi sign, then this text.
constexpr auto kPiLine = Cp862<38>(" :ךכ תמשרנ הסדנהה אשונב Pie תואה .1");
constexpr std::uint8_t kPiSign = 0xEF;

constexpr IntroductionLine kScreen2Top[] = {
    {10, Cp862<38>("     תומכסומ המכל ךבל תונפהל וננוצרב")},
    {20, Cp862<38>("            .הנכותב יוטיב ידיל תואבה")},
};

constexpr IntroductionLine kScreen2Rest[] = {
    {70, Cp862<38>("           תולאש קרפ לע גלדל ןתינ .2")},
    {80, Cp862<38>("             .הבושתכ \"q\" תשקה י\"ע")},
    {90, Cp862<38>("       קרפה טירפתל רוזחת הז הרקמב")},
    {100, Cp862<38>("                    .לטובי ךנויצו")},
    {120, Cp862<38>("  'קנ 5 תתחפה תרומת זמר לבקל ןתינ .3")},
    {130, Cp862<38>("  הבושתכ \"c\" תשקה י\"ע ,קרפה ןויצמ")},
    {150, Cp862<38>("  שקמ לע שיקהל שרדית תינכותה ךשמב .4")},
    {160, Cp862<38>(" .תשקבתה אל םא תאז השעת לא .ENTER")},
    {185, kPressReturn},
};

template <std::size_t N>
void DrawLines(const IntroductionLine (&lines)[N]) {
    for (const IntroductionLine& line : lines) outtextxy(10, line.y, line.text);
}

}  // namespace

void ShowIntroduction() {
    ShowPicture("blank", 0, 0, 0);
    DrawLines(kScreen1);
    WaitForKey();

    ShowPicture("blank", 0, 0, 0);
    DrawLines(kScreen2Top);
    ScreenText<38> pi_line;
    pi_line.append(kPiSign);
    pi_line.append(kPiLine);
    outtextxy(10, 50, pi_line);
    DrawLines(kScreen2Rest);
    WaitForKey();
}

}  // namespace tutor
