#pragma once
// The sample world's words and names are written in UTF-8 in the source; its tables, its account
// file and its server's answers hold them in the sample's code page, CP949, as the Korean client
// reads them.
#include <string>

#include "platform/CodePage.h"

inline std::string InSampleCodePage(const std::string& utf8) {
    return platform::codepage::FromUtf8(utf8, platform::codepage::kCp949);
}
