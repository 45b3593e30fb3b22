#pragma once
// The sample game folder in a temporary folder of its own with what the world's characters need
// loaded from it: a headless graphics device, the tables, the colour tables and the character and
// weapon archives. For the fuzz targets and benchmarks; removed again when the object goes.
#include <memory>
#include <string>

class CGraphicsDevice;

class SampleWorld {
public:
    SampleWorld();    // false from Ok() when the folder or the tables did not come up
    ~SampleWorld();
    SampleWorld(const SampleWorld&) = delete;
    SampleWorld& operator=(const SampleWorld&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    std::unique_ptr<CGraphicsDevice> m_device;
    bool m_ok = false;
};
