// The forbidden-word filter on any list and any line: the input up to its first NUL is the list,
// the byte after it picks the code page and the buffer size, the rest is the line. The filtered
// line stays within its buffer.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/CodePage.h"
#include "windows/social/ForbiddenWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t listLength = strnlen(bytes, size);
    if (listLength + 2 > size) return 0;
    const std::string list(bytes, listLength);
    const uint8_t control = data[listLength + 1];
    platform::codepage::SetGameCodePage(control & 1 ? platform::codepage::kGbk : platform::codepage::kCp949);
    const std::string line(bytes + listLength + 2, size - listLength - 2);
    // The caller's buffer of the size it passes, allocated exactly so that a step past it is seen.
    const size_t capacity = std::max<size_t>(line.size() + 1, size_t(control >> 1));
    auto text = std::make_unique<char[]>(capacity);
    std::memcpy(text.get(), line.data(), line.size());
    text[line.size()] = '\0';
    ContainsForbiddenWord(list.c_str(), text.get());
    FilterForbiddenWords(list.c_str(), text.get(), capacity);
    if (strnlen(text.get(), capacity) >= capacity) __builtin_trap();
    return 0;
}
