// The course tool lays texts out exactly as the program's own screens store them.
#include <gtest/gtest.h>

#include "course_files.h"
#include "screen_text_layout.h"

namespace coursetool {
namespace {

// Changes only the encoding, one CP862 byte for each character, and leaves the order alone.
// Expected values are therefore written in visual order by hand and don't pass through the layout
// under test.
std::string Visual(const std::string& utf8_visual) { return tutor::course_files::Cp862FromUtf8(utf8_visual).value(); }

// Turns padding off, so the blanks typed in a text are the only ones in its bytes and the expected
// strings can be compared exactly.
LayoutOptions Unaligned() {
    LayoutOptions o;
    o.align = false;
    return o;
}

// The program's own texts, typed in logical order as a teacher would, against the bytes its
// screens hold (visual order).
TEST(ScreenTextLayout, TheProgramsOwnTextsBuildToTheirStoredBytes) {
    // Blanks belong to each text: those typed at the end of a Hebrew line must come out at the
    // front of the stored one. Latin words and numbers keep their inner order while the Hebrew
    // around them is reversed, so "4-5" stays "4-5". Brackets are mirrored to keep enclosing their
    // words: "(ללא cr)" is stored as "(cr אלל)". An editor that applies bidirectional display may
    // show these literals in another order than they have in memory.
    struct Case {
        const char* typed;
        const char* stored;
    } const cases[] = {
        {"--- הקש על RETURN ---        ", "        --- RETURN לע שקה ---"},
        {"בפניכם תוכנה אשר תסיע בידכם לפתור   ", "   רותפל םכדיב עיסת רשא הנכות םכינפב"},
        {"בעיות מתמטיות ברמה של 4-5 יח' בגרות ", " תורגב 'חי 4-5 לש המרב תויטמתמ תויעב"},
        {"התוכנה כוללת שאלות בחמישה נושאים    ", "    םיאשונ השימחב תולאש תללוכ הנכותה"},
        {"ראשיים, המופיעים בקביעות בבחינות    ", "    תוניחבב תועיבקב םיעיפומה ,םיישאר"},
        {"הבגרות במתמטיקה.                    ", "                    .הקיטמתמב תורגבה"},
        {"בכל נושא תמצא 4 פרקים הממצים את     ", "     תא םיצממה םיקרפ 4 אצמת אשונ לכב"},
        {"החומר הנלמד,ובכל פרק שאלות          ", "          תולאש קרפ לכבו,דמלנה רמוחה"},
        {"רלוונטיות לנושא.                    ", "                    .אשונל תויטנוולר"},
        {"הנך נדרש לענות על השאלות המוצגות.   ", "   .תוגצומה תולאשה לע תונעל שרדנ ךנה"},
        {"באם תתקשה, תוכל לקבל רמז בנידון.    ", "    .ןודינב זמר לבקל לכות ,השקתת םאב"},
        {"כמוכן לכל פרק ונושא נשמרים ציוניך   ", "   ךינויצ םירמשנ אשונו קרפ לכל ןכומכ"},
        {"למעקב אחר התקדמותך.                 ", "                 .ךתומדקתה רחא בקעמל"},
        {"1. האות Pie בנושא ההנדסה נרשמת כך: ", " :ךכ תמשרנ הסדנהה אשונב Pie תואה .1"},
        {"ברצוננו להפנות לבך לכמה מוסכמות     ", "     תומכסומ המכל ךבל תונפהל וננוצרב"},
        {"הבאות לידי ביטוי בתוכנה.            ", "            .הנכותב יוטיב ידיל תואבה"},
        {"2. ניתן לדלג על פרק שאלות           ", "           תולאש קרפ לע גלדל ןתינ .2"},
        {"ע\"י הקשת \"q\" כתשובה.             ", "             .הבושתכ \"q\" תשקה י\"ע"},
        {"במקרה זה תחזור לתפריט הפרק       ", "       קרפה טירפתל רוזחת הז הרקמב"},
        {"וציונך יבוטל.                    ", "                    .לטובי ךנויצו"},
        {"3. ניתן לקבל רמז תמורת הפחתת 5 נק'  ", "  'קנ 5 תתחפה תרומת זמר לבקל ןתינ .3"},
        {"מציון הפרק, ע\"י הקשת \"c\" כתשובה  ", "  הבושתכ \"c\" תשקה י\"ע ,קרפה ןויצמ"},
        {"4. במשך התוכנית תידרש להקיש על מקש  ", "  שקמ לע שיקהל שרדית תינכותה ךשמב .4"},
        {"ENTER. אל תעשה זאת אם לא התבקשת. ", " .תשקבתה אל םא תאז השעת לא .ENTER"},
        {"** יפה מאוד **", "** דואמ הפי **"},
        {"** כל הכבוד **", "** דובכה לכ **"},
        {"**  פנטסטי  **", "**  יטסטנפ  **"},
        {"** טוב מאוד **", "** דואמ בוט **"},
        {"**  לא נכון  **   ", "   **  ןוכנ אל  **"},
        {"**   טעית.   **   ", "   **   .תיעט   **"},
        {"**   אופס    **   ", "   **    ספוא   **"},
        {"** חבל,טעית  **   ", "   **  תיעט,לבח **"},
        {"התשובה הנכונה היא :", ": איה הנוכנה הבושתה"},
        {"רמז : ", " : זמר"},
        {"< הקש RETURN >", "< RETURN שקה >"},
        {" שאלות.", ".תולאש "},
        {" מתוך ", " ךותמ "},
        {"ענית על ", " לע תינע"},
        {"הציון לנושא זה הוא  : ", " :  אוה הז אשונל ןויצה"},
        {"NO <ret> !", "NO <ret> !"},
        {"קודם", "םדוק"},
        {"נוכחי", "יחכונ"},
        {"-----------------------------------------", "-----------------------------------------"},
        {"הציון הכולל לפרק זה : ", " : הז קרפל ללוכה ןויצה"},
        {"הקש RETURN ", " RETURN שקה"},
        {"--------------------------------------", "--------------------------------------"},
        {"בחר רמה  (ללא cr) ", " (cr אלל)  המר רחב"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const LaidOutText laid = LayOut(c.typed, Unaligned());
        // Ends the whole test at the first text that is refused, while a mismatch in the bytes
        // below lets the remaining rows run.
        ASSERT_TRUE(laid.ok) << laid.error;
        EXPECT_EQ(laid.bytes, Visual(c.stored));
        // And back: the stored text untangles to what was typed.
        EXPECT_EQ(Untangle(Visual(c.stored), 0).utf8, c.typed);
    }
}

TEST(ScreenTextLayout, FormulasSignsAndAlignment) {
    // In a Hebrew line the runs of a formula swap places but each keeps its own order: "(x+1)/2"
    // becomes "2/(x+1)", and "-5" becomes "5-". A doubled backquote stands for one literal
    // backquote and opens no protected span.
    struct Case {
        const char* typed;
        // The width to pad to, not a limit. With 5, the two letters of "אב" get three blanks
        // before them; with 0, no row gets any.
        int width;
        const char* stored;
    } const cases[] = {
        // A formula left to the algorithm reorders; between backquotes it stays as typed.
        {"חשבו (x+1)/2", 0, "2/(x+1) ובשח"},
        {"חשבו `(x+1)/2`", 0, "(x+1)/2 ובשח"},
        {"התשובה -5", 0, "5- הבושתה"},
        {"התשובה `-5`", 0, "-5 הבושתה"},
        {"שלב ``א``", 0, "`א` בלש"},
        // Typographic signs become the plain ones before the layout.
        {"ברמה של 4–5 יח׳", 0, "'חי 4-5 לש המרב"},
        {"“שלום” ־ ״אב״", 0, "\"בא\" - \"םולש\""},
        // A line without a Hebrew letter stays left to right; π is the course's pi sign.
        {"2πr = (a-b)", 10, "2\xCF\x80r = (a-b)"},
        // Right alignment to the width; an empty line stays empty; a long line is not cut.
        {"אב", 5, "   בא"},
        {"", 32, ""},
        {"abcdef", 3, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Fresh options for each row, with only the width set, so these rows also exercise the
        // default reordering and alignment.
        LayoutOptions options;
        options.width = c.width;
        const LaidOutText laid = LayOut(c.typed, options);
        ASSERT_TRUE(laid.ok) << laid.error;
        std::string expected = Visual(c.stored);
        // Visual gives pi its standard CP862 code, 0xE3, but the layout must produce the course's
        // own code, 0xEF, so the expected bytes are adjusted. The cast is needed because a signed
        // char holding 0xE3 is negative and would never equal the constant.
        for (char& b : expected)
            if (static_cast<unsigned char>(b) == 0xE3) b = static_cast<char>(0xEF);
        EXPECT_EQ(laid.bytes, expected);
    }
}

TEST(ScreenTextLayout, OptingOutAndErrors) {
    LayoutOptions raw;
    raw.bidi = false;
    raw.align = false;
    // The word is typed in visual order already; with reordering off it must come through
    // unchanged, not be reversed a second time.
    EXPECT_EQ(LayOut("םולש", raw).bytes, Visual("םולש"));

    const LaidOutText euro = LayOut("מחיר 5€", Unaligned());
    EXPECT_FALSE(euro.ok);
    // Columns start at 1 and count characters, not UTF-8 bytes: four letters, a blank and the
    // digit put the euro sign at 7, though it begins at byte 11.
    EXPECT_EQ(euro.error_column, 7);
    // CP862 has no euro sign, so the message must name the character by its code point.
    EXPECT_NE(euro.error.find("U+20AC"), std::string::npos);

    const LaidOutText open = LayOut("ab `x+1", Unaligned());
    EXPECT_FALSE(open.ok);
    // An unclosed span is reported at its opening backquote, the fourth character, rather than at
    // the end of the text.
    EXPECT_EQ(open.error_column, 4);
}

}  // namespace
}  // namespace coursetool
