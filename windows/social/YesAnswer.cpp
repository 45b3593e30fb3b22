/*
 * Compares the whole text, not its beginning, so "yes" or a "y" followed by a space is no yes.
 */
#include "windows/social/YesAnswer.h"

#include <cstring>
#include <string>

#include "platform/CodePage.h"

bool IsYesAnswer(const char* text) {
    if (!text) return false;
    if (std::strcmp(text, "y") == 0 || std::strcmp(text, "Y") == 0) return true;
    std::string jamo;
    if (!platform::codepage::FromUtf8("ㅛ", platform::codepage::GameCodePage(), jamo)) return false;
    return !jamo.empty() && jamo == text;
}
