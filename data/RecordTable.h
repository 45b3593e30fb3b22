#pragma once
// What the table loaders share: where a table's content comes from, and an array of fixed-size
// records parsed from it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The unpacked content of the table at a game path, or nothing when it does not read.
using TableSource = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

// Every whole record of the content in file order; a cut-off last record is not one.
template <class Record>
std::vector<Record> ParseRecordTable(std::span<const uint8_t> content) {
    std::vector<Record> records;
    size_t count = content.size() / Record::kSize;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) records.push_back(Record::Parse(content.data() + i * Record::kSize));
    return records;
}

// Record n of a table, or null outside it.
template <class Record>
const Record* RecordAt(const std::vector<Record>& records, int n) {
    return n >= 0 && size_t(n) < records.size() ? &records[size_t(n)] : nullptr;
}
