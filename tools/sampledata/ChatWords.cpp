/*
 * Holds the chat words as one table of UTF-8 text keyed by script line number, and turns it into
 * strings encoded for one code page. The overlay step gets its words from the list builder and
 * writes them into a caller's script lines by index, so both see the same table and encoding. The
 * forbidden-word rows are built separately and share only the UTF-8 conversion. Nothing is cached
 * or changed between calls, so the functions can be called in any order.
 */
#include "tools/sampledata/ChatWords.h"

namespace {

// One script line in both languages. An entry holds just pointers to string literals, so the table
// can be constexpr and nothing has to be freed.
struct WordLine {
    // Used directly as a zero-based index into the script lines. The numbers rise through the
    // table with gaps, such as 0x1F5 and 0x1F6, and a line in a gap keeps the text it had. If a
    // number were entered twice, the later entry would win.
    int line;
    // UTF-8 here, converted on output. Latin words stand the same in both columns, so they come
    // out whichever script is chosen.
    const char* korean;
    const char* chinese;
};

// Commands keep the space their text follows; emotes and exact words have none.
constexpr WordLine kWords[] = {
    {0x19C, "/전음 ", "/密语 "},     {0x19D, "/w ", "/w "},
    {0x19E, "/외침 ", "/喊话 "},     {0x19F, "/s ", "/s "},
    {0x1A0, "/천하 ", "/天下 "},     {0x1A1, "/a ", "/a "},
    {0x1A2, "/지역 ", "/地区 "},     {0x1A3, "/r ", "/r "},
    {0x1A4, "/공지 ", "/公告 "},     {0x1A5, "/n ", "/n "},
    {0x1A6, "/알림 ", "/通知 "},     {0x1A7, "/t ", "/t "},
    {0x1A8, "/채금 ", "/禁言 "},     {0x1A9, "/ban ", "/ban "},
    {0x1AA, "/소환 ", "/召唤 "},     {0x1AB, "/call ", "/call "},
    {0x1AC, "/설정 ", "/设定 "},     {0x1AD, "/set ", "/set "},
    {0x1AE, "/지급 ", "/给予 "},     {0x1AF, "/give ", "/give "},
    {0x1B0, "/거부 ", "/拒绝 "},     {0x1B1, "/ig ", "/ig "},
    {0x1B2, "/허용 ", "/允许 "},     {0x1B3, "/unig ", "/unig "},
    {0x1B4, "/신고 ", "/举报 "},     {0x1B5, "/report ", "/report "},
    {0x1B6, "/fps", "/fps"},
    {0x1B7, "/초대 ", "/邀请 "},     {0x1B8, "/inv ", "/inv "},
    {0x1B9, "/해체", "/解散"},       {0x1BA, "/disband", "/disband"},
    {0x1BB, "/탈퇴", "/退出"},       {0x1BC, "/leave", "/leave"},
    {0x1BD, "/교환거부", "/拒绝交易"}, {0x1BE, "/notrade", "/notrade"},
    {0x1BF, "/교환허용", "/允许交易"}, {0x1C0, "/trade", "/trade"},
    {0x1C1, "/추방 ", "/踢出 "},     {0x1C2, "/kick ", "/kick "},
    {0x1C3, "/조 ", "/组 "},         {0x1C4, "/p ", "/p "},
    {0x1C5, "/문파 ", "/门派 "},     {0x1C6, "/g ", "/g "},
    // Emotes 1 to 23.
    {0x1C7, "/인사", "/问候"},   {0x1C8, "/hi", "/hi"},         {0x1C9, "/절", "/行礼"},     {0x1CA, "/bow", "/bow"},
    {0x1CB, "/박수", "/鼓掌"},   {0x1CC, "/clap", "/clap"},     {0x1CD, "/웃음", "/大笑"},   {0x1CE, "/laugh", "/laugh"},
    {0x1CF, "/울음", "/哭泣"},   {0x1D0, "/cry", "/cry"},       {0x1D1, "/화남", "/生气"},   {0x1D2, "/angry", "/angry"},
    {0x1D3, "/춤", "/跳舞"},     {0x1D4, "/dance", "/dance"},   {0x1D5, "/앉기", "/坐下"},   {0x1D6, "/sit", "/sit"},
    {0x1D7, "/손짓", "/招手"},   {0x1D8, "/wave", "/wave"},     {0x1D9, "/거절", "/摇头"},   {0x1DA, "/no", "/no"},
    {0x1DB, "/승낙", "/点头"},   {0x1DC, "/yes", "/yes"},       {0x1DD, "/도발", "/挑衅"},   {0x1DE, "/taunt", "/taunt"},
    {0x1DF, "/승리", "/胜利"},   {0x1E0, "/victory", "/victory"}, {0x1E1, "/사과", "/道歉"}, {0x1E2, "/sorry", "/sorry"},
    {0x1E3, "/감사", "/感谢"},   {0x1E4, "/thanks", "/thanks"}, {0x1E5, "/생각", "/思考"},   {0x1E6, "/think", "/think"},
    {0x1E7, "/놀람", "/惊讶"},   {0x1E8, "/wow", "/wow"},       {0x1E9, "/기합", "/运气"},   {0x1EA, "/focus", "/focus"},
    {0x1EB, "/포권", "/抱拳"},   {0x1EC, "/salute", "/salute"}, {0x1ED, "/명상", "/冥想"},   {0x1EE, "/meditate", "/meditate"},
    {0x1EF, "/잠", "/睡觉"},     {0x1F0, "/sleep", "/sleep"},   {0x1F1, "/만세", "/欢呼"},   {0x1F2, "/cheer", "/cheer"},
    {0x1F3, "/폭죽", "/爆竹"},   {0x1F4, "/fire", "/fire"},
    // Game options.
    {0x1F7, "/대화켬", "/开对话"},   {0x1F8, "/sayon", "/sayon"},     {0x1F9, "/대화끔", "/关对话"},   {0x1FA, "/sayoff", "/sayoff"},
    {0x1FB, "/외침켬", "/开喊话"},   {0x1FC, "/shouton", "/shouton"}, {0x1FD, "/외침끔", "/关喊话"},   {0x1FE, "/shoutoff", "/shoutoff"},
    {0x1FF, "/지역켬", "/开地区"},   {0x200, "/regionon", "/regionon"}, {0x201, "/지역끔", "/关地区"}, {0x202, "/regionoff", "/regionoff"},
    {0x203, "/천하켬", "/开天下"},   {0x204, "/worldon", "/worldon"}, {0x205, "/천하끔", "/关天下"},   {0x206, "/worldoff", "/worldoff"},
    {0x207, "/전음켬", "/开密语"},   {0x208, "/whisperon", "/whisperon"}, {0x209, "/전음끔", "/关密语"}, {0x20A, "/whisperoff", "/whisperoff"},
    {0x20B, "/조켬", "/开组"},       {0x20C, "/partyon", "/partyon"}, {0x20D, "/조끔", "/关组"},       {0x20E, "/partyoff", "/partyoff"},
    {0x20F, "/문파켬", "/开门派"},   {0x210, "/guildon", "/guildon"}, {0x211, "/문파끔", "/关门派"},   {0x212, "/guildoff", "/guildoff"},
    {0x213, "/파티거부", "/拒绝组队"}, {0x214, "/noparty", "/noparty"}, {0x215, "/파티허용", "/允许组队"}, {0x216, "/party", "/party"},
    {0x21B, "/거부목록", "/拒绝名单"}, {0x21C, "/iglist", "/iglist"},
    {0x21D, "전음 거부", "密语拒绝"}, {0x21E, "(없음)", "(无)"},
    // Emotes 24 and 25.
    {0x220, "/하품", "/哈欠"},   {0x221, "/yawn", "/yawn"},     {0x222, "/응원", "/加油"},   {0x223, "/go", "/go"},
};

}  // namespace

