#include "windows/social/ForbiddenWords.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/CodePage.h"

namespace {

constexpr std::string_view kSeparators{"\t _-.:^", 7};
constexpr size_t kMaxListLine = 127;      // the list's lines, words and replacements fit 128 bytes
constexpr size_t kMaxStripped = 32767;
// A list whose replacements build a word again out of their neighbours must still end.
constexpr int kMaxReplacementsPerWord = 4096;

struct CurseLine {
    std::string_view word, replacement;
};

// Each usable line of the list in order; fn answers false to stop. Lines too long for the list's
// format, lines without a word and lines whose replacement holds their own word (the search would
// never end) are skipped.
template <class Fn>
void ForEachLine(const char* list, Fn fn) {
    if (!list) return;
    const char* p = list;
    while (*p) {
        if (*p == '\n') {
            ++p;
            continue;
        }
        const char* end = p + std::strcspn(p, "\n");
        std::string_view line(p, size_t(end - p));
        p = end;
        if (line.size() > kMaxListLine) continue;
        size_t at = line.find_first_not_of('\t');
        if (at == std::string_view::npos) continue;
        size_t wordEnd = line.find('\t', at);
        if (wordEnd == std::string_view::npos) wordEnd = line.size();
        CurseLine c;
        c.word = line.substr(at, wordEnd - at);
        size_t rep = line.find_first_not_of('\t', wordEnd);
        if (rep != std::string_view::npos) {
            size_t repEnd = line.find('\t', rep);
            if (repEnd == std::string_view::npos) repEnd = line.size();
            c.replacement = line.substr(rep, repEnd - rep);
        }
        if (c.word.empty() || c.replacement.find(c.word) != std::string_view::npos) continue;
        if (!fn(c)) return;
    }
}

// The text without separators. A separator byte that is the second byte of a double-byte
// character of the game's code page belongs to that character and stays.
std::string Strip(const char* text) {
    const platform::codepage::CodePage cp = platform::codepage::GameCodePage();
    std::string out;
    size_t length = strlen(text);
    size_t k = 0;
    while (k < length) {
        size_t n = platform::codepage::CharLength(text + k, length - k, cp);
        if (n == 1 && kSeparators.find(text[k]) != std::string_view::npos) {
            ++k;
            continue;
        }
        if (out.size() + n > kMaxStripped) break;
        out.append(text + k, n);
        k += n;
    }
    return out;
}

// A text with the starts of its characters marked, so that a word is never found in the middle of
// a double-byte character.
class MarkedText {
public:
    explicit MarkedText(std::string s) : text(std::move(s)) { Mark(); }
    void Mark() {
        const platform::codepage::CodePage cp = platform::codepage::GameCodePage();
        starts.assign(text.size(), 0);
        for (size_t k = 0; k < text.size();) {
            starts[k] = 1;
            k += platform::codepage::CharLength(text.data() + k, text.size() - k, cp);
        }
    }
    size_t Find(std::string_view word) const {
        const char first = word[0];
        size_t at = 0;
        while (at + word.size() <= text.size()) {
            const void* hit = std::memchr(text.data() + at, first, text.size() - word.size() + 1 - at);
            if (!hit) return std::string::npos;
            at = size_t(static_cast<const char*>(hit) - text.data());
            if (starts[at] && std::memcmp(text.data() + at, word.data(), word.size()) == 0) return at;
            ++at;
        }
        return std::string::npos;
    }

    std::string text;
    std::vector<uint8_t> starts;
};

}  // namespace

int ContainsForbiddenWord(const char* list, const char* text) {
    if (!text) return 0;
    MarkedText stripped(Strip(text));
    if (stripped.text.empty()) return 0;
    int found = 0;
    ForEachLine(list, [&](const CurseLine& c) {
        if (stripped.Find(c.word) != std::string::npos) found = 1;
        return found == 0;
    });
    return found;
}

char* FilterForbiddenWords(const char* list, char* text, size_t size) {
    if (!text) return nullptr;
    if (size == 0 || size > kMaxStripped) return text;
    MarkedText work(Strip(text));
    if (work.text.empty()) return text;
    // One walk of the list both finds and replaces; a text where nothing is found stays as it was.
    bool found = false, emptied = false;
    ForEachLine(list, [&](const CurseLine& c) {
        for (int round = 0; round < kMaxReplacementsPerWord; ++round) {
            size_t at = work.Find(c.word);
            if (at == std::string::npos) break;
            found = true;
            if (c.replacement.empty()) {
                emptied = true;
                return false;
            }
            const size_t kept = work.text.size() - c.word.size();
            if (kept + c.replacement.size() <= size - 1) work.text.replace(at, c.word.size(), c.replacement);
            else work.text.erase(at, c.word.size());
            work.Mark();
        }
        return true;
    });
    if (!found) return text;
    if (emptied) {
        text[0] = '\0';
        return text;
    }
    size_t n = platform::codepage::WholeCharPrefix(work.text.data(), work.text.size(), size - 1,
                                                   platform::codepage::GameCodePage());
    std::memcpy(text, work.text.data(), n);
    text[n] = '\0';
    return text;
}

int ContainsForbiddenWord(const char* text) { return ContainsForbiddenWord(TableMgr.GetCurseList(), text); }

char* FilterForbiddenWords(char* text, size_t size) {
    return FilterForbiddenWords(TableMgr.GetCurseList(), text, size);
}
