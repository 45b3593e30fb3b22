/*
 * Converts whole strings between encodings through iconv, and measures characters in code-page
 * bytes without it. The four conversion functions all end in Convert, which opens and closes its
 * own descriptor, so no state passes between calls. None of them reads the stored game code page;
 * the caller passes the page it means.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace platform::codepage {
namespace {

CodePage g_gameCodePage = kCp949;

const char* IconvName(CodePage cp) { return cp == kCp949 ? "CP949" : "GBK"; }

bool Convert(const char* from, const char* to, const std::string& in, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = true;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, size_t(dst - buf));
        if (r != size_t(-1)) continue;
        // A full buffer is no error: iconv has moved src and srcLeft past what it converted, so
        // the next turn resumes there with buf empty.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: mark the character and step over one byte of it (iconv may already
        // have taken the whole input while reporting the error).
        ok = false;
        out += '?';
        if (srcLeft == 0) break;
        ++src;
        --srcLeft;
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // Without input, iconv writes out whatever it still holds back.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, size_t(dst - buf));
    iconv_close(cd);
    return ok;
}

}  // namespace

bool FromUtf8(const std::string& utf8, CodePage cp, std::string& out) { return Convert("UTF-8", IconvName(cp), utf8, out); }
bool ToUtf8(const std::string& bytes, CodePage cp, std::string& out) { return Convert(IconvName(cp), "UTF-8", bytes, out); }

std::string FromUtf8(const std::string& utf8, CodePage cp) {
    std::string out;
    FromUtf8(utf8, cp, out);
    return out;
}

std::string ToUtf8(const std::string& bytes, CodePage cp) {
    std::string out;
    ToUtf8(bytes, cp, out);
    return out;
}

void SetGameCodePage(CodePage cp) { g_gameCodePage = cp; }
CodePage GameCodePage() { return g_gameCodePage; }

size_t CharLength(const char* text, size_t length, CodePage cp) {
    if (length == 0) return 0;
    uint8_t lead = uint8_t(text[0]);
    if (lead < 0x81 || lead == 0xFF || length < 2) return 1;
    uint8_t trail = uint8_t(text[1]);
    // B0 5B is one character under GBK but two single bytes under CP949, whose trail bytes leave
    // out 5B to 60 and 7B to 80.
    bool valid = cp == kCp949 ? ((trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) ||
                                 (trail >= 0x81 && trail <= 0xFE))
                              : (trail >= 0x40 && trail <= 0xFE && trail != 0x7F);
    return valid ? 2 : 1;
}

// Walks from the start, since a byte alone does not tell whether it leads or trails. B0 A1 B0 A1
// with a max of 3 gives 2.
size_t WholeCharPrefix(const char* text, size_t length, size_t max, CodePage cp) {
    size_t k = 0;
    while (k < length) {
        size_t n = CharLength(text + k, length - k, cp);
        if (k + n > max) break;
        k += n;
    }
    return k;
}

}  // namespace platform::codepage
