// What the game server may send to the chat and party windows, and what a player may type on the
// chat line: the first byte picks a packet type or the parser, the second sets who the player is,
// the rest is the body or the typed line. The log must stay within its records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "platform/System.h"
#include "tools/sampledata/SampleTexts.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/items/GameOptions.h"
#include "windows/social/CChatWindow.h"
#include "world/CMyCharacter.h"

namespace {

// The first input byte indexes this table and then the party table: 0 to 15 are chat packets, 16
// to 24 party packets, and 25 upwards goes to the line parser. Adding or reordering entries
// changes what a stored input means.
constexpr uint16_t kChatTypes[] = {0x3ED, 0x3EE, 0x3EF, 0x3F1, 0x3F2, 0x3F3, 0x3F4, 0x3F7, 0x3F8,
                                   0x3FA, 0x3FB, 0x741, 0x744, 0x748, 0x775, 0x784};
constexpr uint16_t kPartyTypes[] = {0x780, 0x781, 0x782, 0x783, 0x785, 0x786, 0x787, 0x788, 0x789};
constexpr size_t kChatTypeCount = sizeof kChatTypes / sizeof kChatTypes[0];
constexpr size_t kPartyTypeCount = sizeof kPartyTypes / sizeof kPartyTypes[0];

struct World {
    World() {
        platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {});
        // Requests the windows send in answer are swallowed here.
        NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
        const std::vector<std::string> lines = SampleTextScript(platform::codepage::kCp949);
        TextScript = std::make_unique<CTextScript>();
        TextScript->LoadForLanguageId(0x0412);
        for (const std::string& l : lines) TextScript->AddLine(l.c_str());
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->isLocal = 1;
        LocalPlayer->record.SetName("me01");
        menus.scene = &scene;
        menus.guildData = std::make_unique<CGuildData>();
        menus.chatWindow.SetManager(&menus);
        menus.partyMenu.SetManager(&menus);
    }
    // Declared before menus, which keeps its address, so it is destroyed after them.
    CGameSceneLink scene;
    CMenuManager menus;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first call and shared by all later inputs, so state that is not reset below
    // carries over.
    static World world;
    // Both control bytes are required, but the body may be empty.
    if (size < 2) return 0;
    CChatWindow& chat = world.menus.chatWindow;
    // Each of the low six bits switches one setting: 0x05 gives gmFlag 1, energy 100, no chat ban
    // and action 3.
    const uint8_t who = data[1];
    LocalPlayer->record.gmFlag = who & 1;
    LocalPlayer->record.chatBan = int16_t(who & 2 ? 5 : 0);
    LocalPlayer->record.energy = int16_t(who & 4 ? 100 : 0);
    LocalPlayer->action = who & 8 ? 1 : 3;
    GameOptions.fill(who & 16 ? 1 : 0);
    FirstEntryFlag = who & 32 ? 1 : 0;
    // A request left pending by an earlier input would otherwise affect this one.
    chat.requestPending = 0;
    const uint8_t* body = data + 2;
    const uint32_t length = uint32_t(size - 2);
    const uint8_t pick = data[0];
    if (pick < kChatTypeCount) {
        chat.OnPacket(kChatTypes[pick], body, length);
    } else if (pick < kChatTypeCount + kPartyTypeCount) {
        // A first byte of 20 becomes index 4, packet type 0x785.
        world.menus.partyMenu.OnPacket(kPartyTypes[pick - kChatTypeCount], body, length);
    } else {
        std::string line(reinterpret_cast<const char*>(body), std::min<size_t>(length, 255));
        // Cut at the first NUL, where the parser's C string ends anyway.
        line.resize(strnlen(line.c_str(), line.size()));
        chat.ParseChatLine(line.c_str());
    }
    // strnlen returns the full array size when it finds no NUL, so this traps on an unterminated
    // text or name.
    for (const ChatLogLine& l : chat.log)
        if (strnlen(l.text, sizeof l.text) >= sizeof l.text || strnlen(l.name, sizeof l.name) >= sizeof l.name)
            __builtin_trap();
    // The log outlives the input, so it is emptied past 200 lines to keep a long run from growing
    // without end.
    if (chat.log.size() > 200) chat.log.clear();
    chat.ClearFloodList();
    return 0;
}
