/*
 * Lets several writers add to one bitmap in turn: opening decodes what the folder already holds,
 * the caller paints on the returned canvas, and saving writes the whole picture again.
 */
#include "tools/sampledata/SampleSheetFile.h"

#include <algorithm>
#include <vector>

#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"

SampleCanvas OpenSampleSheet(const std::string& gameDir, const std::string& gamePath, int width, int height) {
    std::vector<uint8_t> bytes;
    // The root is shared state, so the caller's is put back right after the read, whether it
    // succeeded or not.
    const std::string previous = platform::files::Root();
    platform::files::SetRoot(gameDir);
    const bool read = platform::files::ReadWholeFile(gamePath, bytes);
    platform::files::SetRoot(previous);
    auto old = read ? platform::imagefile::DecodeBmp(bytes) : std::nullopt;
    if (!old) return SampleCanvas(width, height);
    // An old 100 x 50 picture asked for at 80 x 60 becomes 100 x 60, so nothing painted before is
    // cut off.
    SampleCanvas sheet(std::max(width, old->width), std::max(height, old->height));
    for (int y = 0; y < old->height; ++y)
        for (int x = 0; x < old->width; ++x) sheet.Put(x, y, old->argb[size_t(y) * size_t(old->width) + size_t(x)] & 0xFFFFFF);
    return sheet;
}

bool SaveSampleSheet(const std::string& gameDir, const std::string& gamePath, const SampleCanvas& sheet) {
    // A word cut by its piece fails the writer, so a sample folder never shows one.
    return sheet.WordsFit(gamePath) &&
           WriteGameFile(gameDir, gamePath, WriteBmp24(sheet.Width(), sheet.Height(), sheet.Pixels()));
}
