#pragma once
// Conversion between UTF-8 (the platform's side) and the game's code pages: CP949 for Korean, GBK
// for Chinese. Game text is bytes in the code page everywhere else.
#include <string>

namespace codepage {

enum CodePage { kCp949 = 949, kGbk = 936 };

// False when the text holds a character the target cannot hold (or bad input); out then holds the
// convertible part, with '?' in place of each character that failed.
bool FromUtf8(const std::string& utf8, CodePage cp, std::string& out);
bool ToUtf8(const std::string& bytes, CodePage cp, std::string& out);

// Shorthands that give the converted text, '?' for what could not be converted.
std::string FromUtf8(const std::string& utf8, CodePage cp);
std::string ToUtf8(const std::string& bytes, CodePage cp);

}  // namespace codepage
