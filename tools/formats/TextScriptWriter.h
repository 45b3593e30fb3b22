#pragma once
// Writer of text-script files: one line of code-page text per line, in file order.
#include <string>
#include <vector>

#include "platform/CodePage.h"

// The file's bytes: lines joined by "\n" (or "\r\n"), with a newline after the last when asked.
std::string TextScriptContent(const std::vector<std::string>& lines, bool crlf = false, bool finalNewline = true);
// Writes the file at a host path, creating its folders.
bool WriteTextScript(const std::string& hostPath, const std::vector<std::string>& lines, bool crlf = false,
                     bool finalNewline = true);
