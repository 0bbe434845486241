/*
 * Unpacks a zip archive held in memory into named entries. ReadZip finds the end record at the
 * back, follows it to the central directory, and from each directory entry goes to the local
 * header and the data behind it. Bytes does the reading but checks no bounds itself, so a call of
 * Inside or a test of the size comes before the numbers are read. The result is an empty string on
 * success, else the reason in words.
 */
#include "zip_reader.h"

#include <cstdint>

#include "raw_inflate.h"
#include "zip_writer.h"

namespace coursetool {
namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kDirectoryEnd = 0x06054b50;
// A course file is a few kilobytes: an entry that unpacks to more is no part of one.
constexpr std::uint32_t kLargestEntry = 16u << 20;

// Reads little-endian numbers: the bytes 50 4b 03 04 give 0x04034b50. It keeps a reference, so the
// string must outlive it.
class Bytes {
public:
    explicit Bytes(const std::string& bytes) : bytes_(bytes) {}
    // Subtracts rather than adding at and size, whose sum could wrap around and pass the test.
    bool Inside(std::size_t at, std::size_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
    std::uint32_t U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::string Text(std::size_t at, std::size_t size) const { return bytes_.substr(at, size); }

private:
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
    const std::string& bytes_;
};

}  // namespace

// An archive without entries has no local header and starts with the end record, hence the second
// signature.
bool LooksLikeZip(const std::string& bytes) {
    return bytes.size() >= 4 && (Bytes(bytes).U32(0) == kLocalHeader || Bytes(bytes).U32(0) == kDirectoryEnd);
}

// Entries come in the directory's order, and names that occur twice are both kept. On a failure,
// entries still holds those read before the bad one.
std::string ReadZip(const std::string& archive, std::vector<ZipEntry>& entries) {
    entries.clear();
    const Bytes zip(archive);
    // The directory's end record, within the last 64 kB and its comment.
    std::size_t end = std::string::npos;
    // Goes backwards from the last place where the record's 22 bytes fit. For 100 bytes at starts
    // at 79 and the first place tried is 78; below 22 bytes the loop does not run.
    for (std::size_t at = archive.size() < 22 ? 0 : archive.size() - 22 + 1; at-- > 0;) {
        if (zip.U32(at) == kDirectoryEnd) {
            end = at;
            break;
        }
        if (archive.size() - at > 22 + 0xFFFF) break;
    }
    if (archive.size() < 22 || end == std::string::npos) return "it is not a zip archive";
    const std::uint32_t count = zip.U16(end + 10);
    const std::uint32_t directory_size = zip.U32(end + 12);
    std::size_t at = zip.U32(end + 16);
    // In the zip format these highest values say that the real ones stand in a Zip64 record.
    if (count == 0xFFFF || at == 0xFFFFFFFF) return "zip archives of that size are not read here";
    if (!zip.Inside(at, directory_size)) return "the zip archive is cut short";
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!zip.Inside(at, 46) || zip.U32(at) != kDirectoryEntry) return "the zip archive's directory is damaged";
        const std::uint32_t flags = zip.U16(at + 8);
        const std::uint32_t method = zip.U16(at + 10);
        // Checksum and sizes come from the directory, as a local header may hold zeros for them
        // when the archive was written as a stream.
        const std::uint32_t crc = zip.U32(at + 16);
        const std::uint32_t packed_size = zip.U32(at + 20);
        const std::uint32_t size = zip.U32(at + 24);
        const std::uint32_t name_size = zip.U16(at + 28);
        const std::uint32_t extra_size = zip.U16(at + 30);
        const std::uint32_t comment_size = zip.U16(at + 32);
        const std::size_t local = zip.U32(at + 42);
        if (!zip.Inside(at + 46, name_size)) return "the zip archive's directory is damaged";
        ZipEntry entry;
        entry.name = zip.Text(at + 46, name_size);
        at += 46 + name_size + extra_size + comment_size;
        if (flags & 1) return "the zip entry " + entry.name + " is encrypted";
        if (!zip.Inside(local, 30) || zip.U32(local) != kLocalHeader)
            return "the zip entry " + entry.name + " is damaged";
        // The local header has its own name and extra lengths, and its extra field may differ in
        // size from the directory's.
        const std::size_t start = local + 30 + zip.U16(local + 26) + zip.U16(local + 28);
        if (!zip.Inside(start, packed_size)) return "the zip entry " + entry.name + " is cut short";
        // Tested before unpacking, so that a false size cannot ask for more than 16 MB.
        if (size > kLargestEntry) return "the zip entry " + entry.name + " is too large for a course file";
        const std::string packed = zip.Text(start, packed_size);
        // Method 0 is stored as is, 8 is deflate.
        if (method == 0) {
            entry.bytes = packed;
        } else if (method != 8) {
            return "the zip entry " + entry.name + " is packed in a way not read here (method " +
                   std::to_string(method) + ")";
        } else if (!InflateRaw(packed, size, entry.bytes)) {
            return "the zip entry " + entry.name + " is damaged";
        }
        // Holds for both methods: the bytes must match the directory in length and checksum before
        // the entry is kept.
        if (entry.bytes.size() != size ||
            Crc32(reinterpret_cast<const std::uint8_t*>(entry.bytes.data()), entry.bytes.size()) != crc)
            return "the zip entry " + entry.name + " is damaged";
        entries.push_back(std::move(entry));
    }
    return "";
}

}  // namespace coursetool
