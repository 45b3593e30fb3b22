/*
 * Holds the lines of a language text file and writes the game's chat, guild, party and trade
 * messages in Korean or Chinese. The language comes from a setting or else from the system;
 * LoadForLanguageId remembers it and reads the matching file into numbered lines. The Format
 * methods do not use those lines: they pass a message number and arguments to Emit, which picks a
 * built-in format by the remembered language. Until a language is set, they leave the caller's
 * buffer untouched.
 */
#include "data/CTextScript.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/System.h"

// Starts out null, so an object has to be assigned before anything goes through this pointer.
std::unique_ptr<CTextScript> TextScript;

namespace {

// Each value is the row number of its text in kFormats, so the two lists must keep the same order.
// A value inserted here without a row in the same place shifts the messages after it.
enum Format {
    kChatBanLifted,
    kChatBanned,
    kWhisperRejectAdded,
    kTradeRequestReceived,
    kWhisperRejectRemoved,
    kGuildAdmissionAccepted,
    kGuildAdmitGranted,
    kGuildAdmitRefused,
    kGuildAdmissionRefused,
    kGuildMasterHandedToYou,
    kGuildBecameMaster,
    kGuildRankReceived,
    kGuildYouDismissed,
    kGuildMemberDismissed,
    kGuildYouExpelled,
    kGuildMemberExpelled,
    kGuildApplicationReceived,
    kPartyJoined,
    kPartyMemberJoined,
    kPartyInviteReceived,
    kPartyInviteDeclined,
    kPartyYouLeftNewLeader,
    kPartyMemberLeftNewLeader,
    kPartyMemberLeft,
    kPartyMemberKicked,
    kPartyInviteRefused,
    kGuildRankAppointed,
    kGuildMemberExpelledByYou,
    kGuildRankRemoved,
    kGuildMasterHandedOver,
    kGuildMemberDismissedByYou,
    kTitleChanged,
    kScreenshotSaved,
    kGuildDissolveWarning,
    kGuildReorganiseWarning,
    kGuildAutoReorganiseWarning,
    kTradeRequestSent,
    kPartyInviteSent,
    kGuildMemberWithdrew,
    kChatBannedNotice,
    // Must stay last, since it sizes kFormats. With too few rows the remaining ones would hold
    // null texts, and with too many the array does not compile.
    kFormatCount
};

// Korean in CP949; each Chinese format in the code page of the language it is written in, so the
// ones that stayed Korean show CP949 text in the Chinese client as well.
struct FormatText {
    // Both texts are written in UTF-8 and converted by Formats before use.
    const char* korean;
    const char* chinese;
    platform::codepage::CodePage chineseCodePage;
};

// The two texts of a row must take the same arguments in the same order, because Emit hands one
// argument list to whichever is chosen. The second row, for example, has %s and then %d in both
// languages, matching the name and minutes that FormatChatBanned passes. A changed placeholder
// needs the same change in the other text and in the calling method.
const FormatText kFormats[kFormatCount] = {
    {"%s의 채팅 금지가 해제 되었습니다.",
     "取消对%s的禁言惩罚.", platform::codepage::kGbk},
    {"%s가 %d분 동안 채팅이 금지 되었습니다.",
     "禁止%s聊天%d分钟.", platform::codepage::kGbk},
    {"%s님을 전음 거부 명단에 추가 하였습니다.",
     "把%s加到拒绝传音的名单里.", platform::codepage::kGbk},
    {"%s님이 교환을 신청했습니다. 승낙하시겠습니까?(Y/N)",
     "%s申请交易.是否答应?(Y/N)", platform::codepage::kGbk},
    {"%s님을 전음 거부 명단에서 삭제 하였습니다.",
     "把%s从拒绝传音名单里删除.", platform::codepage::kGbk},
    {"축하합니다. %s(문파)에서 입문을 허락하였습니다.",
     "祝贺你!%s（门派）允许你加入.", platform::codepage::kGbk},
    {"%s님의 입문을 허락하셨습니다.",
     "允许%s入门.", platform::codepage::kGbk},
    {"%s님의 입문을 거부하셨습니다.",
     "拒绝%s入门.", platform::codepage::kGbk},
    {"%s(문파)에서 당신의 입문을 거부하였습니다.",
     "%s(门派)拒绝你入门.", platform::codepage::kGbk},
    {"%s님께서 당신에게 문주를 이임하셨습니다.",
     "%s传位给你门主职位.", platform::codepage::kGbk},
    {"%s의 새로운 문주가 되셨습니다. 축하합니다.",
     "成了%s新门主.祝贺你!.", platform::codepage::kGbk},
    {"축하합니다. 문주님이 당신을 %s의 %s로 임명하셨습니다.",
     "祝贺你!门主把你任命为%s的%s.", platform::codepage::kGbk},
    {"당신은 %s에서 출문 되었습니다.",
     "你从%s退出.", platform::codepage::kGbk},
    {"%s님이 문파에서 출문 되었습니다.",
     "%s退出了门派.", platform::codepage::kGbk},
    {"당신은 %s에서 파문 되었습니다.명성수치가 감소되었습니다.",
     "당신은 %s에서 파문 되었습니다.명성수치가 감소되었습니다.", platform::codepage::kCp949},
    {"%s님이 문파에서 파문 되었습니다.",
     "%s被逐出门派.", platform::codepage::kGbk},
    {"%s님이 입문을 신청하셨습니다.",
     "%s申请入门.", platform::codepage::kGbk},
    {"%s님의 조에 합류하였습니다.",
     "成了%s的组员.", platform::codepage::kGbk},
    {"%s님이 조에 합류하였습니다.",
     "%s成了组员.", platform::codepage::kGbk},
    {"%s 님이 당신을 조원으로 초대합니다. 응하시겠습니까?(Y/N)",
     "%s招纳你为组员.答应吗?(N/Y)", platform::codepage::kGbk},
    {"%s님이 초대를 거절했습니다.",
     "%s拒绝招纳.", platform::codepage::kGbk},
    {"조에서 탈퇴하였습니다. %s님이 조장이 되었습니다.",
     "退出组队.%s成了组长.", platform::codepage::kGbk},
    {"%s님이 조에서 탈퇴하였습니다. %s님이 조장이 되었습니다.",
     "%s退出组队,%s成了组长.", platform::codepage::kGbk},
    {"%s님이 조에서 탈퇴하였습니다.",
     "%s退出组队.", platform::codepage::kGbk},
    {"%s님을 추방하였습니다.",
     "逐出%s.", platform::codepage::kGbk},
    {"%s 님의 초대를 거절하였습니다.",
     "拒绝了%s的招纳.", platform::codepage::kGbk},
    {"%s님을 %s로 임명하였습니다.",
     "把%s任命为%s.", platform::codepage::kGbk},
    {"%s님을 파문시켰습니다.문주의 명성수치가 감소되었습니다.",
     "逐出%s.", platform::codepage::kGbk},
    {"%s님의 직위를 해제하셨습니다.",
     "解除了%s的职位.", platform::codepage::kGbk},
    {"%s님에게 문주의 위를 임명하였습니다. 이제 일반문도가 되었습니다.",
     "任命%s为门主.现在你成了一般弟子.", platform::codepage::kGbk},
    {"%s님을 출문시켰습니다.",
     "逐出%s.", platform::codepage::kGbk},
    {"%s에서 %s로 칭호가 변경되었습니다.",
     "称号从%s变更为%s.", platform::codepage::kGbk},
    {"%s파일로 화면이 저장 되었습니다.",
     "画面以%s文件保存.", platform::codepage::kGbk},
    {"%d시간 이내에 5명이상이 되지 않으면 문파가 해체됩니다.",
     "在%d小时之内需有5人以上加入，否则门派就会解散.", platform::codepage::kGbk},
    {"%d시간이내에 문주의 명성에 맞게 문도정리 및 직위해제를 해야 합니다.",
     "请在%d小时之内调整帮派人数及职位，以符合你目前名声规定的帮派人数.", platform::codepage::kGbk},
    {"%d시간 내에 정리되지 않으면 임의적으로 정리 및 해제가 됩니다.",
     "如果在%d小时之内帮派人数及职位与你目前的名声不符，系统将随机调整.", platform::codepage::kGbk},
    {"%s님에게 교환을 신청하였습니다.",
     "%s申请交换..", platform::codepage::kGbk},
    {"%s님을 초대했습니다. 30초 동안 응답이 없으면 자동 취소됩니다.",
     "%s님을 초대했습니다. 30초 동안 응답이 없으면 자동 취소됩니다.", platform::codepage::kCp949},
    {"%s님이 문파에서 탈퇴하였습니다..",
     "%s님이 문파에서 탈퇴하였습니다.", platform::codepage::kCp949},
    {"%s님은 현재 채팅 금지 상태입니다.",
     "%s님은 현재 채팅 금지 상태입니다.", platform::codepage::kCp949},
};

struct ConvertedFormat {
    std::string korean, chinese;
};

// Converted once, at the first message.
const std::vector<ConvertedFormat>& Formats() {
    // A function-local static: it is initialised once, even when several threads arrive together,
    // and then lives until the program ends, so the returned reference stays valid.
    static const std::vector<ConvertedFormat> formats = [] {
        std::vector<ConvertedFormat> v;
        for (const FormatText& f : kFormats) {
            // Rows are appended in table order, which keeps a Format value usable as an index here
            // too.
            v.push_back({platform::codepage::FromUtf8(f.korean, platform::codepage::kCp949),
                         platform::codepage::FromUtf8(f.chinese, f.chineseCodePage)});
        }
        return v;
    }();
    return formats;
}

// Cuts at the first NUL, so a view over a fixed-size field holding "Kim" and padding gives just
// "Kim". Without a NUL, find returns npos and the whole view is taken. The copy also supplies the
// terminator that %s needs and a string_view does not promise.
std::string Text(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

}  // namespace

CTextScript::CTextScript() = default;

CTextScript::~CTextScript() { Clear(); }

// The setting wins over the system. Once it is not empty, the system language is not consulted, so
// an unusable value gives 0, meaning no language.
uint16_t CTextScript::SystemLanguageId() {
    std::string value = platform::settings::Get(kLanguageKey, "");
    if (!value.empty()) {
        if (value == "ko") return 0x0412;
        if (value == "zh") return 0x0804;
        long long id = platform::settings::GetInt(kLanguageKey, 0);
        // The range is checked on the wide value before narrowing; otherwise 66578 (0x10412) would
        // be cut down to 0x0412 and pass for Korean.
        return id > 0 && id <= 0xFFFF ? uint16_t(id) : 0;
    }
    switch (platform::sys::GetSystemLanguage()) {
    case platform::sys::kLangKorean: return 0x0412;
    case platform::sys::kLangChinese: return 0x0804;
    default: return 0;
    }
}

// These are Windows language ids, whose low ten bits name the main language: 0x12 is Korean and
// 0x04 is Chinese. The ids are listed one by one, so a regional variant not named here gives
// kNone.
uint8_t CTextScript::LanguageOfId(uint16_t languageId) {
    switch (languageId) {
    case 0x0412: case 0x0812: return kKorean;
    case 0x0404: case 0x0804: case 0x0C04: case 0x1004: return kChinese;
    default: return kNone;
    }
}

int CTextScript::LoadForSystemLanguage() { return LoadForLanguageId(SystemLanguageId()); }

// Returns 1 when the file was read and 0 otherwise. An unsupported id returns before anything
// changes, so lines and language stay as they were.
int CTextScript::LoadForLanguageId(uint16_t languageId) {
    uint8_t language = LanguageOfId(languageId);
    if (language == kNone) return 0;
    int loaded = LoadFile(language == kKorean ? kKoreanPath : kChinesePath);
    // The message formats are built in, so setting this after a failed load still lets the Format
    // methods work.
    m_language = language;   // whether or not the file loaded
    return loaded;
}

// Appends to the lines already held; call Clear first to replace them, or the new lines get
// numbers after the old ones. An empty file counts as read and returns 1.
int CTextScript::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes)) return 0;
    // The view points into the local buffer, which is gone after return; AddLines stores its own
    // copies of the lines.
    AddLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return 1;
}

