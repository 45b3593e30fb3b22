#include "tools/sampledata/SampleIcons.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One character of UTF-8 at `at`: its length in bytes.
size_t CharLength(const std::string& s, size_t at) {
    const uint8_t lead = uint8_t(s[at]);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The words broken into lines no wider than `width` in the face: at spaces, and inside a word that is
// wider alone.
std::vector<std::string> Wrapped(const std::string& words, int width, int face) {
    std::vector<std::string> lines;
    std::string line;
    auto put = [&](const std::string& piece, bool spaced) {
        const std::string joined = line.empty() ? piece : line + (spaced ? " " : "") + piece;
        if (line.empty() || SampleCanvas::TextWidth(joined, face) <= width) line = joined;
        else lines.push_back(line), line = piece;
    };
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (SampleCanvas::TextWidth(word, face) <= width) {
            put(word, true);
            continue;
        }
        // A word wider than a line goes on lines of its own, as few as hold it, its characters shared
        // evenly among them ("검법/비급", not "검법비/급").
        std::vector<std::string> chars;
        for (size_t i = 0; i < word.size(); i += CharLength(word, i)) chars.push_back(word.substr(i, CharLength(word, i)));
        for (size_t count = 2; count <= chars.size(); ++count) {
            const size_t per = (chars.size() + count - 1) / count;
            std::vector<std::string> pieces;
            for (size_t c = 0; c < chars.size(); c += per) {
                std::string piece;
                for (size_t k = c; k < std::min(chars.size(), c + per); ++k) piece += chars[k];
                pieces.push_back(piece);
            }
            const bool fits = std::all_of(pieces.begin(), pieces.end(),
                                          [&](const std::string& p) { return SampleCanvas::TextWidth(p, face) <= width; });
            if (!fits && per > 1) continue;
            if (!line.empty()) lines.push_back(line);
            lines.insert(lines.end(), pieces.begin(), pieces.end() - 1);
            line = pieces.back();
            break;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A name as an icon shows it: its lines and their face.
struct IconWords {
    std::vector<std::string> lines;
    int face = 12;
};

// The client's face in its usual size, else in the smallest size that still reads (smaller sizes of
// it blur the Hangul); a line takes the face's height.
constexpr int kIconFaces[] = {12, 10};

std::optional<IconWords> Laid(const std::string& name, int width, int height) {
    for (int face : kIconFaces) {
        std::vector<std::string> lines = Wrapped(name, width, face);
        const bool fits = std::all_of(lines.begin(), lines.end(),
                                      [&](const std::string& l) { return SampleCanvas::TextWidth(l, face) <= width; });
        if (fits && int(lines.size()) * face <= height) return IconWords{std::move(lines), face};
    }
    return std::nullopt;
}

// Any name the tables give, fitted to the icon's box: in the largest face whose lines fit, wrapped
// at spaces and else between characters. A name too long even so loses its leading words while more
// than one is left (the last word names the thing; a grade number stays with the word before it),
// then its last characters.
IconWords FitName(const std::string& name, int width, int height) {
    std::string shown = name;
    for (;;) {
        if (std::optional<IconWords> laid = Laid(shown, width, height)) return *laid;
        const size_t space = shown.find(' ');
        const std::string rest = space == std::string::npos ? std::string() : shown.substr(space + 1);
        if (rest.find_first_not_of("0123456789 ") != std::string::npos) {
            shown = rest;
            continue;
        }
        size_t last = 0;
        for (size_t i = 0; i < shown.size(); i += CharLength(shown, i)) last = i;
        if (last == 0) return {{shown}, kIconFaces[std::size(kIconFaces) - 1]};
        shown.erase(last);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    }
}

}  // namespace

SampleCanvas SampleIcon(int size, const std::string& name, uint32_t hue) {
    SampleCanvas c(size, size);
    const bool small = size < kSampleFullIconSize;
    const int ring = small ? 1 : 0;
    c.Fill(ring, ring, size - ring, size - ring, hue);
    // The words' box: two pixels in, and above the counts' rows on a small icon.
    const int left = 2, top = 2, right = size - 2, bottom = small ? kSampleIconCountRow : size - 2;
    const IconWords words = FitName(name, right - left, bottom - top);
    const int n = int(words.lines.size()), first = top + (bottom - top - n * words.face) / 2;
    for (int i = 0; i < n; ++i)
        c.Text(left, first + i * words.face, right, first + (i + 1) * words.face, words.lines[size_t(i)], 0xFFFFFF,
               SampleAlign::kCentre, words.face);
    return c;
}
