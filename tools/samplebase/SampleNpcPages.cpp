#include "tools/samplebase/SampleNpcPages.h"

#include <iterator>
#include <string>

#include "tools/samplebase/SampleCodePage.h"

const char* const kSampleDialogLabels[6] = {"대화", "사기", "팔기", "수리", "맡기기", "떠나기"};

namespace {

constexpr uint16_t kClose = 0xFFFF;

// Labels appended after the sample's own six; a page's buttons name labels by 1-based number.
const char* const kLabels[] = {"거래", "보관", "수련과 문파", "뒤로", "행낭에 넣기", "행낭에서 꺼내기", "창고에 맡기기",
                               "창고에서 찾기", "무공 수련", "상처 치료", "문파 목록", "문파 가입", "문파 창설"};
constexpr uint16_t kFirstLabel = 7;   // "거래"

uint16_t LabelNumber(const char* label) {
    const std::string l = label;
    for (uint16_t i = 0; i < std::size(kSampleDialogLabels); ++i)
        if (l == kSampleDialogLabels[i]) return uint16_t(i + 1);
    for (uint16_t i = 0; i < std::size(kLabels); ++i)
        if (l == kLabels[i]) return uint16_t(kFirstLabel + i);
    return 0;
}

// The window wraps a page inside its text area at any space and on either side of a syllable, as
// the system's word break does, so a page is written in lines of at most lineBytes bytes broken at
// its spaces.
std::string InPageLines(const std::string& text, size_t lineBytes) {
    std::string out, line;
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        if (!line.empty() && line.size() + 1 + word.size() > lineBytes) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = to + 1;
    }
    return out + line;
}

}  // namespace

const std::vector<SampleNpcPage>& SampleNpcPages() {
    static const std::vector<SampleNpcPage> pages = {
        {"어서 오시오, 나그네. 이 보부상 김씨가 물건을 사고팔고, 짐을 맡아 주고, 문파 소식도 알려 드리지요.",
         {2, 3, 4, kClose}, {"거래", "보관", "수련과 문파", "떠나기"}},
        {"내 물건을 사든지, 그쪽 물건을 팔든지, 낡은 장비를 고치든지 하시오.",
         {0xFFFE, 0xFFFD, 0xFFFC, 1}, {"사기", "팔기", "수리", "뒤로"}},
        {"행낭은 늘 그쪽과 함께 다니고, 나머지는 창고가 맡아 둡니다.",
         {0xFFFA, 0xFFFB, 0xFFF7, 0xFFF8, 1}, {"행낭에 넣기", "행낭에서 꺼내기", "창고에 맡기기", "창고에서 찾기", "뒤로"}},
        {"돈을 받고 해 드리는 일과 이 땅의 문파들이오.",
         {0xFFF3, 0xFFF2, 0xFFF4, 0xFFF5, 0xFFF6}, {"무공 수련", "상처 치료", "문파 목록", "문파 가입", "문파 창설"}},
    };
    return pages;
}

void AddSampleNpcDialogs(std::vector<DialogRecord>& dialogs, std::vector<DialogTextRecord>& texts,
                         std::vector<DialogButtonRecord>& buttons, size_t pageLineBytes) {
    for (const char* label : kLabels) {
        DialogButtonRecord b;
        b.label = InSampleCodePage(label);
        buttons.push_back(b);
    }
    const std::vector<SampleNpcPage>& pages = SampleNpcPages();
    if (dialogs.size() < pages.size()) dialogs.resize(pages.size());
    if (texts.size() < 248) texts.resize(248);
    for (size_t p = 0; p < pages.size(); ++p) {
        DialogRecord d;
        d.buttonCount = uint8_t(pages[p].buttons.size());
        for (size_t b = 0; b < pages[p].buttons.size(); ++b) d.buttonLabels[b] = LabelNumber(pages[p].buttons[b]);
        dialogs[p] = d;
        texts[p].text = InPageLines(InSampleCodePage(pages[p].text), pageLineBytes);
    }
    texts[236].text = InSampleCodePage("그쪽의 살생 기록은 ****점이오.");
    texts[238].text = InSampleCodePage("벌금 ***냥을 냈소. ****점이 남았소.");
    // The guild name dialog's instructions, for founding and for applying.
    texts[245].text = InSampleCodePage("세울 문파의 이름을 정하시오. 글자와 숫자만, 빈칸 없이.");
    texts[247].text = InSampleCodePage("들어갈 문파의 이름을 적으시오. 신청하기 전에 찾아봅니다.");
}

