/*
 * Joins the rows into tab-separated lines; without rows the result is empty, whatever the newline
 * flag says.
 */
#include "tools/formats/CurseListWriter.h"

std::string CurseListContent(const std::vector<CurseRow>& rows, bool finalNewline) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        out += rows[i].word;
        out += '\t';
        out += rows[i].replacement;
        if (finalNewline || i + 1 < rows.size()) out += '\n';
    }
    return out;
}
