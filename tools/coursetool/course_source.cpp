/*
 * Turns a course source written in TOML into a Course, and gathers what is wrong with it in a
 * Diagnostics. ReadCourse is the way in: it reads the file whole, checks that it is UTF-8, parses
 * it, then walks the parsed tables with a Reader from subjects down to questions. The first three
 * steps stop at their first failure, as nothing after them could run; the walk goes on past a
 * fault, so one run tells of many. Places taken from the parsed nodes go with the problems, and
 * the count of errors at the end decides whether the course was read.
 */
#include "course_source.h"

#include <toml++/toml.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "file_output.h"
#include "screen/code_page_862.h"
#include "system/whole_file.h"

namespace coursetool {
namespace {

// The line and column (in characters, 1-based) of the first byte that is no part of a UTF-8
// character; line 0 when the text is all UTF-8.
Place FirstNonUtf8Byte(std::string_view text) {
    // The column goes up once a character, not once a byte, so a Hebrew letter of two bytes moves
    // it by one. In a text of a, b, a line end, c and then a stray byte FF, the place goes 1:2,
    // 1:3, 2:1, 2:2, and 2:2 is returned.
    Place place{1, 1};
    std::size_t i = 0;
    while (i < text.size()) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(text, i);
        if (!step.valid) return place;
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
        i += static_cast<std::size_t>(step.bytes);
    }
    return Place{};
}

// The character at a place of the text (a line end for a place past its line's last), or 0
// past the end of the file.
char32_t CharacterAt(std::string_view text, Place place) {
    // Walks from the start of the text, counting as FirstNonUtf8Byte does. For place 2:2 in
    // "a\nbc" it passes a, the line end and b, then stops on c. ReadCourse calls it only after the
    // UTF-8 check has passed, so the steps here fall on whole characters.
    int line = 1, column = 1;
    std::size_t i = 0;
    while (i < text.size() && (line < place.line || (line == place.line && column < place.column))) {
        const tutor::Utf8Step step = tutor::DecodeUtf8(text, i);
        if (text[i] == '\n') {
            // The wanted line ends before the wanted column. Without this return the walk would go
            // over to the next line, stop there and give that line's first character.
            if (line == place.line) return '\n';
            ++line;
            column = 1;
        } else {
            ++column;
        }
        i += static_cast<std::size_t>(step.bytes);
    }
    return i < text.size() ? tutor::DecodeUtf8(text, i).code_point : 0;
}

// The name a parser's message quotes, as in "cannot redefine existing table 'subject'".
std::string QuotedName(std::string_view message) {
    // When the first quote is missing, close takes the same npos, so the one test below covers a
    // message with no quotes as well as one with a single quote.
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    if (close == std::string_view::npos) return "it";
    return "\"" + std::string(message.substr(open + 1, close - open - 1)) + "\"";
}

// The parser's message in a teacher's words; `here` is the character at the parser's place,
// `before` the one before it.
std::string PlainTomlError(std::string_view message, char32_t here, char32_t before) {
    // The tests below look for pieces of the toml++ messages and the first that fits wins, so
    // their order matters: a narrow case has to stand before a wider one that fits the same
    // message. A message that fits none of them comes out at the end in the parser's own words.
    auto says = [&](std::string_view part) { return message.find(part) != std::string_view::npos; };
    // CharacterAt gives 0 past the end of the file, so an unfinished last line counts as a line
    // end too, and \r does the same for files with two-character line ends.
    const bool line_end = here == '\n' || here == '\r' || here == 0;
    // A text that goes on right after its closing quote: the quote was meant inside it (ש"ח).
    const bool goes_on = !line_end && here != ' ' && here != ',' && here != ']' && here != '}' && here != '#';
    // In "5 ש"ח" the parser closes the text at the second quote and stops at the ח, so before is
    // the quote and here is a letter. The same messages also fit the missing comma and the
    // "something follows the value" cases further down, so this one has to be tried ahead of them.
    if (before == '"' && goes_on && (says("expected comma or closing") || says("expected a comment or whitespace")))
        return "a \" inside a text ends it here: write it as \\\" or as the gershayim \u05F4 (which the tool stores "
               "as \"), or put the whole text between single quotes: '5 \u05E9\"\u05D7'";
    // The parser's complaint is one for two mistakes, and the character at its place tells them
    // apart: at a line end the closing quote was forgotten, elsewhere a real control character
    // stands in the text.
    if (says("control characters") || says("end-of-line")) {
        if (line_end)
            return "the quote of this text is not closed: its closing quote is missing at the end of the line (a "
                   "text stays on one line)";
        return "a control character stands in this text: write a tab as \\t, or leave it out";
    }
    if (says("end-of-file") && (says("string") || says("literal")))
        return "the quote of this text is not closed: its closing quote is missing before the end of the file";
    if (says("expected comma or closing ']'"))
        return "a comma or the closing ] is missing in this list: put a comma between two lines, and ] after the "
               "last";
    if (says("expected comma or closing '}'"))
        return "a comma or the closing } is missing here: write { text = \"...\", align = false } on one line";
    if (says("expected key or closing '}'"))
        return "the closing } of this line's { ... } is missing: it closes on the same line";
    if (says("table header") && says("expected ']'"))
        return "the closing ] of this table's name is missing: write [[subject]], [[subject.chapter]] or "
               "[[subject.chapter.question]]";
    if (says("expected value")) return "a key without its value here: write the value after =, as title = \"...\"";
    if (says("could not determine value type"))
        return "this value is no text in quotes: put a text between double quotes (title = \"...\"); the other "
               "values are lists in [ ], and true or false";
    if (says("expected '='")) return "the = between a key and its value is missing here (name = \"...\")";
    // Has to come before the next test, whose shorter phrase is part of this one: otherwise a
    // table given twice would be called a key.
    if (says("redefine existing table")) {
        return "the table " + QuotedName(message) +
               " is given twice: give it once (a table that repeats, as a subject does, is written [[...]])";
    }
    if (says("redefine existing"))
        return "the key " + QuotedName(message) + " is given twice in the same table: give it once";
    if (says("unknown escape sequence"))
        return "a backslash here starts no escape TOML knows: write \\\\ for a backslash itself";
    if (says("expected a comment or whitespace"))
        return "something follows the value on its line: one key = value a line (a comment begins with #)";
    // Anything rarer: the parser's own words, without its preamble.
    const std::size_t colon = message.find(": ");
    // Cuts the preamble up to the first ": ", the 2 being the length of that separator: "Error
    // while parsing key: bad thing" becomes "bad thing". A message without the preamble or without
    // a colon is kept whole.
    return "this is not TOML: " + std::string(says("Error while parsing") && colon != std::string_view::npos
                                                  ? message.substr(colon + 2)
                                                  : message);
}

Place PlaceOf(const toml::node& node) {
    const toml::source_region& s = node.source();
    return Place{static_cast<int>(s.begin.line), static_cast<int>(s.begin.column)};
}

// Reads values out of the parsed tables and reports faults to the Diagnostics it is given, which
// must outlive it. The methods return false for a value they could not use, but ReadCourse does
// not look at those results: a fault counts because an error was recorded, so a new check must
// call d_.Error and not just return false.
class Reader {
public:
    explicit Reader(Diagnostics& d) : d_(d) {}

