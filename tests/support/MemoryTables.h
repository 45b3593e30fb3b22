#pragma once
// Loads the process-wide tables from a table set held in memory, as the client loads its packed files.
#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "tools/sampledata/SampleTables.h"

inline bool LoadTables(const SampleTables& tables) {
    const auto contents = SampleTableContents(tables);
    TableMgr.FreeAll();
    return TableMgr.LoadAll([&contents](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        auto it = contents.find(path);
        if (it == contents.end()) return std::nullopt;
        return it->second;
    });
}
