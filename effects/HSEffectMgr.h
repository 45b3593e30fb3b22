#pragma once
// The scripted effect front end of the game scene: effects started, aimed and stopped by number
// and owner id, the game camera handed to the effect camera, flying effects homing on their
// targets, and the hit report of the local player's flying effects.
#include <cstdint>
#include <memory>

class CEffectWorld;
class CHSEffectEngine;
class CHSEffectInstance;

// Effect numbers 1..37: number N plays script N - 1.
using HSEffectNumber = int;
// The target of a flying effect: 2 a monster, 3 a character; any other value is none.
enum HSEffectTargetKind : uint8_t { kTargetMonster = 2, kTargetCharacter = 3 };

class HSEffectMgr {
public:
    static constexpr int kEffectCount = 37;
    static constexpr HSEffectNumber kItemGlow = 34;
    static constexpr HSEffectNumber kFirstPotionAura = 35;   // life, mp, st
    static constexpr float kFrameStep = 0.05f;   // seconds gathered before effects step once
    static const char* const kScriptPaths[kEffectCount];

    HSEffectMgr();
    virtual ~HSEffectMgr();
    HSEffectMgr(const HSEffectMgr&) = delete;
    HSEffectMgr& operator=(const HSEffectMgr&) = delete;

    int Init();   // 0 when the engine could not be made; failed scripts do not fail it
    // An engine whose scripts were read once can serve one front end after another (reading the 37
    // scripts is the slow part of Init): adopting it gives it this front end's world; it keeps the
    // device its textures were made for.
    void AdoptEngine(std::unique_ptr<CHSEffectEngine> engine);
    std::unique_ptr<CHSEffectEngine> TakeEngine();   // leaves this front end without one
    int LoadEffectScripts();
    void Release();

    // Null unless number > 0, owner != 0 and both tiles > 0, and when no slot or script is there.
    CHSEffectInstance* StartEffect(HSEffectNumber number, uint16_t owner, int reserved, int tileX, int tileZ);
    void StopEffect(uint16_t owner);         // the owner's first effect; item glows are not the owner's
    void StopOwnerEffects(uint16_t owner);   // every effect of the owner but item glows
    void StopInstance(const CHSEffectInstance* instance);   // exactly that one, when still live
    // The live instance of one start by its serial (`CHSEffectInstance::serial`); null once it ended.
    CHSEffectInstance* FindInstance(uint32_t serial) const;
    CHSEffectInstance* SetEffectTarget(uint16_t owner, int tileX, int tileZ);
    CHSEffectInstance* SetEffectTargetId(uint16_t owner, uint32_t targetId, uint8_t targetKind);
    void OnOwnerUpdate(uint16_t) {}
    // A potion aura (kind 0 life, 1 mp, 2 st) on a character: its earlier aura ends, the new one
    // follows it. Null when the aura could not start.
    CHSEffectInstance* StartPotionAura(uint16_t owner, uint8_t kind, int tileX, int tileZ);

    void Update();
    void Draw();

    void SetWorld(CEffectWorld* world);
    CHSEffectEngine* Engine() const { return m_engine.get(); }

private:
    CHSEffectInstance* FirstActorInstance(uint16_t owner) const;
    void ReportHit(const CHSEffectInstance& instance);
    void Home(CHSEffectInstance& instance);

    std::unique_ptr<CHSEffectEngine> m_engine;
    CEffectWorld* m_world = nullptr;
};

// Seconds gathered toward the next effect frame; process-wide, kept across scenes.
extern float EffectFrameAccumulator;