    // A line: a string, or a table { text = "...", bidi = false, align = false }.
    bool Line(const toml::node* node, Place parent, const char* what, SourceLine& out, bool required = true,
              const char* name = nullptr) {
        if (node == nullptr) {
            // A missing key has no place of its own, so the error points at the table that should
            // hold it. The beginning of `what` picks the advice: a name starting with "the subject
            // menu's" belongs to the top of the file, so rewording those two names in ReadCourse
            // would change the advice given.
            if (required)
                d_.Error(parent, std::string(what) + " is missing: write " + (name != nullptr ? name : "it") +
                                     " = \"...\"" +
                                     (std::string_view(what).rfind("the subject menu's", 0) == 0
                                          ? " at the top of the file, before any [table]"
                                          : " in its table"));
            // A missing line that is not required, such as a hint, is a success and leaves `out`
            // as it was.
            return !required;
        }
        // Set before the kind of value is checked, so even a line that turns out wrong keeps its
        // place.
        out.place = PlaceOf(*node);
        if (const auto* s = node->as_string()) {
            out.text = s->get();
            return true;
        }
        if (const auto* t = node->as_table()) {
            const auto* text = t->get("text");
            if (text == nullptr || !text->is_string()) {
                d_.Error(out.place, std::string(what) + ": a line given as a table needs text = \"...\"");
                return false;
            }
            out.text = text->as_string()->get();
            // A flag that is left out keeps the value SourceLine starts with. A bad bidi ends the
            // reading here, so align and unknown keys in the same line are then not looked at.
            if (!Flag(*t, "bidi", out.bidi) || !Flag(*t, "align", out.align)) return false;
            for (const auto& [key, value] : *t)
                if (key != "text" && key != "bidi" && key != "align")
                    d_.Error(PlaceOf(value), "unknown key \"" + std::string(key.str()) +
                                                 "\" in a line: a line given as a table holds text, bidi and align");
            // Still true after an unknown key: the text was read, and the error recorded above is
            // enough to make ReadCourse fail.
            return true;
        }
        d_.Error(out.place, std::string(what) + " must be a text in quotes: write it between double quotes (\"...\")");
        return false;
    }

