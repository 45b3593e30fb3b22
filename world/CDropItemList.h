#pragma once
// The game scene's ground items in the order they appeared.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

#include "gfx/Vector3.h"

class CDropItem;

class CDropItemList {
public:
    static constexpr size_t kPickUpMax = 20;   // one pick-up collects at most this many

    CDropItemList();
    virtual ~CDropItemList();
    CDropItemList(const CDropItemList&) = delete;
    CDropItemList& operator=(const CDropItemList&) = delete;

    void Add(std::unique_ptr<CDropItem> item);
    bool RemoveById(uint16_t groundId);        // OnRemove, then deleted; false when not listed
    void Clear();
    CDropItem* FindById(uint16_t groundId) const;
    CDropItem* FindAt(const Vector3& tile) const;
    void DrawAll();
    void DrawLabels();
    // The items lying exactly on the tile, in list order, at most maximum; returns the count.
    size_t CollectAt(const Vector3& tile, CDropItem** out, size_t maximum) const;
    void HighlightAt(const Vector3& tile);
    size_t Count() const { return m_items.size(); }

private:
    std::list<std::unique_ptr<CDropItem>> m_items;
};
