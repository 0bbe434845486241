// The course tool's visual order (FriBidi) of each line on standard input, for the web tests'
// agreement of the studio's visual order (bidi-js) with it: a line is "R" (a right-to-left
// paragraph) or "A" (its direction as its text says) and the code points in hexadecimal, apart by
// blanks; the answer is a line of the visual order's code points the same way.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "visual_order.h"

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string direction;
        in >> direction;
        std::u32string logical;
        unsigned long code = 0;
        while (in >> std::hex >> code) logical.push_back(static_cast<char32_t>(code));
        const auto paragraph =
            direction == "R" ? coursetool::ParagraphDirection::kRightToLeft : coursetool::ParagraphDirection::kAuto;
        std::string out;
        for (char32_t c : coursetool::VisualOrder(logical, paragraph)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, out.empty() ? "%X" : " %X", static_cast<unsigned>(c));
            out += hex;
        }
        std::cout << out << '\n';
    }
    return 0;
}