    bool Lines(const toml::node* node, Place parent, const char* what, std::size_t most, std::vector<SourceLine>& out) {
        // A missing list is no error and gives no lines, so a question may leave out its text or
        // its solution.
        if (node == nullptr) return true;
        const auto* array = node->as_array();
        if (array == nullptr) {
            d_.Error(PlaceOf(*node), std::string(what) + " must be a list of lines: [\"...\", \"...\"]");
            return false;
        }
        // Too many lines is an error, but they are read all the same, so faults inside them are
        // told in the same run.
        if (array->size() > most)
            d_.Error(PlaceOf(*node), std::string(what) + " has " + std::to_string(array->size()) + " lines; at most " +
                                         std::to_string(most) + " are shown: shorten it to " + std::to_string(most));
        bool ok = true;
        for (const toml::node& element : *array) {
            SourceLine line;
            // Line stands before && so that it runs even when an earlier element has failed; the
            // other way round, the first bad line would hide the faults of those after it. The
            // line is added even when bad, which keeps positions in `out` equal to those in the
            // list.
            ok = Line(&element, parent, what, line) && ok;
            out.push_back(line);
        }
        return ok;
    }

    // Calls `each` on the tables under `key` in the order of the file. A missing key gives true
    // without a call, so a course without subjects or a subject without chapters is no error here.
    template <class F>
    bool Tables(const toml::table& parent, const char* key, Place place, F&& each) {
        const auto* node = parent.get(key);
        if (node == nullptr) return true;
        const auto* array = node->as_array();
        // The whole array is checked for being tables before the loop, because as_table() gives
        // null for anything else and the loop uses its result without a test.
        if (array == nullptr || !array->is_array_of_tables()) {
            d_.Error(PlaceOf(*node), std::string("\"") + key + "\" must be written as [[...]] tables");
            return false;
        }
        (void)place;
        bool ok = true;
        for (const toml::node& element : *array) ok = each(*element.as_table()) && ok;
        return ok;
    }

