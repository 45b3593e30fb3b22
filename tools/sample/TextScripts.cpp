// The sample folder's two text scripts, and the language that picks one.
#include "data/CTextScript.h"
#include "tools/formats/TextScriptWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSettings.h"
#include "tools/sampledata/SampleTexts.h"

namespace {

const bool kRegistered = RegisterSampleWriter("text-scripts", [](const std::string& gameDir) {
    return WriteTextScript(gameDir + "/" + CTextScript::kKoreanPath, SampleTextScript(platform::codepage::kCp949)) &&
           WriteTextScript(gameDir + "/" + CTextScript::kChinesePath, SampleTextScript(platform::codepage::kGbk)) &&
           SetSampleSetting(gameDir, CTextScript::kLanguageKey, "ko");
});

}  // namespace
