#pragma once
// A small dictionary of named string and 32-bit integer values with watchers, snapshots and a
// portable big-endian serialised form.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

enum : int32_t { kPropertyString = 0, kPropertyInteger = 1 };

// Called with the user data, the property name and a pointer to the value (const int32_t* or
// const char* const*), or null when the property is deleted.
using PropertyWatchCallback = void (*)(void* user, const char* name, const void* value);

struct PropertyWatcher {
    std::string name;
    void* user = nullptr;
    PropertyWatchCallback callback = nullptr;
};

struct PropertyEntry {
    const char* name = nullptr;
    int32_t type = kPropertyString;
    const char* stringValue = nullptr;
    int32_t intValue = 0;
};

// A snapshot: entries in list order; a deserialised snapshot owns the texts its entries point to.
struct PropertySnapshot {
    std::vector<PropertyEntry> entries;
    std::vector<std::unique_ptr<char[]>> storage;
};

class PropertyList {
public:
    struct Property {
        std::string name;
        int32_t type = kPropertyString;
        std::string text;
        int32_t value = 0;
    };
    std::list<Property> properties;                         // newest first
    std::list<std::unique_ptr<PropertyWatcher>> watchers;   // newest first
    PropertySnapshot snapshot;

    Property* Find(const char* name);
    void Notify(const char* name, const void* value);
};

int32_t PropertyListNew(std::unique_ptr<PropertyList>* out);
void PropertyListClear(PropertyList* list);
int32_t PropertySetInteger(PropertyList* list, const char* name, int32_t value);
int32_t PropertySetString(PropertyList* list, const char* name, const char* value);
int32_t PropertyGetInteger(PropertyList* list, const char* name, int32_t* value);
// Copies the text with its terminating zero into value, which holds capacity bytes (the text is cut
// to fit; the original relied on the caller sizing the buffer for the longest value).
int32_t PropertyGetString(PropertyList* list, const char* name, char* value, size_t capacity);
int32_t PropertyDelete(PropertyList* list, const char* name);
int32_t PropertyWatch(PropertyList* list, const char* name, void* user, PropertyWatchCallback callback,
                      PropertyWatcher** handle);
int32_t PropertyUnwatch(PropertyList* list, PropertyWatcher* handle);
int32_t PropertyListEnumerate(PropertyList* list, const PropertySnapshot** out);

size_t PropertyListSerializedSize(const PropertySnapshot& snapshot);
// Writes the serialised form into out (at least PropertyListSerializedSize bytes); answers the bytes.
size_t PropertyListSerialize(const PropertySnapshot& snapshot, uint8_t* out);
// Reads a serialised block of the given length into out; answers the bytes consumed, or -102 when the
// block is short, lies about a length, or lacks a terminating zero.
int32_t PropertyListDeserialize(PropertySnapshot* out, const uint8_t* data, size_t length);
