/*
 * Owns the ground items and answers lookups by id or by tile with a walk through the list. New
 * items go to the end, so where several match, the one that appeared first wins. The raw pointers
 * handed out stay valid until RemoveById or Clear deletes the item. HighlightAt has to run before
 * DrawLabels for the labels to follow the tile pointed at.
 */
#include "world/CDropItemList.h"

#include "world/CDropItem.h"
#include "world/TilePlacement.h"

CDropItemList::CDropItemList() = default;
CDropItemList::~CDropItemList() { Clear(); }

void CDropItemList::Add(std::unique_ptr<CDropItem> item) {
    // A null is dropped, so the result of CDropItem::CreateFromPacket can be passed on unchecked
    // and the other methods need no null test.
    if (item) m_items.push_back(std::move(item));
}

bool CDropItemList::RemoveById(uint16_t groundId) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if ((*it)->groundId != groundId) continue;
        (*it)->OnRemove();
        // Erasing deletes the item and invalidates the iterator, so the loop has to end here; one
        // call removes one item.
        m_items.erase(it);
        return true;
    }
    return false;
}

void CDropItemList::Clear() {
    m_items.clear();
}

CDropItem* CDropItemList::FindById(uint16_t groundId) const {
    for (const auto& item : m_items)
        if (item->groundId == groundId) return item.get();
    return nullptr;
}

CDropItem* CDropItemList::FindAt(const Vector3& tile) const {
    for (const auto& item : m_items)
        if (SameTile(item->tilePos, tile)) return item.get();
    return nullptr;
}

void CDropItemList::DrawAll() {
    for (const auto& item : m_items) item->Draw3D();
}

void CDropItemList::DrawLabels() {
    for (const auto& item : m_items) item->DrawLabel();
}

// The array must have room for maximum pointers. Entries past the returned count are not written:
// 25 items on the tile with a maximum of 20 give the 20 oldest.
size_t CDropItemList::CollectAt(const Vector3& tile, CDropItem** out, size_t maximum) const {
    size_t n = 0;
    for (const auto& item : m_items) {
        if (n >= maximum) break;
        if (SameTile(item->tilePos, tile)) out[n++] = item.get();
    }
    return n;
}

void CDropItemList::HighlightAt(const Vector3& tile) {
    // Every item is written, so the highlight of the previous tile goes out in the same pass.
    for (const auto& item : m_items) item->highlight = SameTile(item->tilePos, tile) ? 1 : 0;
}
