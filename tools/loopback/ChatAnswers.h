#pragma once
// The loopback game server's chat: talk echoed on its channel, whispers answered by the other player
// or refused as nobody's, the game-master commands, chat bans and the whisper-refusal list, and the
// '#' lines, whose first word picks what the server does (the other player's deeds among them).
// Every request the chat window sends once gets a chat packet back, so its next line may go.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameWorld;
class GuildAnswers;
class SocialAnswers;
struct CharacterRecord;

// What a '#' line acts on beside the chat: the placed character and the server's other answerers,
// the other player's party and trade side and the world it is shown in, with the world's clock (ms).
struct HashLineTargets {
    CharacterRecord* player = nullptr;
    GuildAnswers* guild = nullptr;
    SocialAnswers* social = nullptr;
    GameWorld* world = nullptr;
    std::function<uint32_t()> now = nullptr;
    uint16_t playerId = 0;   // the placed character's id, as each request names it
};

class ChatAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    void SetHashLineTargets(const HashLineTargets& targets) { m_targets = targets; }

    // The answers to a chat request (type first), or nothing when the request is not chat.
    std::optional<Packets> Answer(const std::vector<uint8_t>& request, const std::string& playerName,
                                  uint16_t playerId);

private:
    std::vector<std::string> m_refused;   // the player's whisper-refusal list
    HashLineTargets m_targets;
};
