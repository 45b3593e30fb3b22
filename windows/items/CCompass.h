#pragma once
// The compass dial turned by the camera's yaw. A stand-in until the HUD windows are built: it loads
// nothing, records its calls and draws nothing.
#include <string>
#include <vector>

class CCompass {
public:
    bool Load() { calls.push_back("load"); return true; }
    void Update() {}
    void Draw() { calls.push_back("draw"); }

    std::vector<std::string> calls;
};
