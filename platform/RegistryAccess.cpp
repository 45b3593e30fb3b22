/*
 * Reduces the store's Status to 1 or 0 for callers with C strings, refusing null pointers first
 * because a std::string cannot be built from null.
 */
#include "platform/RegistryAccess.h"

namespace platform::registryaccess {

int RegReadUserValue(const char* subkey, const char* valueName, uint32_t, void* buffer, uint32_t* size) {
    if (!subkey || !valueName || !size) return 0;
    uint32_t storedType = 0;
    // A value too large also gives 0, but *size then holds the size needed.
    return platform::registry::Query(subkey, valueName, &storedType, buffer, size) == platform::registry::Status::kOk ? 1 : 0;
}

int RegWriteUserValue(const char* subkey, const char* valueName, uint32_t type, const void* data, uint32_t size) {
    if (!subkey || !valueName || (size && !data)) return 0;
    return platform::registry::Set(subkey, valueName, type, data, size) == platform::registry::Status::kOk ? 1 : 0;
}

}  // namespace platform::registryaccess
