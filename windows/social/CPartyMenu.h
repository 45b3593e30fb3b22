#pragma once
// The party window (window id 22): the party the server describes, its members' names and levels,
// the invitation question with its 30-second limit, and the buttons that start the party commands
// in the chat line. The name plates and the chat parser read the member list.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIWindow.h"

class ByteReader;
class CSocialMenus;

// 28 bytes, the same on the wire (0x785).
struct PartyMember {
    static constexpr size_t kSize = 28, kNameSize = 14;

    uint16_t id = 0;                // the member's object id
    char name[kNameSize] = {};      // NUL-terminated unless all 14 bytes are used
    uint8_t level = 0;              // changed by 0x786
    uint8_t reserved[3] = {};
    uint32_t barValue = 0;          // changed by 0x787
    uint32_t barMax = 0;

    // Reads 28 bytes; a short input fails the reader and gives an empty record.
    static PartyMember Read(ByteReader& in);
    std::string Name() const;   // the name, at most 14 bytes
};

class CPartyMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 22;
    static constexpr int kControlCount = 13, kPieceCount = 15;
    static constexpr int kSheetImages[2] = {26, 3};   // game-menu images
    static constexpr uint8_t kPrompt = 7;             // ChatPromptPurpose of the invitation
    static constexpr float kInvitationSeconds = 30.0f;
    static constexpr uint32_t kTextColour = 0x6C8A9C;

    // Where each piece lies on its sheet and the control rectangles; shared with the sample art.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();
    static const std::array<Rect, kControlCount>& ControlRects();

    CPartyMenu();
    void SetMenus(CSocialMenus* menus) { socialMenus = menus; }   // the social windows it reaches
    platform::text::Font Create() override;
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;
    void Draw() override;
    void Release() override;
    void OnControlClick(uint8_t control) override;
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;
    void Close() override;
    void Open() { openId = kId; }

    uint8_t HasParty() const { return uint8_t(members.size()); }   // the member count, 0 without a party
    PartyMember* MemberAt(uint8_t index);                          // null past the list
    PartyMember* FindMember(const uint16_t* id);                   // null for no list or no match
    const PartyMember* FindMember(const uint16_t* id) const;
    void AddMember(const PartyMember* member);                     // a copy is appended; null ignored
    int RemoveMember(uint16_t id);                                 // 1 removed, 0 none
    void ClearMembers() { members.clear(); }

    // 0x780 {name[14]} unless the name is the player's own; a name over 13 bytes is refused.
    void Invite(const char* name);
    void AnswerInvitation(const char* text);   // the typed answer to the invitation
    void TickInvitation();                     // once a frame: the invitation's time-out

    std::vector<std::unique_ptr<PartyMember>> members;   // member 0 leads
    float invitationTimer = 0.0f;                        // seconds left, 0 without a question
    std::string inviter;                                 // the name from the last 0x780

private:
    bool PlayerLeads() const;
    uint16_t PlayerId() const;
    std::string PlayerName() const;
    void MarkCharacter(uint16_t id);
    void OnMembers(ByteReader& in);
    void OnMemberLeft(uint16_t id);
    void OnMemberExpelled(uint16_t id);
    void Notice(const char* text);
    void NoticeLine(int line);

    CSocialMenus* socialMenus = nullptr;
};
