/*
 * Holds sounds in numbered slots and keeps the bytes of the loaded ones within a budget. Insert
 * and the reloads in Find and Lock add an entry's size, then Purge unloads unlocked entries until
 * the total fits. An unloaded entry stays in its slot, which is why a later Find or Lock can bring
 * it back. The slots own the entries, and the pointers handed out are only borrowed. Init must
 * come before Insert, since it creates the slots.
 */
#include "sound/CSoundCache.h"

#include <ctime>
#include <limits>
#include <queue>

bool CSoundCache::Init(uint32_t budget, uint32_t slotCount) {
    Reset();
    SetBudget(budget);
    m_slots.resize(slotCount);
    m_slotCount = slotCount;
    // InsertNext counts down from here, so with 100 slots its first id is 99.
    m_nextId = int32_t(slotCount);
    return true;
}

void CSoundCache::Reset() {
    m_slots.clear();
    m_nextId = -1;
    m_usedBytes = 0;
    m_budgetBytes = 0;
    m_sizeCounted = false;
    m_slotCount = 0;
}

void CSoundCache::Clear() {
    for (auto& slot : m_slots) slot.reset();
    Reset();
}

bool CSoundCache::SetBudget(uint32_t bytes) {
    m_budgetBytes = bytes;
    return Purge();
}

// The counts saturate: a reserved size that differs from the entry's own could otherwise wrap the
// used bytes past the budget for good.
void CSoundCache::AddBytes(uint32_t bytes) {
    uint32_t room = std::numeric_limits<uint32_t>::max() - m_usedBytes;
    m_usedBytes += bytes < room ? bytes : room;
}

void CSoundCache::SubtractBytes(uint32_t bytes) { m_usedBytes -= bytes < m_usedBytes ? bytes : m_usedBytes; }

bool CSoundCache::Reserve(uint32_t bytes) {
    AddBytes(bytes);
    if (!Purge()) return false;
    m_sizeCounted = true;
    return true;
}

bool CSoundCache::Insert(uint32_t id, std::unique_ptr<CCacheItem> item) {
    if (!item || id >= m_slotCount || m_slots[id]) return false;
    if (!m_sizeCounted) {
        uint32_t size = item->GetSize();
        // The size is counted and room made before the item enters a slot, so this purge cannot
        // pick the new item itself. If the others cannot free enough, the count is taken back.
        AddBytes(size);
        if (!Purge()) {
            SubtractBytes(size);
            return false;
        }
    } else {
        // Reserve has already counted these bytes and purged for them; the flag covers one insert
        // only.
        m_sizeCounted = false;
    }
    m_slots[id] = std::move(item);
    return true;
}

bool CSoundCache::InsertNext(int32_t* id, std::unique_ptr<CCacheItem> item) {
    // An id is used up even when Insert then refuses the item. After id 0 the counter stays at -1
    // and further calls fail.
    if (m_nextId >= 0) --m_nextId;
    if (id) *id = m_nextId;
    return m_nextId >= 0 && Insert(uint32_t(m_nextId), std::move(item));
}

// Reloads an unloaded entry and counts it only when the reload worked: a failed reload adds
// nothing, or the count would drift until every insert fails.
void CSoundCache::ReloadCounted(uint32_t id, CCacheItem* item) {
    item->Reload();
    if (item->IsUnloaded()) return;
    AddBytes(item->GetSize());
    ++item->lockCount;                            // the purge must not unload it again at once
    Purge();
    Unlock(id);
}

CCacheItem* CSoundCache::Find(uint32_t id) {
    CCacheItem* item = Slot(id);
    if (!item) return nullptr;
    // The stamp has a resolution of one second, so entries found within the same second tie and
    // are then ordered by size.
    item->lastUse = int32_t(std::time(nullptr));
    if (item->IsUnloaded()) ReloadCounted(id, item);
    return item;
}

CCacheItem* CSoundCache::Lock(uint32_t id) {
    CCacheItem* item = Slot(id);
    if (!item) return nullptr;
    // The lock is taken before the reload so that the purge below passes over this entry. It is
    // also kept when the reload fails: the caller gets an entry that is still unloaded and owes an
    // Unlock.
    ++item->lockCount;
    if (item->IsUnloaded()) {
        item->Reload();
        if (!item->IsUnloaded()) {
            AddBytes(item->GetSize());
            Purge();
        }
    }
    return item;
}

int32_t CSoundCache::Unlock(uint32_t id) {
    CCacheItem* item = Slot(id);
    if (!item) return -1;
    if (item->lockCount > 0) --item->lockCount;
    return int32_t(item->lockCount);
}

int32_t CSoundCache::UnlockItem(const CCacheItem* item) {
    int32_t id = IndexOf(item);
    return id < 0 ? -1 : Unlock(uint32_t(id));
}

int32_t CSoundCache::IndexOf(const CCacheItem* item) const {
    if (!item) return -1;
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].get() == item) return int32_t(i);
    return -1;
}

std::unique_ptr<CCacheItem> CSoundCache::RemoveId(uint32_t id) {
    CCacheItem* item = Slot(id);
    if (!item || item->lockCount > 0) return nullptr;
    // The purge already took off the bytes of an unloaded entry, whose size is still reported;
    // subtracting them again would make the count too low.
    if (!item->IsUnloaded()) SubtractBytes(item->GetSize());
    return std::move(m_slots[id]);
}

std::unique_ptr<CCacheItem> CSoundCache::RemoveItem(const CCacheItem* item) {
    int32_t id = IndexOf(item);
    return id < 0 ? nullptr : RemoveId(uint32_t(id));
}

bool CSoundCache::DeleteId(uint32_t id) {
    if (!Find(id)) return false;
    return RemoveId(id) != nullptr;
}

bool CSoundCache::DeleteItem(const CCacheItem* item) { return RemoveItem(item) != nullptr; }

bool CSoundCache::Purge() {
    if (m_usedBytes <= m_budgetBytes) return true;
    // The top of the heap is the entry that Compare orders before every other.
    auto later = [](const CCacheItem* a, const CCacheItem* b) { return b->Compare(*a); };
    std::priority_queue<CCacheItem*, std::vector<CCacheItem*>, decltype(later)> heap(later);
    for (auto& slot : m_slots)
        if (slot && !slot->IsUnloaded() && slot->lockCount == 0) heap.push(slot.get());
    // Stops as soon as the total fits: with a budget of 100, 130 used and entries of 20 and 40 on
    // top, both go and 70 remain.
    while (!heap.empty() && m_usedBytes > m_budgetBytes) {
        CCacheItem* item = heap.top();
        uint32_t size = item->GetSize();
        item->Unload();
        // Bytes come off only when the entry really let go of its data, so the count keeps
        // matching what is loaded.
        if (item->IsUnloaded()) SubtractBytes(size);
        heap.pop();
    }
    return m_usedBytes <= m_budgetBytes;
}