std::vector<std::pair<int, std::string>> ChatWordLines(platform::codepage::CodePage cp) {
    std::vector<std::pair<int, std::string>> out;
    for (const WordLine& w : kWords)
        out.emplace_back(w.line, platform::codepage::FromUtf8(cp == platform::codepage::kGbk ? w.chinese : w.korean, cp));
    return out;
}

// Overwrites whole lines in place and never grows the vector. With 0x1A0 lines, entries 0x19C to
// 0x19F are written and the rest skipped; an empty vector stays empty.
void ApplyChatWords(std::vector<std::string>& lines, platform::codepage::CodePage cp) {
    for (auto& [line, word] : ChatWordLines(cp))
        if (size_t(line) < lines.size()) lines[size_t(line)] = word;
}

// The rows mix encodings in one list, so it can't be decoded as a whole with a single code page.
// The plain ASCII rows have the same bytes in both.
std::vector<CurseRow> SampleCurseRows() {
    using platform::codepage::FromUtf8;
    return {
        {FromUtf8("바보", platform::codepage::kCp949), FromUtf8("친구", platform::codepage::kCp949)},
        {FromUtf8("멍청이", platform::codepage::kCp949), ""},
        {FromUtf8("笨蛋", platform::codepage::kGbk), FromUtf8("朋友", platform::codepage::kGbk)},
        {FromUtf8("混蛋", platform::codepage::kGbk), ""},
        {"badword", "*******"},
        {"foul", "fine"},
    };
}
