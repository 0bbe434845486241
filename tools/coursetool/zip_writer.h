// A zip archive of files stored as they are (no compression), each with its CRC-32, as every zip
// reader takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "course_files.h"
#include "file_output.h"

namespace coursetool {

// The whole archive: the files in order, at its top (their names hold no folder), then their directory. Every entry
// carries the same fixed date, so the same files give the same archive.
tutor::course_files::Bytes StoredZip(const std::vector<NamedFile>& entries);

// The CRC-32 of zip (and PNG): polynomial 0xEDB88320, reflected, starting from and ending with all
// bits flipped.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size);

}  // namespace coursetool