// Splits at newlines and keeps blank lines, because GetLine finds text by its number. "a\r\n\r\nb"
// gives "a", "" and "b", while a newline at the very end adds no extra empty line.
void CTextScript::AddLines(std::string_view text) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Text mode: a carriage return before the newline goes with it.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_lines.emplace_back(line);
        // A last line without a newline has npos as its end; emptying the view there stops the
        // loop and avoids computing npos + 1.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

// Numbers start at 0. Use the pointer before lines are next added or cleared, since either may
// move or destroy the string behind it.
const char* CTextScript::GetLine(int n) const {
    if (n < 0 || size_t(n) >= m_lines.size()) return nullptr;
    return m_lines[size_t(n)].c_str();
}

// Adds the text as a single line even if it contains newlines; null is ignored and takes no
// number.
void CTextScript::AddLine(const char* text) {
    if (text) m_lines.emplace_back(text);
}

// Drops the lines but not the language, so messages are still formatted afterwards.
void CTextScript::Clear() { m_lines.clear(); }

// Common end of the Format methods. Arguments are unchecked against the format, so their types and
// order must fit the chosen row. Names go in byte for byte with no conversion and should already
// be in the code page of the message.
void CTextScript::Emit(int format, char* out, size_t size, ...) const {
    if (!out || size == 0 || (m_language != kKorean && m_language != kChinese)) return;
    // The number is not range-checked; it must be a Format value below kFormatCount.
    const ConvertedFormat& f = Formats()[size_t(format)];
    va_list args;
    va_start(args, size);
    // Writes at most size - 1 bytes and a terminating NUL, cutting longer text. The limit counts
    // bytes, not characters, and a Korean or Chinese character takes two in these code pages.
    std::vsnprintf(out, size, (m_language == kKorean ? f.korean : f.chinese).c_str(), args);
    va_end(args);
}

