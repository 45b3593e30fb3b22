#pragma once
// The one context every effect script of the engine shares: the texture, model and motion
// resources of all scripts by name, the script being read, the option flags of the last script,
// the effect camera and the effect batch.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/fx/CFxBatch.h"

class CEwsModelRes;
class CEwsMotionRes;
class CEwsScript;
class CEwsTextureRes;
class CFxCamera;
class Raster;

class CEwsResourcePool {
public:
    static constexpr size_t kOptionCount = 6;
    // How far the resource lists reached; a refused script rolls the pool back to it.
    struct Mark {
        size_t textures = 0, models = 0, motions = 0;
    };

    CEwsResourcePool();
    ~CEwsResourcePool();
    CEwsResourcePool(const CEwsResourcePool&) = delete;
    CEwsResourcePool& operator=(const CEwsResourcePool&) = delete;

    void Clear();   // cameras, resources and the batch's arrays
    CFxCamera* GetCamera() const;
    void SetDevice(Raster* device);   // creates every texture and gives the batch the device
    void CreateTextures();
    void ReleaseTextures();

    // Index of the first resource of that name; -1 when none or for a null name.
    int32_t FindTexture(const char* name) const;
    int32_t FindModel(const char* name) const;
    int32_t FindMotion(const char* name) const;
    CEwsTextureRes* TextureByName(const std::string& name) const;
    CEwsModelRes* ModelByName(const std::string& name) const;
    CEwsMotionRes* MotionByName(const std::string& name) const;
    void AddTexture(std::unique_ptr<CEwsTextureRes> texture);
    void AddModel(std::unique_ptr<CEwsModelRes> model);
    void AddMotion(std::unique_ptr<CEwsMotionRes> motion);
    void DeleteTextures();
    void DeleteModels();
    void DeleteMotions();
    void ClearResources();

    Mark GetMark() const { return {m_textures.size(), m_models.size(), m_motions.size()}; }
    void RollBack(const Mark& mark);   // destroys what was added since the mark

    void SetCurrentScript(CEwsScript* script) { m_currentScript = script; }
    CEwsScript* GetCurrentScript() const { return m_currentScript; }
    void SetOptions(const uint8_t* options);   // each byte as a boolean
    const uint8_t* Options() const { return m_options; }

    const std::vector<std::unique_ptr<CEwsTextureRes>>& Textures() const { return m_textures; }
    const std::vector<std::unique_ptr<CEwsModelRes>>& Models() const { return m_models; }
    const std::vector<std::unique_ptr<CEwsMotionRes>>& Motions() const { return m_motions; }
    CFxBatch& Batch() { return m_batch; }

    static constexpr const char* kFileTypes[5] = {"smd", "bvh", "bmp", "jpg", "tga"};

private:
    std::vector<std::unique_ptr<CFxCamera>> m_cameras;
    uint8_t m_options[kOptionCount] = {1, 0, 1, 0, 1, 1};
    Raster* m_device = nullptr;
    CEwsScript* m_currentScript = nullptr;
    std::vector<std::unique_ptr<CEwsTextureRes>> m_textures;
    std::vector<std::unique_ptr<CEwsModelRes>> m_models;
    std::vector<std::unique_ptr<CEwsMotionRes>> m_motions;
    CFxBatch m_batch;
};
