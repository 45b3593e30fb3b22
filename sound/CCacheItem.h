#pragma once
// An entry of the sound cache: the cache unloads and reloads it by these operations and orders
// unloading by class, then last use, then size.
#include <cstdint>

class CCacheItem {
public:
    CCacheItem() = default;
    virtual ~CCacheItem() = default;
    CCacheItem(const CCacheItem&) = delete;
    CCacheItem& operator=(const CCacheItem&) = delete;

    virtual bool Test() { return false; }
    virtual void Destroy() {}
    virtual bool Reload() = 0;
    virtual void Unload() = 0;                    // frees the data; the id and size stay
    virtual uint32_t GetSize() const = 0;
    virtual bool IsUnloaded() const = 0;
    virtual bool Compare(const CCacheItem& other) const;   // true: this one is unloaded first
    virtual void Reset();

    int32_t itemClass = 1;                        // lower classes are unloaded first
    uint32_t lockCount = 0;                       // a locked entry is never unloaded
    int32_t lastUse = 0;                          // seconds since 1970
};
