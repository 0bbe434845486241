// Raw deflate by zlib.
#include <zlib.h>

#include "raw_inflate.h"

namespace coursetool {

bool InflateRaw(const std::string& packed, std::size_t size, std::string& out) {
    out.assign(size, '\0');
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate, with no zlib header or checksum around
    // it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(size);
    const int result = inflate(&stream, Z_FINISH);
    // Data that unpacks to fewer bytes than `size` fails the total; data that needs more never
    // reaches Z_STREAM_END.
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    return whole;
}

}  // namespace coursetool
