// The sample folder's two text scripts with placeholder lines, and the language that picks one.
#include "data/CTextScript.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSettings.h"
#include "tools/lib/TextScriptWriter.h"

namespace {

constexpr int kLines = 700;   // past the highest line number the windows ask for

const bool kRegistered = RegisterSampleWriter("text-scripts", [](const std::string& gameDir) {
    return WriteTextScript(gameDir + "/" + CTextScript::kKoreanPath, PlaceholderTextLines(codepage::kCp949, kLines)) &&
           WriteTextScript(gameDir + "/" + CTextScript::kChinesePath, PlaceholderTextLines(codepage::kGbk, kLines)) &&
           SetSampleSetting(gameDir, CTextScript::kLanguageKey, "ko");
});

}  // namespace
