#pragma once
// Writer of curse.tbl, the forbidden-word list: one "word<TAB>replacement" row a line, LF-separated.
#include <string>
#include <vector>

struct CurseRow {
    std::string word, replacement;   // bytes as they stand in the file
};

// The file's bytes; finalNewline false leaves the last row unterminated.
std::string CurseListContent(const std::vector<CurseRow>& rows, bool finalNewline = true);
