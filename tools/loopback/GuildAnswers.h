#pragma once
// The loopback server's guilds: the sample guild the first sample character leads (members of
// several ranks, some online, and two applicants), a directory of generated guilds that admit
// whoever applies while they have room, and guilds the player founds. It answers every guild
// request on the placed character's record, whose guild name and rank it changes; the rosters last
// for the run, the record's name and rank go back to the account file.
#include <cstdint>
#include <string>
#include <vector>

#include "world/CharacterRecord.h"

class GuildAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    // The sample guild and its people besides its master, the first sample character (UTF-8; held
    // and sent in the sample's code page): the vice-master, the holders of posts 5 (away) and 3, two
    // members (one away) and two applicants (one away).
    static constexpr const char* kSampleGuild = "월검문";
    static constexpr const char *kSunmi = "선미", *kDokgo = "독고준", *kHaneul = "하늘", *kCheolsu = "철수",
                                *kAreum = "아름", *kYeonhwa = "연화", *kMugeuk = "무극";
    static constexpr size_t kDirectoryGuilds = 36;    // generated, beside the sample guild
    static constexpr uint16_t kDirectoryChunk = 10;   // entries in one 0x77e
    static constexpr uint8_t kMaster = 13, kViceMaster = 12, kMember = 1;
    static constexpr uint16_t kWarningHours = 48;

    GuildAnswers();

    // The guild requests it answers (0x795 included, which gets its answer only when it is allowed).
    static bool Handles(uint16_t type);
    // The answers to one guild request (type first) of the placed character `player`.
    Packets Answer(const std::vector<uint8_t>& request, CharacterRecord& player);

    // Seats a character of the account in the guild its record names (offline), so the guild's
    // master and members are known before they enter; a guild nobody knows is founded for it.
    void Seat(const CharacterRecord& record);
    // The placed character goes online in its guild (a guild the record names but nobody knows is
    // founded anew around it); its guild's lists, the applicants only for an officer. None without a guild.
    Packets Place(CharacterRecord& player);

    // '#apply': the other player applies to the player's guild; '#warn': the guild warning of the
    // kind the text gives (3 when none: the dissolving one). None without a guild.
    Packets OtherPlayerApplies(const CharacterRecord& player);
    Packets Warn(const CharacterRecord& player, const std::string& text);

    // The directory as the chunks of 0x77e carry it.
    Packets Directory() const;
    // The name of generated guild i (UTF-8), which the directory lists after the sample guild.
    static std::string DirectoryGuildName(size_t i);

    struct Member {
        std::string name;
        uint8_t rank = kMember;
        uint8_t school = 1;
        uint8_t level = 1;
        uint16_t online = 0;
    };
    struct Guild {
        std::string name;
        std::vector<Member> members;      // the master among them
        std::vector<Member> applicants;
        uint16_t unnamed = 0;             // members the directory counts beyond the named ones
        uint16_t limit = 0;               // members it takes
        uint8_t number = 1;               // the directory's number column
        uint8_t titleGrade = 1;           // the master's title
        uint8_t flag = 1;
        bool admitsAtOnce = false;        // a generated guild: its absent master admits every applicant
    };
    // The guild of that name, or null.
    const Guild* FindGuild(const std::string& name) const;

private:
    Guild* Find(const std::string& name);
    // The player's guild and own member entry, both null without a guild.
    Guild* GuildOf(const CharacterRecord& player, Member** self = nullptr);

    Packets Create(const std::string& name, CharacterRecord& player);
    Packets Apply(const std::string& name, CharacterRecord& player);
    Packets Accept(const std::string& name, CharacterRecord& player);
    Packets Refuse(const std::string& name, CharacterRecord& player);
    Packets SetRank(const std::string& name, uint8_t rank, CharacterRecord& player);
    Packets Remove(const std::string& name, uint8_t mode, CharacterRecord& player);
    Packets Disband(const std::string& name, CharacterRecord& player);
    Packets Leave(CharacterRecord& player);
    Packets RankCodes(CharacterRecord& player);
    Packets Candidates(CharacterRecord& player);
    // 0x76f of the guild: its members, and its applicants when `officer`.
    static std::vector<uint8_t> Lists(const Guild& guild, bool officer);
    void Drop(const std::string& guild);
    // A character that joined or founded a guild applies to none any more.
    void Withdraw(const std::string& name);

    std::vector<Guild> m_guilds;   // the sample guild, then the generated ones, then the founded ones
    std::vector<std::string> m_disbanded;   // this run's: a record still naming one has lost it
    std::string m_online;          // the placed character's name
};
