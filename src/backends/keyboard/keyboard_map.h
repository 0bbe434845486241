// The PC keyboard of the tutor's day on a modern keyboard: characters by their code page 862
// codes, whatever the layout, and keys without a character as two codes, 0 and the scan code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tutor {

// Scan codes of the keys without a character code.
enum ScanCode : std::uint8_t {
    kScanF1 = 59, kScanF10 = 68,
    kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
    kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
};

// The codes of typed text: each character its code page 862 code; characters the code page
// lacks give nothing.
std::vector<std::uint8_t> CodesOfText(std::string_view utf8);

}  // namespace tutor