    // Reports each key of the table that is not in `known`, at the place of its value, and lists
    // the known ones so that a misspelling is easy to see: {"name", "question"} is shown as "name,
    // question". A new key of the format must be added to the list at the call as well as read
    // there.
    void UnknownKeys(const toml::table& table, std::initializer_list<const char*> known) {
        for (const auto& [key, value] : table) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (found) continue;
            std::string names;
            for (const char* k : known) names += std::string(names.empty() ? "" : ", ") + k;
            d_.Error(PlaceOf(value), "unknown key \"" + std::string(key.str()) + "\": the keys here are " + names +
                                         " (check its spelling)");
        }
    }

private:
    bool Flag(const toml::table& t, const char* key, bool& out) {
        // A flag that is absent leaves `out` untouched, so the caller's default stands.
        const auto* node = t.get(key);
        if (node == nullptr) return true;
        if (!node->is_boolean()) {
            d_.Error(PlaceOf(*node),
                     std::string(key) + " is true or false: write " + key + " = false, or " + key + " = true");
            return false;
        }
        out = node->as_boolean()->get();
        return true;
    }

    Diagnostics& d_;
};

// A key of the top of the file written after a [table], which takes it as its own.
bool IsTopKey(std::string_view key) { return key == "title" || key == "leave" || key == "numbered"; }
// In TOML a key belongs to the last table header above it, so a title written below [course]
// arrives as a key of course. The message tells of the wrong position rather than of an unknown
// key.
std::string AfterTable(std::string_view key, const char* table) {
    return "\"" + std::string(key) + "\" stands under [" + table + "], which takes it as its own: write title, leave " +
           "and numbered at the top of the file, before any [table]";
}

// [course]: author, edition and date, each a text; an edition may be a number, a date a TOML date.
void ReadInfo(const toml::node& node, CourseInfo& info, Diagnostics& d) {
    const auto* table = node.as_table();
    if (table == nullptr) {
        d.Error(PlaceOf(node), "course must be a table: [course], then author = \"...\", edition = \"...\", date = "
                               "\"...\"");
        return;
    }
    for (const auto& [key, value] : *table) {
        // Points at the field the key fills, or at nothing for an unknown key, so the conversions
        // below are written once and hold for all three: edition = 3 is stored as "3".
        std::string* field = key == "author" ? &info.author : key == "edition" ? &info.edition
                             : key == "date"                                 ? &info.date
                                                                             : nullptr;
        if (field == nullptr) {
            d.Error(PlaceOf(value), IsTopKey(key.str()) ? AfterTable(key.str(), "course")
                                                        : "unknown key \"" + std::string(key.str()) +
                                                              "\" in [course]: it holds author, edition and date");
            continue;
        }
        if (const auto* s = value.as_string())
            *field = s->get();
        else if (const auto* n = value.as_integer())
            *field = std::to_string(n->get());
        else if (const auto* date = value.as_date()) {
            // The usual form takes ten characters and the closing zero, and the widest values the
            // date's fields can hold still fit in 16. A date with a time is another TOML type and
            // goes to the error below.
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->get().year, date->get().month, date->get().day);
            *field = text;
        } else
            d.Error(PlaceOf(value), "the course's " + std::string(key.str()) + " is a text in quotes: write " +
                                        std::string(key.str()) + " = \"...\"");
    }
}

