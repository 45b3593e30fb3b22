#pragma once
// One effect script file (".ews"): its effects and scenes in file order. Its resources go into the
// shared pool. A file is taken whole or not at all: a refused file leaves the script empty and the
// pool as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEwsEffect;
class CEwsResourcePool;
class CEwsScene;
class CMemFile;

class CEwsScript {
public:
    static constexpr uint16_t kFormat = 2002;
    static constexpr uint32_t kHeaderSize = 50;
    static constexpr uint32_t kOptionsOffset = 28;
    // Top-level chunk ids.
    static constexpr uint16_t kTextureChunk = 0x0208, kModelChunk = 0x0108, kMotionChunk = 0x0308,
                              kEffectChunk = 0x1000, kSceneChunk = 0x2000;

    CEwsScript();
    ~CEwsScript();
    CEwsScript(const CEwsScript&) = delete;
    CEwsScript& operator=(const CEwsScript&) = delete;

    // Reads a file of the game folder; failures are reported in a message box.
    void Load(const std::string& path, CEwsResourcePool& pool);
    // Reads a file held in memory; false (with the wrong-header box) when it is refused.
    bool LoadImage(CMemFile& image, CEwsResourcePool& pool);

    CEwsEffect* AddEffect(const std::string& name);
    CEwsScene* AddScene(const std::string& name);
    CEwsEffect* FindEffect(const std::string& name) const;   // effects and scenes, first match
    void Clear();
    const std::vector<std::unique_ptr<CEwsEffect>>& Effects() const { return m_effects; }

private:
    bool ReadChunks(CMemFile& image, CEwsResourcePool& pool);

    std::vector<std::unique_ptr<CEwsEffect>> m_effects;
};
