#pragma once
// The scripted effect front end of the game scene. A stand-in until the effect engine is built: no
// engine, so nothing starts; every call is recorded.
#include <cstdint>
#include <string>
#include <vector>

class CHSEffectInstance;

class HSEffectMgr {
public:
    int Init() { calls.push_back("init"); return 1; }
    void Update() {}
    void Draw() {}
    void Release() {}
    // Without an engine nothing starts: null.
    CHSEffectInstance* StartEffect(uint8_t number, uint16_t owner, int reserved, int32_t tileX, int32_t tileZ) {
        (void)reserved;
        calls.push_back("start " + std::to_string(number) + " " + std::to_string(owner) + " " + std::to_string(tileX) +
                        " " + std::to_string(tileZ));
        return nullptr;
    }
    void StopEffect(uint16_t owner) { calls.push_back("stop " + std::to_string(owner)); }
    void StopOwnerEffects(uint16_t owner) { calls.push_back("stop all " + std::to_string(owner)); }
    void OnOwnerUpdate(uint16_t) {}   // an empty hook, as the engine has it
    CHSEffectInstance* SetEffectTarget(uint16_t owner, int32_t tileX, int32_t tileZ) {
        calls.push_back("target " + std::to_string(owner) + " " + std::to_string(tileX) + " " + std::to_string(tileZ));
        return nullptr;
    }
    CHSEffectInstance* SetEffectTargetId(uint16_t owner, uint16_t target, uint8_t kind) {
        calls.push_back("target id " + std::to_string(owner) + " " + std::to_string(target) + " " + std::to_string(kind));
        return nullptr;
    }

    std::vector<std::string> calls;
};