// The pattern of the methods below: the temporary string from Text lives until the full call ends,
// so its c_str() is valid while Emit reads it. Storing that pointer in a variable first would
// leave it dangling.
void CTextScript::FormatChatBanLifted(char* out, size_t size, std::string_view name) const {
    Emit(kChatBanLifted, out, size, Text(name).c_str());
}

// The minutes go in as an int for %d, after the name.
void CTextScript::FormatChatBanned(char* out, size_t size, std::string_view name, int minutes) const {
    Emit(kChatBanned, out, size, Text(name).c_str(), minutes);
}

void CTextScript::FormatWhisperRejectAdded(char* out, size_t size, std::string_view name) const {
    Emit(kWhisperRejectAdded, out, size, Text(name).c_str());
}

// The (Y/N) question is part of the text; this method only writes it and handles no answer.
void CTextScript::FormatTradeRequestReceived(char* out, size_t size, std::string_view name) const {
    Emit(kTradeRequestReceived, out, size, Text(name).c_str());
}

void CTextScript::FormatWhisperRejectRemoved(char* out, size_t size, std::string_view name) const {
    Emit(kWhisperRejectRemoved, out, size, Text(name).c_str());
}

// The format itself adds the word for a sect in brackets, so pass the bare guild name.
void CTextScript::FormatGuildAdmissionAccepted(char* out, size_t size, std::string_view guild) const {
    Emit(kGuildAdmissionAccepted, out, size, Text(guild).c_str());
}

