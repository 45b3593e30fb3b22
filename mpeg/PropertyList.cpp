/*
 * Stores named texts and integers in a linked list and turns snapshots of them into bytes and
 * back. The setters look a name up, create or overwrite its entry and then pass the stored value
 * to the watchers of that name. PropertyListEnumerate fills the list's one shared snapshot with
 * pointers into the live entries, while PropertyListDeserialize builds a snapshot that holds its
 * own texts. Sizing, writing and reading follow the same byte layout, so a change to one has to be
 * made in all three.
 */
#include "mpeg/PropertyList.h"

#include <cstring>

#include "mpeg/DecoderModule.h"

// Linear search by exact name. The pointer stays good while other entries are added or erased,
// because list nodes do not move.
PropertyList::Property* PropertyList::Find(const char* name) {
    for (Property& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Runs in the caller's thread, latest watcher first, before the setter or delete returns.
void PropertyList::Notify(const char* name, const void* value) {
    for (auto& w : watchers)
        if (w->name == name) w->callback(w->user, name, value);
}

int32_t PropertyListNew(std::unique_ptr<PropertyList>* out) {
    if (!out) return kDecoderInvalidParameters;
    *out = std::make_unique<PropertyList>();
    return kDecoderOk;
}

// Watchers stay registered and are not told, unlike with PropertyDelete.
void PropertyListClear(PropertyList* list) {
    if (list) list->properties.clear();
}

int32_t PropertySetInteger(PropertyList* list, const char* name, int32_t value) {
    if (!list || !name) return kDecoderInvalidParameters;
    PropertyList::Property* p = list->Find(name);
    // A name keeps the type it was created with; it has to be deleted before it can hold the other
    // one.
    if (p && p->type != kPropertyInteger) return kDecoderWrongPropertyType;
    if (!p) {
        list->properties.push_front({name, kPropertyInteger, {}, 0});
        p = &list->properties.front();
    }
    // Stored before the watchers run, so a callback that reads the property back sees the new
    // value. They are called even when the value is unchanged.
    p->value = value;
    list->Notify(p->name.c_str(), &p->value);
    return kDecoderOk;
}

int32_t PropertySetString(PropertyList* list, const char* name, const char* value) {
    if (!list || !name || !value) return kDecoderInvalidParameters;
    PropertyList::Property* p = list->Find(name);
    if (p && p->type != kPropertyString) return kDecoderWrongPropertyType;
    if (!p) {
        list->properties.push_front({name, kPropertyString, {}, 0});
        p = &list->properties.front();
    }
    p->text = value;
    // Watchers of a text get the address of a char pointer, not the characters, so a local has to
    // hold that pointer during the call.
    const char* text = p->text.c_str();
    list->Notify(p->name.c_str(), &text);
    return kDecoderOk;
}

int32_t PropertyGetInteger(PropertyList* list, const char* name, int32_t* value) {
    if (!list || !name || !value) return kDecoderInvalidParameters;
    PropertyList::Property* p = list->Find(name);
    if (!p) return kDecoderNoSuchProperty;
    if (p->type != kPropertyInteger) return kDecoderWrongPropertyType;
    *value = p->value;
    return kDecoderOk;
}

int32_t PropertyGetString(PropertyList* list, const char* name, char* value, size_t capacity) {
    if (!list || !name || !value || capacity == 0) return kDecoderInvalidParameters;
    PropertyList::Property* p = list->Find(name);
    if (!p) return kDecoderNoSuchProperty;
    if (p->type != kPropertyString) return kDecoderWrongPropertyType;
    // One byte is kept for the zero: "stereo" with capacity 4 gives "ste" and still answers
    // kDecoderOk.
    size_t n = std::min(p->text.size(), capacity - 1);
    std::memcpy(value, p->text.data(), n);
    value[n] = '\0';
    return kDecoderOk;
}

int32_t PropertyDelete(PropertyList* list, const char* name) {
    if (!list || !name) return kDecoderInvalidParameters;
    for (auto it = list->properties.begin(); it != list->properties.end(); ++it) {
        if (it->name != name) continue;
        // Told before the erase, as the name passed to the callbacks lives in the entry; during
        // the call the property can still be found.
        list->Notify(it->name.c_str(), nullptr);
        list->properties.erase(it);
        return kDecoderOk;
    }
    return kDecoderNoSuchProperty;
}

// The name need not exist yet, and the present value is not reported. Several watchers may share
// one name.
int32_t PropertyWatch(PropertyList* list, const char* name, void* user, PropertyWatchCallback callback,
                      PropertyWatcher** handle) {
    if (!list || !name || !user || !callback || !handle) return kDecoderInvalidParameters;
    auto w = std::make_unique<PropertyWatcher>();
    w->name = name;
    w->user = user;
    w->callback = callback;
    *handle = w.get();
    // Moving the unique_ptr leaves the watcher where it is, so the handle stays valid until
    // PropertyUnwatch frees it.
    list->watchers.push_front(std::move(w));
    return kDecoderOk;
}

int32_t PropertyUnwatch(PropertyList* list, PropertyWatcher* handle) {
    if (!list || !handle) return kDecoderInvalidParameters;
    for (auto it = list->watchers.begin(); it != list->watchers.end(); ++it)
        if (it->get() == handle) {
            list->watchers.erase(it);
            return kDecoderOk;
        }
    return kDecoderFailure;
}

// The entries borrow the properties' strings, so they hold only until those are changed or
// removed; the next call refills the same snapshot.
int32_t PropertyListEnumerate(PropertyList* list, const PropertySnapshot** out) {
    if (!list || !out) return kDecoderInvalidParameters;
    list->snapshot = PropertySnapshot();
    for (const PropertyList::Property& p : list->properties) {
        PropertyEntry e;
        e.name = p.name.c_str();
        e.type = p.type;
        if (p.type == kPropertyString)
            e.stringValue = p.text.c_str();
        else
            e.intValue = p.value;
        list->snapshot.entries.push_back(e);
    }
    *out = &list->snapshot;
    return kDecoderOk;
}

namespace {
void PutU16(uint8_t*& o, size_t v) { *o++ = uint8_t(v >> 8); *o++ = uint8_t(v); }
void PutU32(uint8_t*& o, uint32_t v) {
    *o++ = uint8_t(v >> 24); *o++ = uint8_t(v >> 16); *o++ = uint8_t(v >> 8); *o++ = uint8_t(v);
}
// The length leaves out the zero that is still written: "ab" becomes 00 02 61 62 00.
void PutText(uint8_t*& o, const char* s) {
    size_t n = std::strlen(s);
    PutU16(o, n);
    std::memcpy(o, s, n + 1);
    o += n + 1;
}
} // namespace

// Four bytes of count, then type, name and value per entry: a lone integer named "ab" takes 4 + 6
// + 4 = 14.
size_t PropertyListSerializedSize(const PropertySnapshot& snapshot) {
    size_t bytes = 4;
    for (const PropertyEntry& e : snapshot.entries) {
        bytes += 1 + 2 + std::strlen(e.name) + 1;
        if (e.type == kPropertyString) bytes += 2 + std::strlen(e.stringValue) + 1;
        else if (e.type == kPropertyInteger) bytes += 4;
    }
    return bytes;
}

size_t PropertyListSerialize(const PropertySnapshot& snapshot, uint8_t* out) {
    uint8_t* o = out;
    PutU32(o, uint32_t(snapshot.entries.size()));
    for (const PropertyEntry& e : snapshot.entries) {
        *o++ = uint8_t(e.type);
        PutText(o, e.name);
        if (e.type == kPropertyString) PutText(o, e.stringValue);
        else if (e.type == kPropertyInteger) PutU32(o, uint32_t(e.intValue));
    }
    return size_t(o - out);
}

int32_t PropertyListDeserialize(PropertySnapshot* out, const uint8_t* data, size_t length) {
    if (!out || (!data && length)) return kDecoderInvalidParameters;
    size_t pos = 0;
    // pos never passes length, so the subtraction cannot wrap, whereas pos + n might.
    auto need = [&](size_t n) { return n <= length - pos; };
    auto u16 = [&] { size_t v = size_t(data[pos]) << 8 | data[pos + 1]; pos += 2; return v; };
    // Filled aside and moved out only at the end, so a failed read leaves *out as it was.
    PropertySnapshot snap;
    if (!need(4)) return kDecoderInvalidParameters;
    uint32_t count = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    pos = 4;
    // Each entry takes at least 4 bytes, so a count beyond what the block can hold is a lie.
    if (count > (length - pos) / 4) return kDecoderInvalidParameters;
    auto text = [&](const char** where) {
        if (!need(2)) return false;
        size_t n = u16();
        // The text ends at its terminating zero and holds no other.
        if (!need(n + 1) || data[pos + n] != 0 || std::memchr(data + pos, 0, n)) return false;
        auto copy = std::make_unique<char[]>(n + 1);
        std::memcpy(copy.get(), data + pos, n + 1);
        *where = copy.get();
        // Entries point at the heap block, which stays put when storage grows or the snapshot is
        // moved.
        snap.storage.push_back(std::move(copy));
        pos += n + 1;
        return true;
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (!need(1)) return kDecoderInvalidParameters;
        PropertyEntry e;
        e.type = data[pos++];
        if (!text(&e.name)) return kDecoderInvalidParameters;
        // Another type has no value bytes, as in the writer, so the next entry follows its name
        // directly.
        if (e.type == kPropertyString) {
            if (!text(&e.stringValue)) return kDecoderInvalidParameters;
        } else if (e.type == kPropertyInteger) {
            if (!need(4)) return kDecoderInvalidParameters;
            e.intValue = int32_t(uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                                 uint32_t(data[pos + 2]) << 8 | data[pos + 3]);
            pos += 4;
        }
        snap.entries.push_back(e);
    }
    *out = std::move(snap);
    // Bytes behind the last entry are accepted and not counted.
    return int32_t(pos);
}
