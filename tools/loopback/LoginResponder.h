#pragma once
// The login side of the loopback server: one account of three character slots, kept in a file in the
// game folder so that a created character is still there at the next start, and the answers to the
// list, name-check, creation, deletion and delete-check requests.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "world/CharacterRecord.h"

class GameResponder;
class LoopbackServer;

class LoginResponder {
public:
    static constexpr size_t kEntrySize = 2022;         // one entry of the list answer
    static constexpr const char* kAccountFile = "loopback-account.bin";
    // The texts the delete check accepts: the word in Latin letters, and in the sample's language
    // (UTF-8 here; the client sends it in CP949, as a field that starts in Hangul mode types it).
    static constexpr const char* kCheckWord = "delete";
    static constexpr const char* kNativeCheckWord = "삭제";
    static constexpr const char* kGameAddress = "127.0.0.1";
    // The sample characters of slots 0 and 2 (UTF-8; the account holds them in the sample's code page).
    static constexpr const char* kFirstSampleName = "화랑";
    static constexpr const char* kSecondSampleName = "설화";

    struct Entry {
        uint16_t slot = 0;                              // 0..2
        uint16_t map = 1;
        CharacterRecord record;
    };

    // hostPath: the account file; gamePort: the port every entry and every creation answer names.
    LoginResponder(std::string hostPath, uint16_t gamePort);

    // Reads the account file; a missing or unreadable one is replaced by the two sample characters
    // (written at once). False only when the new file cannot be written.
    bool Load();
    bool Save() const;

    // The answers to one request payload (type first); none for a type the login server ignores.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request);

    // Answers every request on `login`, and accepts and logs the game side on `game`, answered by
    // `gameSide` when one is given; a new connection on either replaces the one before. Runs until `stop`.
    void Serve(LoopbackServer& login, LoopbackServer& game, const std::atomic<bool>& stop, GameResponder* gameSide = nullptr);

    const std::vector<Entry>& Entries() const { return m_entries; }
    void SetEntries(std::vector<Entry> entries) { m_entries = std::move(entries); }

    // The account a fresh game folder starts with: slot 0 a level-12 character of body type 1, a game
    // master leading the sample guild, with a staff, a staff art as its active skill and a resting
    // art in its stance slot, its inner energy short of its maximum; slot 2 a level-35 one of body
    // type 2 (high enough for the warp gates) without a guild. Both wear clothes.
    static std::vector<Entry> SampleCharacters();
    // The one bag and second store every sample character carries, which every loopback answerer and
    // end-to-end test agrees on. Bag slot 1 money 20000, 2 a worn wooden sword (the merchant repairs
    // and buys it), 3 a worn head scarf, 4 and 9 an upper and a lower garment, 5 ten potions (room
    // for 40 more), 6 herbs, 7 two upgrade stones, 8 a manual; second store slot 1 five potions, 2
    // trousers.
    static void GiveSampleInventory(CharacterRecord& record);
    // A record with the fields the character screens show, its maxima derived and its current values
    // full; the rest zero.
    static CharacterRecord MakeRecord(uint8_t bodyType, uint8_t school, const std::string& name, uint8_t level);
    // Sets the maximum life, inner energy and stamina as the select window derives them from the
    // stats and the options of the worn pieces, so that the server's values and the select panel's
    // agree; the current values are cut to them.
    static void DeriveMaxima(CharacterRecord& record);
    // The list answer's body for these entries (count byte first), slots in order.
    static std::vector<uint8_t> ListBody(const std::vector<Entry>& entries, uint16_t gamePort);

private:
    const Entry* FindSlot(int slot) const;
    std::vector<uint8_t> ListReply() const;
    std::vector<uint8_t> NameCheckReply(const std::vector<uint8_t>& request) const;
    std::vector<uint8_t> CreateReply(const std::vector<uint8_t>& request);
    std::vector<uint8_t> DeleteReply(const std::vector<uint8_t>& request);
    std::vector<uint8_t> DeleteCheckReply(const std::vector<uint8_t>& request) const;

    std::string m_hostPath;
    uint16_t m_gamePort;
    std::vector<Entry> m_entries;   // at most one a slot
};
