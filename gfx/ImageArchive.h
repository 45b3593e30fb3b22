#pragma once
// Parsers of the two archive formats built of image blocks. Every count, offset and block size is
// checked against the file; a file that fails any check is refused whole.
//
// .tex: u16 block count B, u16 unread, u16 texture count T, 6 unread bytes, B type bytes (1: a colour
// block whose alpha block follows), B u32 block offsets from the start of the file.
// .bit: u16 count N, 6 unread bytes, N u32 block offsets.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/Image16.h"

struct TexImage {
    std::unique_ptr<Image16> image;   // null when the archive has fewer textures than it announces
    bool argb4444 = false;            // from a colour block and its alpha block
};

// T entries: texture n from the n-th plain block or type-1 pair; pixels converted for textures
// (formatSelect 1) or 2D surfaces (0). A type-1 block in the last place or an alpha block whose
// size differs from its colour block refuses the file.
std::optional<std::vector<TexImage>> ParseTexArchive(std::span<const uint8_t> file, uint8_t formatSelect);

// The mip-mapped kind: every four blocks are the levels of one texture, largest first; a level larger
// than half of the one before (at least 1) refuses the file. At most T textures.
using MipLevels = std::array<std::unique_ptr<Image16>, 4>;
std::optional<std::vector<MipLevels>> ParseMipTexArchive(std::span<const uint8_t> file, uint8_t formatSelect);

// The N entries of an icon bank.
std::optional<std::vector<Image16>> ParseImageArchive(std::span<const uint8_t> file, uint8_t formatSelect);

// Reads an icon bank file (a missing file is reported by the whole-file reader); *count gets N.
// Null when the file is missing or refused.
std::unique_ptr<std::vector<Image16>> LoadImageArchive(const char* path, uint16_t* count, uint8_t formatSelect);
