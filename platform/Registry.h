#pragma once
// The per-user settings store that stands for HKEY_CURRENT_USER: one file under $XDG_CONFIG_HOME
// (or ~/.config), "orven/registry", holding keys by subkey path and typed values by name. Key paths
// and value names compare without regard to ASCII case. Every change is written atomically.
#include <cstdint>
#include <string>

namespace platform::registry {

enum Type : uint32_t { kTypeNone = 0, kTypeSz = 1, kTypeBinary = 3, kTypeDword = 4 };
enum class Status { kOk, kNoKey, kNoValue, kMoreData, kFailed };

bool   KeyExists(const std::string& subkey);
// Copies at most *size bytes into buffer; *size receives the stored size and *type the stored
// type. kMoreData (buffer untouched) when the value is larger than *size.
Status Query(const std::string& subkey, const std::string& name, uint32_t* type, void* buffer,
             uint32_t* size);
// Creates the key when it is missing and stores the value.
Status Set(const std::string& subkey, const std::string& name, uint32_t type, const void* data,
           uint32_t size);

// Whether the text is a well-formed store file (for the fuzz target).
bool IsWellFormedStore(const std::string& text);

void SetFilePath(const std::string& path);   // tests; empty restores the default place
std::string FilePath();

}  // namespace platform::registry
