/*
 * Writes each file's header, name and data to the archive while collecting a matching directory
 * record in a second string. That directory follows the last file, then an end record that tells
 * readers where it starts. File contents and the archive are held in memory throughout.
 */
#include "zip_folder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

namespace elvane::tools {

namespace fs = std::filesystem;

namespace {

uint32_t crc32(const std::string& bytes)
{
    // The table is built once, on the first call, and holds the effect of eight bitwise steps for
    // each byte value, so the loop below advances a whole byte at a time. Empty input gives 0, as
    // the initial and final inversions cancel.
    static const auto table = [] {
        std::array<uint32_t, 256> entries {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// ZIP numbers are little-endian whatever the host: 0x0800 is written as 00 08.
void put16(std::string& out, uint16_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void put32(std::string& out, uint32_t value)
{
    put16(out, uint16_t(value & 0xFFFF));
    put16(out, uint16_t(value >> 16));
}

constexpr uint16_t kVersion = 20;
constexpr uint16_t kUtf8Names = 0x0800;
// The year counts from 1980 above bit 9, the month starts at bit 5 and the day at bit 0, giving
// 33. Month and day count from 1, so a plain zero would not be a valid date.
constexpr uint16_t kDate1980 = (0 << 9) | (1 << 5) | 1; // 1980-01-01

// The fields a local header and a central directory record share, from "version needed"
// to the extra field's length: stored, undated, without extra fields.
void putEntryFields(std::string& out, uint32_t crc, uint32_t size, uint16_t nameSize)
{
    put16(out, kVersion);
    put16(out, kUtf8Names);
    put16(out, 0); // stored
    put16(out, 0);
    put16(out, kDate1980);
    put32(out, crc);
    // Compressed and uncompressed size, equal because the data is stored.
    put32(out, size);
    put32(out, size);
    put16(out, nameSize);
    put16(out, 0);
}

} // namespace

std::string zipFolder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());

    std::string archive;
    std::string directory;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string data = read.str();
        // The generic form uses forward slashes on every platform, as ZIP requires.
        const std::string name = fs::relative(file, folder).generic_string();
        const uint32_t crc = crc32(data);
        // Taken before the local header is appended, since the directory record must point at that
        // header's first byte.
        const uint32_t offset = uint32_t(archive.size());

        put32(archive, 0x04034b50);
        putEntryFields(archive, crc, uint32_t(data.size()), uint16_t(name.size()));
        archive += name;
        archive += data;

        put32(directory, 0x02014b50);
        put16(directory, kVersion); // made by
        putEntryFields(directory, crc, uint32_t(data.size()), uint16_t(name.size()));
        put16(directory, 0); // comment
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const uint32_t directoryOffset = uint32_t(archive.size());
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    // Entries on this disk, then in total: the same for a single-part archive. An empty folder
    // yields just this 22-byte end record.
    put16(archive, uint16_t(files.size()));
    put16(archive, uint16_t(files.size()));
    put32(archive, uint32_t(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace elvane::tools
