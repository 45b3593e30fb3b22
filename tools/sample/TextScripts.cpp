// The sample folder's two text scripts with placeholder lines, and the language that picks one.
#include "data/CTextScript.h"
#include "tools/lib/ChatWords.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSettings.h"
#include "tools/lib/TextScriptWriter.h"

namespace {

constexpr int kLines = 700;   // past the highest line number the windows ask for

// Placeholders, with the chat line's real command, option and emote words at their lines.
std::vector<std::string> Lines(codepage::CodePage cp) {
    std::vector<std::string> lines = PlaceholderTextLines(cp, kLines);
    ApplyChatWords(lines, cp);
    return lines;
}

const bool kRegistered = RegisterSampleWriter("text-scripts", [](const std::string& gameDir) {
    return WriteTextScript(gameDir + "/" + CTextScript::kKoreanPath, Lines(codepage::kCp949)) &&
           WriteTextScript(gameDir + "/" + CTextScript::kChinesePath, Lines(codepage::kGbk)) &&
           SetSampleSetting(gameDir, CTextScript::kLanguageKey, "ko");
});

}  // namespace
