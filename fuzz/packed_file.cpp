// The packed-table reader over arbitrary file bytes, with the default bit order of the sample data.
#include <cstddef>
#include <cstdint>

#include "data/CPackedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPackedFile reader(CPackedFile::DefaultBitOrder());
    auto table = reader.Unpack({data, size});
    if (table && size < 9) __builtin_trap();   // nothing comes of a file without its header
    return 0;
}
