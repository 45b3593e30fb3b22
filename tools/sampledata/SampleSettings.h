#pragma once
// client.ini of a sample game folder, shared by the sample writers: each sets its own keys.
#include <string>

// Sets key = value in gameDir/client.ini, replacing the key's line or appending one.
bool SetSampleSetting(const std::string& gameDir, const std::string& key, const std::string& value);
