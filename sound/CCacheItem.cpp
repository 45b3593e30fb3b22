/*
 * Orders entries for unloading by the first key that differs, and puts an entry's bookkeeping back
 * to its defaults.
 */
#include "sound/CCacheItem.h"

bool CCacheItem::Compare(const CCacheItem& other) const {
    if (itemClass != other.itemClass) return itemClass < other.itemClass;
    if (lastUse != other.lastUse) return lastUse < other.lastUse;
    return GetSize() < other.GetSize();
}

void CCacheItem::Reset() {
    itemClass = 1;
    lockCount = 0;
    lastUse = 0;
}
