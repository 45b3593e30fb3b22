#pragma once
// The text script: numbered UI text lines in the installation's language, and the built-in message
// formatters with a Korean and a Chinese format each. Text is bytes in the language's code page.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

class CTextScript {
public:
    enum Language : uint8_t { kNone = 0, kKorean = 1, kChinese = 2 };
    static constexpr const char* kKoreanPath = "menu/textscript_k.kxt";
    static constexpr const char* kChinesePath = "menu/textscript_c.kxt";
    // client.ini: "ko", "zh" or a system language identifier such as 0x0C04; the locale otherwise.
    static constexpr const char* kLanguageKey = "language";

    CTextScript();
    virtual ~CTextScript();

    // Picks the language from the system language identifier and loads its file: 1 loaded, 0 not
    // (also for a language that is neither Korean nor Chinese, which leaves the language 0).
    int LoadForSystemLanguage();
    int LoadForLanguageId(uint16_t languageId);
    // Appends every line of a text file: 1 when it opened, 0 when not.
    int LoadFile(const std::string& path);
    // Appends the lines of a file's text (what LoadFile does once the file has read).
    void AddLines(std::string_view text);
    // Line N, or null when N is negative or past the last line; lives until Clear.
    const char* GetLine(int n) const;
    void AddLine(const char* text);   // a copy; null is ignored
    void Clear();
    uint32_t LineCount() const { return uint32_t(m_lines.size()); }
    uint8_t GetLanguage() const { return m_language; }

    // The system language identifier: client.ini's value, else the locale's (0 for neither
    // Korean nor Chinese).
    static uint16_t SystemLanguageId();
    static uint8_t LanguageOfId(uint16_t languageId);

    // The formatters write the message of the script's language into out, cut to its size, and
    // leave out untouched for language 0. Names taken from packets are passed as views no longer
    // than their field.
    void FormatChatBanLifted(char* out, size_t size, std::string_view name) const;
    void FormatChatBanned(char* out, size_t size, std::string_view name, int minutes) const;
    void FormatWhisperRejectAdded(char* out, size_t size, std::string_view name) const;
    void FormatTradeRequestReceived(char* out, size_t size, std::string_view name) const;
    void FormatWhisperRejectRemoved(char* out, size_t size, std::string_view name) const;
    void FormatGuildAdmissionAccepted(char* out, size_t size, std::string_view guild) const;
    void FormatGuildAdmitGranted(char* out, size_t size, std::string_view name) const;
    void FormatGuildAdmitRefused(char* out, size_t size, std::string_view name) const;
    void FormatGuildAdmissionRefused(char* out, size_t size, std::string_view guild) const;
    void FormatGuildMasterHandedToYou(char* out, size_t size, std::string_view name) const;
    void FormatGuildBecameMaster(char* out, size_t size, std::string_view guild) const;
    void FormatGuildRankReceived(char* out, size_t size, std::string_view guild, std::string_view rank) const;
    void FormatGuildYouDismissed(char* out, size_t size, std::string_view guild) const;
    void FormatGuildMemberDismissed(char* out, size_t size, std::string_view name) const;
    void FormatGuildYouExpelled(char* out, size_t size, std::string_view guild) const;
    void FormatGuildMemberExpelled(char* out, size_t size, std::string_view name) const;
    void FormatGuildApplicationReceived(char* out, size_t size, std::string_view name) const;
    void FormatPartyJoined(char* out, size_t size, std::string_view leader) const;
    void FormatPartyMemberJoined(char* out, size_t size, std::string_view name) const;
    void FormatPartyInviteReceived(char* out, size_t size, std::string_view name) const;
    void FormatPartyInviteDeclined(char* out, size_t size, std::string_view name) const;
    void FormatPartyYouLeftNewLeader(char* out, size_t size, std::string_view newLeader) const;
    void FormatPartyMemberLeftNewLeader(char* out, size_t size, std::string_view name, std::string_view newLeader) const;
    void FormatPartyMemberLeft(char* out, size_t size, std::string_view name) const;
    void FormatPartyMemberKicked(char* out, size_t size, std::string_view name) const;
    void FormatPartyInviteRefused(char* out, size_t size, std::string_view name) const;
    void FormatGuildRankAppointed(char* out, size_t size, std::string_view name, std::string_view rank) const;
    void FormatGuildMemberExpelledByYou(char* out, size_t size, std::string_view name) const;
    void FormatGuildRankRemoved(char* out, size_t size, std::string_view name) const;
    void FormatGuildMasterHandedOver(char* out, size_t size, std::string_view name) const;
    void FormatGuildMemberDismissedByYou(char* out, size_t size, std::string_view name) const;
    void FormatTitleChanged(char* out, size_t size, std::string_view oldTitle, std::string_view newTitle) const;
    void FormatScreenshotSaved(char* out, size_t size, std::string_view fileName) const;
    void FormatGuildDissolveWarning(char* out, size_t size, int hours) const;
    void FormatGuildReorganiseWarning(char* out, size_t size, int hours) const;
    void FormatGuildAutoReorganiseWarning(char* out, size_t size, int hours) const;
    void FormatTradeRequestSent(char* out, size_t size, std::string_view name) const;
    void FormatPartyInviteSent(char* out, size_t size, std::string_view name) const;
    void FormatGuildMemberWithdrew(char* out, size_t size, std::string_view name) const;
    void FormatChatBannedNotice(char* out, size_t size, std::string_view name) const;

private:
    void Emit(int format, char* out, size_t size, ...) const;

    std::deque<std::string> m_lines;   // a deque keeps every line where it is as lines are added
    uint8_t m_language = kNone;
};

extern std::unique_ptr<CTextScript> TextScript;
