// Property-list blocks from outside: a block that deserialises serialises back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mpeg/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertySnapshot snapshot;
    int32_t used = PropertyListDeserialize(&snapshot, data, size);
    if (used < 0) return 0;
    if (size_t(used) > size) __builtin_trap();
    std::vector<uint8_t> again(PropertyListSerializedSize(snapshot));
    if (PropertyListSerialize(snapshot, again.data()) != again.size()) __builtin_trap();
    // Entry types other than string and integer carry no value, so the block comes back unchanged.
    if (again.size() != size_t(used) || std::memcmp(again.data(), data, again.size()) != 0) __builtin_trap();
    return 0;
}
