#pragma once
// Short texts for every text-script line the client shows, in both languages; the sample folder,
// the window fixtures and the tests build their scripts from them.
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"

// (line number, text in the code page) for every line with a sample text, chat words left out.
std::vector<std::pair<int, std::string>> SampleTextLines(platform::codepage::CodePage cp);
// The whole sample script of a code page: the texts and the chat words at their lines, the lines
// nothing asks for empty.
std::vector<std::string> SampleTextScript(platform::codepage::CodePage cp);
