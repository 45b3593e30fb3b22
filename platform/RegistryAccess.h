#pragma once
// Single values under the per-user store for the few settings kept on the machine: the last
// character played and the sound volume.
#include <cstdint>

#include "platform/Registry.h"

// The two keys the client keeps: the last character played, and the settings the launcher
// creates (the volume is written only where that key already exists).
constexpr const char* kPlayerDataKey = "SOFTWARE\\QELSTAR\\Orven\\PlayerData";
constexpr const char* kConfigKey = "SOFTWARE\\QELSTAR\\Config";

constexpr uint32_t REG_SZ = platform::registry::kTypeSz;
constexpr uint32_t REG_BINARY = platform::registry::kTypeBinary;
constexpr uint32_t REG_DWORD = platform::registry::kTypeDword;

namespace platform::registryaccess {

// 1 when read: *size receives the stored size. 0 when the key or value is missing or larger than
// the buffer; the buffer is then untouched. The stored type is accepted whatever it is.
int RegReadUserValue(const char* subkey, const char* valueName, uint32_t type, void* buffer, uint32_t* size);
// 1 when written; the key is created when it is missing.
int RegWriteUserValue(const char* subkey, const char* valueName, uint32_t type, const void* data, uint32_t size);

}  // namespace platform::registryaccess
