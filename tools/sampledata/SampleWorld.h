#pragma once
// The sample game folder in a temporary folder of its own with what the world's characters need
// loaded from it: a headless graphics device, the tables, the colour tables and the character and
// weapon archives, the resource cache on its usual paths. For the fuzz targets, benchmarks and the
// world's tests; removed again when the object goes.
#include <memory>
#include <string>

class CGraphicsDevice;

class SampleWorld {
public:
    // False from Ok() when the folder or the tables did not come up. Without a device of its own
    // the caller has brought one up (a drawing test's) and releases it after this object.
    explicit SampleWorld(bool ownDevice = true);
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
