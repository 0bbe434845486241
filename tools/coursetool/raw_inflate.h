// Unpacking the deflated entries of a zip archive. Natively zlib does it; the studio in the
// browser has no zip reader of its own: the page unpacks an archive (zip-reader.js) and hands the
// course's files over.
#pragma once

#include <cstddef>
#include <string>

namespace coursetool {

// Unpacks raw deflate data of a known unpacked size; false when the data is damaged.
bool InflateRaw(const std::string& packed, std::size_t size, std::string& out);

}  // namespace coursetool
