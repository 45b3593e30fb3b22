#pragma once
// Conversion between UTF-8 (the platform's side) and the game's code pages: CP949 for Korean, GBK
// for Chinese. Game text is bytes in the code page everywhere else.
#include <cstddef>
#include <string>

namespace platform::codepage {

enum CodePage { kCp949 = 949, kGbk = 936 };

// False when the text holds a character the target cannot hold (or bad input); out then holds the
// convertible part, with '?' in place of each character that failed.
bool FromUtf8(const std::string& utf8, CodePage cp, std::string& out);
bool ToUtf8(const std::string& bytes, CodePage cp, std::string& out);

// Shorthands that give the converted text, '?' for what could not be converted.
std::string FromUtf8(const std::string& utf8, CodePage cp);
std::string ToUtf8(const std::string& bytes, CodePage cp);

// The code page of the game's text, chosen once at start-up from the language; CP949 until set.
void SetGameCodePage(CodePage cp);
CodePage GameCodePage();

// Bytes of the character that starts at text[0] (1 or 2; 0 for no text). A lead byte without a valid
// trail byte counts as one byte, so every split at a returned length lies on a character boundary.
size_t CharLength(const char* text, size_t length, CodePage cp);
// The longest start of the text, at most max bytes, that ends on a character boundary.
size_t WholeCharPrefix(const char* text, size_t length, size_t max, CodePage cp);

}  // namespace platform::codepage
