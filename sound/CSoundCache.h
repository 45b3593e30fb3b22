#pragma once
// The cached sounds by id, within a byte budget. A new sound that would pass the budget unloads
// others first, lowest class, then least recently used, then smallest; their entries stay, so the
// next use loads them again.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/CCacheItem.h"

class CSoundCache {
public:
    CSoundCache() = default;
    virtual ~CSoundCache() { Clear(); }
    CSoundCache(const CSoundCache&) = delete;
    CSoundCache& operator=(const CSoundCache&) = delete;

    bool Init(uint32_t budget, uint32_t slotCount);
    void Reset();                                 // empties the slots and zeroes the counts
    void Clear();                                 // deletes every entry, then Reset
    bool SetBudget(uint32_t bytes);               // then purges
    bool Reserve(uint32_t bytes);                 // counts bytes that the next Insert brings
    bool Insert(uint32_t id, std::unique_ptr<CCacheItem> item);   // refused: the item is deleted
    bool InsertNext(int32_t* id, std::unique_ptr<CCacheItem> item);
    CCacheItem* Find(uint32_t id);                // stamps the use and reloads an unloaded entry
    CCacheItem* Lock(uint32_t id);
    int32_t Unlock(uint32_t id);                  // the new lock count, -1 for no entry
    int32_t UnlockItem(const CCacheItem* item);
    int32_t IndexOf(const CCacheItem* item) const;
    // Take an unlocked entry out of the cache; null when there is none or it is locked.
    std::unique_ptr<CCacheItem> RemoveId(uint32_t id);
    std::unique_ptr<CCacheItem> RemoveItem(const CCacheItem* item);
    bool DeleteId(uint32_t id);
    bool DeleteItem(const CCacheItem* item);   // kept as part of the sound cache's interface; nothing calls it today
    bool Purge();                                 // unloads until the used bytes fit the budget

    uint32_t UsedBytes() const { return m_usedBytes; }
    uint32_t SlotCount() const { return m_slotCount; }

private:
    CCacheItem* Slot(uint32_t id) const { return id < m_slots.size() ? m_slots[id].get() : nullptr; }
    void ReloadCounted(uint32_t id, CCacheItem* item);
    void AddBytes(uint32_t bytes);
    void SubtractBytes(uint32_t bytes);

    int32_t m_nextId = -1;
    uint32_t m_usedBytes = 0;                     // the sizes of the loaded entries
    uint32_t m_budgetBytes = 0;
    bool m_sizeCounted = false;                   // set by Reserve for the next Insert
    uint32_t m_slotCount = 0;
    std::vector<std::unique_ptr<CCacheItem>> m_slots;
};
