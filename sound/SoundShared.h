#pragma once
// What the voices and the cache items reach process-wide: published by CSoundMgr::Init and cleared
// with the objects they point to by CSoundMgr::ReleaseAll.
#include <span>

class CSoundMgr;
class CSoundCache;

struct SoundShared {
    const CSoundMgr* manager = nullptr;           // the root of every sound path
    std::span<const char* const> fileTable;       // empty: sound files are named by number
    bool softwareOnly = false;
    bool device = false;
    CSoundCache* cache = nullptr;
};

extern SoundShared SoundRefs;
