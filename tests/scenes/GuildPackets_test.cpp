// The guild packets the dispatcher applies to the guild data itself, and the guild warnings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenes/GameSceneFixture.h"
#include "windows/base/CGuildData.h"

namespace {

// Builds a body that begins with a 14-byte, zero-padded name field. The copy has no bound of its
// own, so a name must not be longer than 14 characters.
std::vector<uint8_t> Named(const std::string& name, std::vector<uint8_t> rest) {
    std::vector<uint8_t> body(14, 0);
    std::copy(name.begin(), name.end(), body.begin());
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

class GuildPackets : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        TextScript->LoadForLanguageId(0x0412);
        // The fixture never initialises the menus, so the guild data the packets write to is
        // created here.
        scene.menus.guildData = std::make_unique<CGuildData>();
    }
    CGuildData& guild() { return *scene.menus.guildData; }
};

TEST_F(GuildPackets, ListsLevelsAndOnlineReachTheGuildData) {
    std::vector<uint8_t> lists{2};
    for (const char* name : {"Kim", "Lee"}) {
        // After the name come rank 1 at offset 14 and level 30 at offset 16, which fills the
        // 20-byte record.
        const auto m = Named(name, {1, 2, 30, 0, 0, 0});
        lists.insert(lists.end(), m.begin(), m.end());
    }
    lists.push_back(0);
    Queue(Payload(0x76F, lists));
    // The same list twice gives two records per name. Later packets that name a member change the
    // first match, so Kim is index 0 and Lee index 1.
    Queue(Payload(0x76F, lists));
    Queue(Payload(0x77F, Named("Lee", {55})));
    Queue(Payload(0x78B, Named("Kim", {9, 0})));
    Queue(Payload(0x78B, Named("Lee", {1, 0})));
    // 0x78C carries only the name and sets the member's online value back to 0.
    Queue(Payload(0x78C, Named("Lee", {})));
    // A name not in the list must change nothing and add no member.
    Queue(Payload(0x77F, Named("Nobody", {80})));
    Queue(Payload(0x77F, {'K', 'i', 'm'}));   // short: dropped before any field is read
    scene.ProcessPackets();
    ASSERT_EQ(guild().MemberCount(), 4u) << "the second list appends";
    EXPECT_EQ(guild().GetMember(1)->level, 55);
    EXPECT_EQ(guild().GetMember(0)->level, 30);
    EXPECT_EQ(guild().GetMember(0)->online, 9) << "the value is kept as it came";
    EXPECT_EQ(guild().GetMember(1)->online, 0);
    // Any value other than zero counts as online: Kim's 9 counts once, and Lee and the two
    // duplicates are at 0.
    EXPECT_EQ(guild().CountOnline(), 1u);
}

TEST_F(GuildPackets, WarningsShowTheirLinesThenTheirFormats) {
    struct Case { const char* name; uint8_t kind; std::string previous, current; };
    char dissolve[200] = {}, reorganise[200] = {}, automatic[200] = {};
    // The expected texts are formatted with 12, the same number the packet carries as the bytes
    // 12, 0.
    TextScript->FormatGuildDissolveWarning(dissolve, sizeof dissolve, 12);
    TextScript->FormatGuildReorganiseWarning(reorganise, sizeof reorganise, 12);
    TextScript->FormatGuildAutoReorganiseWarning(automatic, sizeof automatic, 12);
    // An empty format would make the expected text empty and the comparison below worthless.
    ASSERT_NE(dissolve[0], 0);
    const Case kCases[] = {
        {"kind 3", 3, "line 364", dissolve},
        {"kind 4", 4, reorganise, automatic},
        {"kind 5 shows nothing", 5, "", ""},
    };
    for (const Case& c : kCases) {
        // A new scene for each kind, so notices of the previous one are not still showing. The
        // connection is global, so the queued frame reaches whichever scene processes packets
        // next.
        CGameScene fresh;
        Queue(Payload(0x78E, {c.kind, 12, 0}));
        fresh.ProcessPackets();
        // The notice line keeps 99 bytes of a text: each shown text starts its message.
        const std::string current = fresh.notices.timedLine[0].text, previous = fresh.notices.timedLine[1].text;
        // Emptiness is compared separately because an empty notice is a prefix of every text and
        // would pass the next check.
        EXPECT_EQ(current.empty(), c.current.empty()) << c.name;
        EXPECT_EQ(c.current.compare(0, current.size(), current), 0) << c.name << ": " << current;
        EXPECT_EQ(previous.empty(), c.previous.empty()) << c.name;
        EXPECT_EQ(c.previous.compare(0, previous.size(), previous), 0) << c.name << ": " << previous;
    }
}

}  // namespace
