/*
 * Sets up the process-wide game state on a freshly written sample folder for as long as the object
 * lives. The constructor stops at the first failed step, and the destructor undoes the set-up.
 * Since the state is shared, two such objects must not overlap.
 */
#include "tools/sampledata/SampleWorld.h"

#include <filesystem>
#include <random>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "platform/Files.h"
#include "tools/sampledata/SampleData.h"

SampleWorld::SampleWorld(bool ownDevice) : m_device(ownDevice ? std::make_unique<CGraphicsDevice>() : nullptr) {
    // Runs side by side with other processes: each writes a folder of its own.
    m_folder = (std::filesystem::temp_directory_path() /
                ("orven-sample-world-" + std::to_string(std::random_device{}())))
                   .string();
    if ((m_device && !m_device->Init(1, nullptr, 640, 480)) || !WriteSampleData(m_folder)) return;
    // The root comes before the loads below, which read their files through it.
    platform::files::SetRoot(m_folder);
    ResourceCache.SetPaths(DefaultResourcePaths());
    if (!TableMgr.LoadAll()) return;
    BuildColorTables("etc\\pal.kxb");
    LoadCharacterTextureArchives();
    m_ok = CharacterTextures->Count() > 0 && WeaponTextures->Count() > 0;
}

SampleWorld::~SampleWorld() {
    ResourceCache.SetPaths(DefaultResourcePaths());
    FreeCharacterTextureArchives();
    FreeColorTables();
    TableMgr.FreeAll();
    if (m_device) m_device->Release();
    platform::files::SetRoot(".");
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}
