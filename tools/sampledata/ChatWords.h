#pragma once
// The chat line's command, option and emote words of both text scripts, at their line numbers, and
// the rows of a sample forbidden-word list; shared by the sample folder and the tests.
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "tools/formats/CurseListWriter.h"

// (line number, word in the code page) for every chat word of the script of that code page.
std::vector<std::pair<int, std::string>> ChatWordLines(platform::codepage::CodePage cp);
// Puts the chat words over the given script lines (lines past the end are left out).
void ApplyChatWords(std::vector<std::string>& lines, platform::codepage::CodePage cp);

// The sample list: Korean (CP949) and Chinese (GBK) words, one that empties the line.
std::vector<CurseRow> SampleCurseRows();
