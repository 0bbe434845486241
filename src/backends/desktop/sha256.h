// SHA-256 of a file's bytes, as sha256sum writes it: 64 lower-case hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace tutor {

std::string Sha256Hex(std::string_view bytes);

}  // namespace tutor
