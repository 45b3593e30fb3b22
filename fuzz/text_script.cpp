// The text script's line splitting over arbitrary file text, then every line and a formatter.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "data/CTextScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTextScript script;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    script.AddLines(text);
    size_t total = 0;
    for (uint32_t i = 0; i < script.LineCount(); ++i) total += std::strlen(script.GetLine(int(i))) + 1;
    if (total > size + 1 || script.GetLine(int(script.LineCount()))) __builtin_trap();
    script.LoadForLanguageId(0x0412);
    char out[32];
    script.FormatGuildRankAppointed(out, sizeof out, text.substr(0, 14), text.substr(size / 2));
    return 0;
}