// Addressed to the one who decides on an applicant, so the argument is the applicant's name; the
// applicant's own message takes the guild's name instead.
void CTextScript::FormatGuildAdmitGranted(char* out, size_t size, std::string_view name) const {
    Emit(kGuildAdmitGranted, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildAdmitRefused(char* out, size_t size, std::string_view name) const {
    Emit(kGuildAdmitRefused, out, size, Text(name).c_str());
}

// The applicant's side of a refusal, naming the guild; FormatGuildAdmitRefused is the other side.
void CTextScript::FormatGuildAdmissionRefused(char* out, size_t size, std::string_view guild) const {
    Emit(kGuildAdmissionRefused, out, size, Text(guild).c_str());
}

void CTextScript::FormatGuildMasterHandedToYou(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMasterHandedToYou, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildBecameMaster(char* out, size_t size, std::string_view guild) const {
    Emit(kGuildBecameMaster, out, size, Text(guild).c_str());
}

// Guild first and rank second, while FormatGuildRankAppointed takes a member's name before the
// rank.
void CTextScript::FormatGuildRankReceived(char* out, size_t size, std::string_view guild, std::string_view rank) const {
    Emit(kGuildRankReceived, out, size, Text(guild).c_str(), Text(rank).c_str());
}

void CTextScript::FormatGuildYouDismissed(char* out, size_t size, std::string_view guild) const {
    Emit(kGuildYouDismissed, out, size, Text(guild).c_str());
}

void CTextScript::FormatGuildMemberDismissed(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMemberDismissed, out, size, Text(name).c_str());
}

// The Chinese entry of this row is Korean text in CP949, so both languages show the same sentence.
void CTextScript::FormatGuildYouExpelled(char* out, size_t size, std::string_view guild) const {
    Emit(kGuildYouExpelled, out, size, Text(guild).c_str());
}

void CTextScript::FormatGuildMemberExpelled(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMemberExpelled, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildApplicationReceived(char* out, size_t size, std::string_view name) const {
    Emit(kGuildApplicationReceived, out, size, Text(name).c_str());
}

// Tells the new member whose party was joined; the others get FormatPartyMemberJoined with the new
// member's name.
void CTextScript::FormatPartyJoined(char* out, size_t size, std::string_view leader) const {
    Emit(kPartyJoined, out, size, Text(leader).c_str());
}

void CTextScript::FormatPartyMemberJoined(char* out, size_t size, std::string_view name) const {
    Emit(kPartyMemberJoined, out, size, Text(name).c_str());
}

void CTextScript::FormatPartyInviteReceived(char* out, size_t size, std::string_view name) const {
    Emit(kPartyInviteReceived, out, size, Text(name).c_str());
}

// Here the named player turned down an invitation; in FormatPartyInviteRefused the reader turned
// down the named player's.
void CTextScript::FormatPartyInviteDeclined(char* out, size_t size, std::string_view name) const {
    Emit(kPartyInviteDeclined, out, size, Text(name).c_str());
}

// The reader is the one who left, so the single name is the new leader's.
void CTextScript::FormatPartyYouLeftNewLeader(char* out, size_t size, std::string_view newLeader) const {
    Emit(kPartyYouLeftNewLeader, out, size, Text(newLeader).c_str());
}

// The leaver comes first and the new leader second. Both are strings, so a swap would compile and
// report the wrong player as leader.
void CTextScript::FormatPartyMemberLeftNewLeader(char* out, size_t size, std::string_view name, std::string_view newLeader) const {
    Emit(kPartyMemberLeftNewLeader, out, size, Text(name).c_str(), Text(newLeader).c_str());
}

// For a departure that leaves the leader unchanged; it names the leaver alone.
void CTextScript::FormatPartyMemberLeft(char* out, size_t size, std::string_view name) const {
    Emit(kPartyMemberLeft, out, size, Text(name).c_str());
}

void CTextScript::FormatPartyMemberKicked(char* out, size_t size, std::string_view name) const {
    Emit(kPartyMemberKicked, out, size, Text(name).c_str());
}

void CTextScript::FormatPartyInviteRefused(char* out, size_t size, std::string_view name) const {
    Emit(kPartyInviteRefused, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildRankAppointed(char* out, size_t size, std::string_view name, std::string_view rank) const {
    Emit(kGuildRankAppointed, out, size, Text(name).c_str(), Text(rank).c_str());
}

// The Korean text adds that the guild master's fame has dropped, but the Chinese one says only
// that the member was expelled. That Chinese text is also used for a party kick and for
// FormatGuildMemberDismissedByYou.
void CTextScript::FormatGuildMemberExpelledByYou(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMemberExpelledByYou, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildRankRemoved(char* out, size_t size, std::string_view name) const {
    Emit(kGuildRankRemoved, out, size, Text(name).c_str());
}

// The text also tells the reader that they are now an ordinary member, so it suits the former
// master and nobody else.
void CTextScript::FormatGuildMasterHandedOver(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMasterHandedOver, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildMemberDismissedByYou(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMemberDismissedByYou, out, size, Text(name).c_str());
}

// Old title first, then the new one: the sentence reads "from %s to %s".
void CTextScript::FormatTitleChanged(char* out, size_t size, std::string_view oldTitle, std::string_view newTitle) const {
    Emit(kTitleChanged, out, size, Text(oldTitle).c_str(), Text(newTitle).c_str());
}

void CTextScript::FormatScreenshotSaved(char* out, size_t size, std::string_view fileName) const {
    Emit(kScreenshotSaved, out, size, Text(fileName).c_str());
}

// The hours fill %d directly and need no Text. The minimum of five members is written into the
// sentences, so a change of that rule means editing both texts.
void CTextScript::FormatGuildDissolveWarning(char* out, size_t size, int hours) const {
    Emit(kGuildDissolveWarning, out, size, hours);
}

void CTextScript::FormatGuildReorganiseWarning(char* out, size_t size, int hours) const {
    Emit(kGuildReorganiseWarning, out, size, hours);
}

// Follows on from FormatGuildReorganiseWarning: that one asks for members and ranks to be brought
// in line with the master's fame, this one says what happens by itself if they are not.
void CTextScript::FormatGuildAutoReorganiseWarning(char* out, size_t size, int hours) const {
    Emit(kGuildAutoReorganiseWarning, out, size, hours);
}

void CTextScript::FormatTradeRequestSent(char* out, size_t size, std::string_view name) const {
    Emit(kTradeRequestSent, out, size, Text(name).c_str());
}

// The 30 seconds are fixed in the text and not passed in, so they must be edited there if the
// waiting time changes. The sentence is Korean in both languages.
void CTextScript::FormatPartyInviteSent(char* out, size_t size, std::string_view name) const {
    Emit(kPartyInviteSent, out, size, Text(name).c_str());
}

void CTextScript::FormatGuildMemberWithdrew(char* out, size_t size, std::string_view name) const {
    Emit(kGuildMemberWithdrew, out, size, Text(name).c_str());
}

// States that the named player is currently banned from chat and, unlike FormatChatBanned, gives
// no duration. This row is Korean for both languages as well.
void CTextScript::FormatChatBannedNotice(char* out, size_t size, std::string_view name) const {
    Emit(kChatBannedNotice, out, size, Text(name).c_str());
}
