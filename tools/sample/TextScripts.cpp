// The sample folder's two text scripts, and the language that picks one.
#include "data/CTextScript.h"
#include "tools/lib/SampleData.h"
#include "tools/lib/SampleSettings.h"
#include "tools/lib/SampleTexts.h"
#include "tools/lib/TextScriptWriter.h"

namespace {

const bool kRegistered = RegisterSampleWriter("text-scripts", [](const std::string& gameDir) {
    return WriteTextScript(gameDir + "/" + CTextScript::kKoreanPath, SampleTextScript(platform::codepage::kCp949)) &&
           WriteTextScript(gameDir + "/" + CTextScript::kChinesePath, SampleTextScript(platform::codepage::kGbk)) &&
           SetSampleSetting(gameDir, CTextScript::kLanguageKey, "ko");
});

}  // namespace