// [pictures]: forward1 = "pictures/title.png", any of the four.
void ReadPictures(const toml::node& node, Course& course, Diagnostics& d) {
    const auto* table = node.as_table();
    if (table == nullptr) {
        d.Error(PlaceOf(node), "pictures must be a table: [pictures], then forward1 = \"pictures/title.png\"");
        return;
    }
    for (const auto& [key, value] : *table) {
        int found = -1;
        for (int i = 0; i < tutor::kCoursePictures; ++i)
            if (key.str() == tutor::kCoursePictureNames[i]) found = i;
        // (title = "title.png" names a picture, not the menu's title)
        const bool picture_path = value.is_string() && value.as_string()->get().size() > 4 &&
                                  value.as_string()->get().rfind(".png") == value.as_string()->get().size() - 4;
        // The path test asks for more than four characters, which also keeps the subtraction of 4
        // from wrapping round: "title.png" has 9 and its ".png" starts at 5, so it passes, while
        // ".png" alone does not. A top key holding such a path goes on to the unknown picture
        // error, which lists the right names.
        if (found < 0 && IsTopKey(key.str()) && !picture_path) {
            d.Error(PlaceOf(value), AfterTable(key.str(), "pictures"));
            continue;
        }
        if (found < 0) {
            std::string names;
            for (int i = 0; i < tutor::kCoursePictures; ++i) {
                // Puts " and " before the last name and a comma before the others, so four names
                // read as "a, b, c and d".
                if (i > 0) names += i + 1 == tutor::kCoursePictures ? " and " : ", ";
                names += tutor::kCoursePictureNames[i];
            }
            d.Error(PlaceOf(value), "unknown picture \"" + std::string(key.str()) + "\": the pictures are " + names);
            continue;
        }
        SourcePicture& picture = course.pictures[static_cast<std::size_t>(found)];
        // Kept before the value is checked, so the error below can use it. The path is stored as
        // written; the picture itself is not opened here.
        picture.place = PlaceOf(value);
        if (!value.is_string() || value.as_string()->get().empty()) {
            d.Error(picture.place, "the picture " + std::string(key.str()) +
                                       " is the path of a PNG file in quotes: write " + std::string(key.str()) +
                                       " = \"picture.png\"");
            continue;
        }
        picture.path = value.as_string()->get();
    }
}

}  // namespace

std::string CourseInfo::Line() const {
    // Joins the fields that are filled, each after its name: an author Dana and an edition 3
    // without a date give "author Dana, edition 3". With all three empty the line is empty.
    std::string out;
    for (const auto& [name, value] : {std::pair<const char*, const std::string*>{"author", &author},
                                      {"edition", &edition},
                                      {"date", &date}})
        if (!value->empty()) out += (out.empty() ? "" : ", ") + std::string(name) + " " + *value;
    return out;
}

int Diagnostics::Errors() const {
    int n = 0;
    // The error flag adds 1 for an error and 0 for a warning; Warnings() takes whatever is left of
    // the list.
    for (const Problem& p : problems) n += p.error;
    return n;
}

int Diagnostics::Warnings() const { return static_cast<int>(problems.size()) - Errors(); }

void Diagnostics::Print(std::FILE* out) const {
    for (const Problem& p : problems) {
        const char* severity = p.error ? "error" : "warning";
        if (!p.at.empty())
            std::fprintf(out, "%s: %s: %s\n", p.at.c_str(), severity, p.message.c_str());
        else if (p.place.line <= 0)
            std::fprintf(out, "%s: %s: %s\n", file.c_str(), severity, p.message.c_str());
        else
            std::fprintf(out, "%s:%d:%d: %s: %s\n", file.c_str(), p.place.line, p.place.column, severity,
                         p.message.c_str());
    }
}

std::string Diagnostics::Summary() const {
    const int errors = Errors(), warnings = Warnings();
    // The singular is used for exactly one, so the counts 1 and 0 read "1 error, 0 warnings".
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
}

