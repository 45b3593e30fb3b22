#pragma once
// The optional key=value file "client.ini" in the working directory: the values the original fixed in
// its build (codec tables and offset, packed-table byte order, language, window mode). '#' starts a
// comment line; unknown keys are kept and ignored.
#include <map>
#include <string>

namespace platform::settings {

// Reads "client.ini" (or the given file) once; a missing file leaves every default in force.
void Load(const std::string& path = "client.ini");
// Parses the text of a settings file (also used by Load and by tests).
void LoadFromText(const std::string& text);
void Clear();

// The value of a key, or the fallback when the key is absent.
std::string Get(const std::string& key, const std::string& fallback);
long long   GetInt(const std::string& key, long long fallback);   // fallback also for a non-number
void Set(const std::string& key, const std::string& value);       // for tests and tools

}  // namespace platform::settings
