/*
 * Builds the archive in memory in one pass over the entries. Each file's header, name and bytes go
 * straight to the output, while its directory entry gathers in a second buffer, appended after the
 * last file and closed by the end record. Both take the shared fields from one function, so the
 * two accounts of a file agree.
 */
#include "zip_writer.h"

#include <array>

namespace coursetool {
namespace {

namespace cf = tutor::course_files;

// Word32 puts the lowest byte first, so this signature stands in the archive as 50 4B 03 04.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint16_t kVersion = 10;  // 1.0: stored entries need nothing newer
constexpr std::uint16_t kStored = 0;    // compression method
constexpr std::uint16_t kDosTime = 0;   // 00:00:00
// Years since 1980 from bit 9 up, month in bits 5 to 8, day below: 0, 1 and 1 give 32 + 1 = 33.
constexpr std::uint16_t kDosDate = 33;  // 1980-01-01, the first day a zip date can hold

void Word16(cf::Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Word32(cf::Bytes& out, std::uint32_t value) {
    Word16(out, value & 0xFFFF);
    Word16(out, value >> 16);
}

// What the local header and the directory entry both say of a file, from the version needed on.
void Description(cf::Bytes& out, const NamedFile& entry, std::uint32_t crc) {
    const auto size = static_cast<std::uint32_t>(entry.bytes->size());
    for (std::uint32_t word :
         {std::uint32_t{kVersion}, 0u, std::uint32_t{kStored}, std::uint32_t{kDosTime}, std::uint32_t{kDosDate}})
        Word16(out, word);
    Word32(out, crc);
    Word32(out, size);  // packed
    Word32(out, size);  // unpacked
    // Only the length: a directory entry has more fields before the name, so StoredZip appends the
    // name itself.
    Word16(out, static_cast<std::uint32_t>(entry.name.size()));
    Word16(out, 0);  // no extra field
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    // Built on the first call and kept: t[n] is the effect of shifting the byte n out through
    // eight steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // With no bytes the two flips cancel, so an empty file has CRC 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

cf::Bytes StoredZip(const std::vector<NamedFile>& entries) {
    cf::Bytes out, directory;
    for (const NamedFile& entry : entries) {
        const std::uint32_t crc = Crc32(entry.bytes->data(), entry.bytes->size());
        // Taken before the header is written: the first file gets 0, and after a 3-letter name
        // with 10 bytes the next gets 30 + 3 + 10 = 43.
        const auto local = static_cast<std::uint32_t>(out.size());
        Word32(out, kLocalHeader);
        Description(out, entry, crc);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.bytes->begin(), entry.bytes->end());

        Word32(directory, kDirectoryEntry);
        Word16(directory, kVersion);  // made by: MS-DOS, version 1.0
        Description(directory, entry, crc);
        Word16(directory, 0);  // no comment
        Word16(directory, 0);  // disk 0
        Word16(directory, 0);  // internal attributes
        Word32(directory, 0);  // external attributes
        Word32(directory, local);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    const auto directory_at = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    Word32(out, kEndOfDirectory);
    Word16(out, 0);  // this disk
    Word16(out, 0);  // the directory's disk
    // The count goes in twice: entries on this disk, then in all.
    Word16(out, static_cast<std::uint32_t>(entries.size()));
    Word16(out, static_cast<std::uint32_t>(entries.size()));
    Word32(out, static_cast<std::uint32_t>(directory.size()));
    Word32(out, directory_at);
    Word16(out, 0);  // no comment
    return out;
}

}  // namespace coursetool