// Fills `course` by adding to its subjects, so it should be given an empty one. After a false
// return it may hold part of the source and is not to be used as a whole course.
bool ReadCourse(const std::string& path, Course& course, Diagnostics& d) {
    // Set before anything can fail, because Print puts this name before the problems.
    d.file = path;
    std::string text;
    if (const std::string why = tutor::ReadDiskFile(path, text); !why.empty()) {
        d.Error(Place{}, "cannot read the course source: " + why + ". Check the file's name and folder");
        return false;
    }
    // Done before the parse, so that wrong encoding gets advice on how to save the file, and so
    // that CharacterAt can count characters when a parse error is put into words.
    const Place bad = FirstNonUtf8Byte(text);
    if (bad.line > 0) {
        d.Error(bad, "the file is not UTF-8 text (a byte here is no UTF-8 character); save it as UTF-8: in most "
                     "editors File > Save As > Encoding UTF-8");
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        // The parser throws at its first error, so a file that is not TOML yields one problem and
        // none of the checks below run. At column 1 there is no character before on the line, and
        // 0 is passed for it.
        const Place place{static_cast<int>(e.source().begin.line), static_cast<int>(e.source().begin.column)};
        d.Error(place, PlainTomlError(e.description(), CharacterAt(text, place),
                                      place.column > 1 ? CharacterAt(text, {place.line, place.column - 1}) : 0));
        return false;
    }
    Reader r(d);
    const Place top{1, 1};
    r.UnknownKeys(root, {"title", "leave", "numbered", "subject", "pictures", "course"});
    course.folder = FolderOf(path);
    if (const auto* info = root.get("course")) ReadInfo(*info, course.info, d);
    if (const auto* pictures = root.get("pictures")) ReadPictures(*pictures, course, d);
    r.Line(root.get("title"), top, "the subject menu's title", course.title, true, "title");
    r.Line(root.get("leave"), top, "the subject menu's leave item", course.leave, true, "leave");
    // When the key is absent, the value Course starts with stays.
    if (const auto* numbered = root.get("numbered")) {
        if (numbered->is_boolean())
            course.numbered = numbered->as_boolean()->get();
        else
            d.Error(PlaceOf(*numbered), "numbered is true or false: write numbered = false, or numbered = true");
    }
    // Subjects, chapters and questions are each filled as a local and moved into their parent once
    // complete, so no reference into a growing vector is held. The inner functions return true
    // even after a fault, since the errors are already recorded and the siblings should still be
    // read.
    r.Tables(root, "subject", top, [&](const toml::table& st) {
        SourceSubject subject;
        subject.place = PlaceOf(st);
        r.UnknownKeys(st, {"name", "title", "leave", "chapter"});
        r.Line(st.get("name"), subject.place, "the subject's name", subject.name, true, "name");
        r.Line(st.get("title"), subject.place, "the chapter menu's title", subject.title, true, "title");
        r.Line(st.get("leave"), subject.place, "the chapter menu's leave item", subject.leave, true, "leave");
        r.Tables(st, "chapter", subject.place, [&](const toml::table& ct) {
            SourceChapter chapter;
            chapter.place = PlaceOf(ct);
            r.UnknownKeys(ct, {"name", "question"});
            r.Line(ct.get("name"), chapter.place, "the chapter's name", chapter.name, true, "name");
            r.Tables(ct, "question", chapter.place, [&](const toml::table& qt) {
                SourceQuestion q;
                q.place = PlaceOf(qt);
                r.UnknownKeys(qt, {"text", "solution", "answer", "hint"});
                // The numbers are the most lines accepted: 5 for a question's text and 4 for its
                // solution. A sixth line of text is an error, not a cut.
                r.Lines(qt.get("text"), q.place, "the question text", 5, q.text);
                r.Lines(qt.get("solution"), q.place, "the solution", 4, q.solution);
                r.Line(qt.get("answer"), q.place, "the expected answer", q.answer, true, "answer");
                // The one line read as not required: a question without a hint is accepted, while
                // one without an answer is an error.
                r.Line(qt.get("hint"), q.place, "the hint", q.hint, false);
                chapter.questions.push_back(std::move(q));
                return true;
            });
            subject.chapters.push_back(std::move(chapter));
            return true;
        });
        course.subjects.push_back(std::move(subject));
        return true;
    });
    // Warnings do not count against the course. The errors are all those in `d`, so one recorded
    // there before the call would make the result false too.
    return d.Errors() == 0;
}

}  // namespace coursetool
