/*
 * Checks the sound cache's bookkeeping with fake entries that hold no sound, just a size, a class,
 * a last-use time and a loaded flag. Each test fills a small cache, pushes it past its budget or
 * slot count, then compares which entries are still loaded with the byte count the cache reports.
 * The cache owns what is inserted, so the tests keep raw pointers to look at entries afterwards.
 * Those pointers stay good through a purge, because unloading an entry leaves the object in its
 * slot.
 */
#include "sound/CSoundCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An entry whose loading the test controls.
class FakeItem : public CCacheItem {
public:
    // Starts out loaded, so an insert counts its bytes without a Reload first.
    FakeItem(uint32_t size, int32_t cls = 1, int32_t used = 0) : m_size(size) {
        itemClass = cls;
        lastUse = used;
    }
    // A failed attempt is counted too and leaves the entry unloaded, as a missing sound would.
    bool Reload() override {
        ++reloads;
        if (failReload) return false;
        m_loaded = true;
        return true;
    }
    void Unload() override { m_loaded = false; }
    uint32_t GetSize() const override { return m_size; }
    bool IsUnloaded() const override { return !m_loaded; }

    bool failReload = false;
    int reloads = 0;

private:
    // Stays the same while unloaded, so GetSize still answers for an entry waiting to be reloaded.
    uint32_t m_size;
    bool m_loaded = true;
};

// The order here is class, time, size, while FakeItem's constructor takes size first; the purge
// and compare tests reorder the values when they build their items.
struct Entry {
    int32_t cls, lastUse;
    uint32_t size;
    bool locked;
};

struct PurgeCase {
    const char* name;
    std::vector<Entry> entries;                   // inserted in slots 0, 1, ...
    uint32_t budget;
    std::string unloaded;                         // one letter per slot: 'u' unloaded, 'l' loaded
    // What SetBudget must return: false when the locked entries alone exceed the budget, even
    // though the unlocked ones were unloaded.
    bool fits;
};

TEST(CSoundCache, PurgeOrderIsClassThenLastUseThenSize) {
    const PurgeCase kCases[] = {
        {"a lower class goes first even when used later", {{1, 100, 10, false}, {2, 0, 10, false}}, 10, "ul", true},
        {"an older use goes first within a class", {{1, 50, 10, false}, {1, 40, 10, false}}, 10, "lu", true},
        {"within the same second the smaller sound goes first", {{1, 7, 30, false}, {1, 7, 20, false}}, 30, "lu",
         true},
        {"unloading stops once the budget is met", {{1, 1, 10, false}, {1, 2, 10, false}, {1, 3, 10, false}}, 15,
         "uul", true},
        {"a locked entry survives the purge", {{1, 0, 10, true}, {1, 5, 10, false}}, 10, "lu", true},
        {"locked entries that keep the cache over budget make the purge fail",
         {{1, 0, 10, true}, {1, 5, 10, false}}, 5, "lu", false},
        {"nothing is unloaded while under budget", {{1, 0, 10, false}, {1, 5, 10, false}}, 20, "ll", true},
    };
    for (const PurgeCase& c : kCases) {
        CSoundCache cache;
        // Far above any case's total, so no insert purges and SetBudget alone does the unloading.
        // With three entries of 10 and a budget of 15, it goes from 30 to 20 to 10 and stops,
        // giving "uul".
        cache.Init(1000000, 8);
        std::vector<FakeItem*> items;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const Entry& e = c.entries[i];
            auto item = std::make_unique<FakeItem>(e.size, e.cls, e.lastUse);
            items.push_back(item.get());
            ASSERT_TRUE(cache.Insert(uint32_t(i), std::move(item))) << c.name;
            if (e.locked) cache.Lock(uint32_t(i));
        }
        EXPECT_EQ(cache.SetBudget(c.budget), c.fits) << c.name;
        std::string state;
        uint32_t loadedBytes = 0;
        for (FakeItem* item : items) {
            state += item->IsUnloaded() ? 'u' : 'l';
            if (!item->IsUnloaded()) loadedBytes += item->GetSize();
        }
        EXPECT_EQ(state, c.unloaded) << c.name;
        EXPECT_EQ(cache.UsedBytes(), loadedBytes) << c.name << ": used bytes are not the loaded sizes";
    }
}

struct CompareCase {
    const char* name;
    Entry a, b;
    bool aFirst;
};

TEST(CSoundCache, CompareIsSignedForClassAndTimeUnsignedForSize) {
    // The later fields point the other way in the first two rows, so they cannot decide the result
    // by accident. Read as unsigned, class -1 would be the highest; read as signed, size
    // 0x80000000 would be negative and come before 1.
    const CompareCase kCases[] = {
        {"a negative class is lower", {-1, 9, 9, false}, {1, 0, 0, false}, true},
        {"a time before 1970 is older", {1, -5, 9, false}, {1, 5, 1, false}, true},
        {"equal class and time fall to size", {1, 5, 1, false}, {1, 5, 0x80000000u, false}, true},
        {"an equal entry is not before itself", {1, 5, 5, false}, {1, 5, 5, false}, false},
    };
    for (const CompareCase& c : kCases) {
        FakeItem a(c.a.size, c.a.cls, c.a.lastUse), b(c.b.size, c.b.cls, c.b.lastUse);
        EXPECT_EQ(a.Compare(b), c.aFirst) << c.name;
    }
}

