#pragma once
// The machinery behind the effect front end: the scripts in table order, the shared resource pool
// with its camera and batch, 500 instance slots, the owners whose auras follow them, and the render
// pass that draws every element of every instance far to near from the mirrored effect camera.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/CHSEffectOwnerList.h"
#include "gfx/CMatrix4.h"

class CEffectWorld;
class CEwsElement;
class CEwsResourcePool;
class CEwsScript;
class CHSEffectInstance;
class Raster;

class CHSEffectEngine {
public:
    static constexpr int kSlotCount = 500;
    static constexpr size_t kReservedElements = 400;
    static constexpr float kFieldOfView = 3.14159265f / 6;
    static constexpr float kAspect = 0.75f;   // height over width
    static constexpr float kNearPlane = 2000, kFarPlane = 200000;

    CHSEffectEngine();
    virtual ~CHSEffectEngine();
    CHSEffectEngine(const CHSEffectEngine&) = delete;
    CHSEffectEngine& operator=(const CHSEffectEngine&) = delete;

    void SetDevice(Raster* device);
    void SetWorld(CEffectWorld* world) { m_world = world; }
    // Appends the script whether or not it loaded: the list index stays the effect number - 1.
    void LoadScript(const std::string& path);
    void ResolveTextureFrames();
    // Null for an index outside the script list or with every slot taken.
    CHSEffectInstance* CreateInstance(int scriptIndex, uint16_t owner, int reserved, int tileX, int tileZ);
    bool RemoveInstance(int slot);   // false for a bad or free slot
    CHSEffectInstance* GetInstance(int slot) const;
    int FindSlotByOwner(uint16_t owner) const;   // the lowest slot, -1 when none
    CHSEffectInstance* FindInstanceByOwner(uint16_t owner) const;
    // The same, passing over item glows: their owners are item numbers, not object ids.
    int FindActorSlot(uint16_t owner) const;
    int FindSlot(const CHSEffectInstance* instance) const;   // -1 when not live
    // The live instance of a start by its serial; null once it has ended (or for 0).
    CHSEffectInstance* FindBySerial(uint32_t serial) const;
    void AdvanceFrames();
    void Draw(int unused);
    void SetCameraTarget(float x, float y, float z);
    void SetCameraOrbit(float yaw, float pitch, float distance);
    void FreeAll();
    void Restart();   // as the scripts left it: no instance, no owner, serials from 1 again

    CHSEffectOwnerList& OwnerList() { return m_ownerList; }
    CEwsResourcePool& Pool() { return *m_pool; }
    size_t ScriptCount() const { return m_scripts.size(); }
    const std::vector<CEwsElement*>& ElementList() const { return m_elements; }
    const CMatrix4& Projection() const { return m_projection; }

    static bool IsItemGlow(const CHSEffectInstance& instance);

private:
    void FreeInstances();
    void SetupCamera();
    void RestoreTransforms();
    void UpdateOwnerPositions();
    void SortByDepth();
    void DrawElements();
    void RebuildElementList();

    std::unique_ptr<CEwsResourcePool> m_pool;
    std::vector<std::unique_ptr<CEwsScript>> m_scripts;
    std::array<std::unique_ptr<CHSEffectInstance>, kSlotCount> m_slots;
    CHSEffectOwnerList m_ownerList;
    uint32_t m_lastSerial = 0;
    Raster* m_device = nullptr;
    CEffectWorld* m_world = nullptr;
    CMatrix4 m_savedWorld = kIdentityMatrix, m_savedView = kIdentityMatrix, m_savedProjection = kIdentityMatrix;
    CMatrix4 m_view = kIdentityMatrix;
    CMatrix4 m_world4 = kIdentityMatrix;
    CMatrix4 m_lookAt = kIdentityMatrix;
    CMatrix4 m_projection = kIdentityMatrix;
    std::vector<CEwsElement*> m_elements;
    std::vector<float> m_keys;
};
