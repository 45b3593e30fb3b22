/*
 * Joins the lines in memory, then writes them to disk in one go.
 */
#include "tools/formats/TextScriptWriter.h"

#include <filesystem>
#include <fstream>

std::string TextScriptContent(const std::vector<std::string>& lines, bool crlf, bool finalNewline) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // An empty list gives empty content even with finalNewline set.
        if (i + 1 < lines.size() || finalNewline) out += crlf ? "\r\n" : "\n";
    }
    return out;
}

bool WriteTextScript(const std::string& hostPath, const std::vector<std::string>& lines, bool crlf, bool finalNewline) {
    std::error_code ec;
    std::filesystem::path path(hostPath);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Binary mode keeps the newlines as built. A folder error left in ec shows up here as a failed
    // open, hence a false result.
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    std::string content = TextScriptContent(lines, crlf, finalNewline);
    out.write(content.data(), std::streamsize(content.size()));
    return bool(out);
}