TEST(CSoundCache, ReserveThenInsertCountsTheReservedBytesOnce) {
    CSoundCache cache;
    cache.Init(1000, 4);
    ASSERT_TRUE(cache.Reserve(100));
    ASSERT_TRUE(cache.Insert(0, std::make_unique<FakeItem>(40)));
    // The 40-byte entry takes over the whole reservation of 100, so the count is neither 40 nor
    // 140.
    EXPECT_EQ(cache.UsedBytes(), 100u);
    ASSERT_TRUE(cache.Insert(1, std::make_unique<FakeItem>(40)));   // the reservation is used up
    EXPECT_EQ(cache.UsedBytes(), 140u);
}

TEST(CSoundCache, InsertRefusals) {
    CSoundCache cache;
    cache.Init(100, 2);
    auto* first = new FakeItem(30);
    ASSERT_TRUE(cache.Insert(0, std::unique_ptr<CCacheItem>(first)));
    EXPECT_FALSE(cache.Insert(0, std::make_unique<FakeItem>(10))) << "an occupied slot";
    EXPECT_EQ(cache.Find(0), first);
    EXPECT_EQ(cache.UsedBytes(), 30u);
    EXPECT_FALSE(cache.Insert(2, std::make_unique<FakeItem>(10))) << "an id beyond the slots";
    EXPECT_FALSE(cache.Insert(1, std::make_unique<FakeItem>(101))) << "a sound larger than the budget";
    // 101 bytes can never fit in 100, yet room is made before the refusal, so the 30 bytes already
    // held are lost from memory. The entry itself keeps its slot.
    EXPECT_TRUE(first->IsUnloaded()) << "the failed insert unloads the others first";
    EXPECT_EQ(cache.UsedBytes(), 0u);
    EXPECT_EQ(cache.Find(1), nullptr);
}

TEST(CSoundCache, FailedReloadAddsNothingSoTheCountDoesNotDrift) {
    CSoundCache cache;
    cache.Init(100, 3);
    auto* flaky = new FakeItem(60);
    ASSERT_TRUE(cache.Insert(0, std::unique_ptr<CCacheItem>(flaky)));
    ASSERT_TRUE(cache.Insert(1, std::make_unique<FakeItem>(60)));   // unloads the first
    ASSERT_TRUE(flaky->IsUnloaded());
    flaky->failReload = true;
    // Find hands back the entry even when its reload fails, so a caller must not take a non-null
    // result as loaded. Were each failure to add 60 bytes, five calls would bring the count to
    // 360.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cache.Find(0), flaky);
    EXPECT_TRUE(flaky->IsUnloaded());
    EXPECT_EQ(cache.UsedBytes(), 60u);
    // 60 + 40 meets the budget of 100 exactly, which still counts as fitting.
    EXPECT_TRUE(cache.Insert(2, std::make_unique<FakeItem>(40))) << "room is left for new sounds";
    EXPECT_EQ(cache.UsedBytes(), 100u);
}

TEST(CSoundCache, EntryReloadedByFindIsNotUnloadedByItsOwnPurge) {
    CSoundCache cache;
    cache.Init(25, 2);
    auto* big = new FakeItem(20);
    auto* small = new FakeItem(10);
    ASSERT_TRUE(cache.Insert(0, std::unique_ptr<CCacheItem>(big)));
    // 20 + 10 exceeds 25. By size the new entry would go first, but big is unloaded, so an entry
    // being inserted is not a candidate in its own purge.
    ASSERT_TRUE(cache.Insert(1, std::unique_ptr<CCacheItem>(small)));   // unloads big
    ASSERT_TRUE(big->IsUnloaded());
    EXPECT_EQ(cache.Find(0), big);
    EXPECT_FALSE(big->IsUnloaded());
    EXPECT_TRUE(small->IsUnloaded());
    // A lock left behind by Find would keep the entry out of every later purge.
    EXPECT_EQ(big->lockCount, 0u);
    EXPECT_GT(big->lastUse, 0) << "Find stamps the use";
    EXPECT_EQ(cache.UsedBytes(), 20u);
}

TEST(CSoundCache, RemoveAndDelete) {
    CSoundCache cache;
    cache.Init(100, 3);
    auto* a = new FakeItem(10);
    ASSERT_TRUE(cache.Insert(0, std::unique_ptr<CCacheItem>(a)));
    ASSERT_TRUE(cache.Insert(1, std::make_unique<FakeItem>(20)));
    cache.Lock(0);
    EXPECT_EQ(cache.RemoveId(0), nullptr) << "a locked entry stays";
    EXPECT_EQ(cache.UnlockItem(a), 0);
    EXPECT_EQ(cache.Unlock(0), 0) << "the count does not go below zero";
    // Ownership comes back to the test here, which keeps the pointer valid for the IndexOf call
    // below.
    std::unique_ptr<CCacheItem> taken = cache.RemoveItem(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(cache.IndexOf(a), -1);
    EXPECT_EQ(cache.UsedBytes(), 20u);
    EXPECT_TRUE(cache.DeleteId(1));
    EXPECT_FALSE(cache.DeleteId(1));
    EXPECT_EQ(cache.UsedBytes(), 0u);
    // With three slots, id 7 is out of range; -1 tells that apart from a lock count of 0.
    EXPECT_EQ(cache.Unlock(7), -1);
    EXPECT_EQ(cache.Lock(7), nullptr);
}

TEST(CSoundCache, InsertNextCountsDownFromTheSlotCount) {
    CSoundCache cache;
    cache.Init(100, 2);
    int32_t id = 0;
    EXPECT_TRUE(cache.InsertNext(&id, std::make_unique<FakeItem>(1)));
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(cache.InsertNext(&id, std::make_unique<FakeItem>(1)));
    EXPECT_EQ(id, 0);
    // Two of the 100 bytes are used, so it is the lack of a free slot that refuses the third
    // entry.
    EXPECT_FALSE(cache.InsertNext(&id, std::make_unique<FakeItem>(1)));
}

}  // namespace
