#pragma once
// The loopback game server's chat: talk echoed on its channel, whispers answered by the other player
// or refused as nobody's, the game-master commands, chat bans and the whisper-refusal list. Every
// request the chat window sends once gets a chat packet back, so its next line may go. A '#' line
// (0x3e8) names by its first word something the other player does of its own accord.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/lib/SocialAnswers.h"

class GameWorld;

class ChatAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    // What the '#' lines act on: the other player's party and trade side, the world it is shown in,
    // the placed character and the world's clock (ms). Without a side, its lines answer nothing.
    struct Stage {
        SocialAnswers* social = nullptr;
        GameWorld* world = nullptr;
        const CharacterRecord* player = nullptr;
        uint16_t playerId = 0;
        std::function<uint32_t()> now;
    };
    void SetStage(Stage stage) { m_stage = std::move(stage); }

    // The answers to a chat request (type first), or nothing when the request is not chat.
    std::optional<Packets> Answer(const std::vector<uint8_t>& request, const std::string& playerName,
                                  uint16_t playerId);

private:
    // One '#' word and what it sets going; `rest` is the line after the word and its space.
    struct HashWord {
        const char* word;
        Packets (ChatAnswers::*act)(const std::string& rest);
    };
    static const HashWord kHashWords[];

    Packets HashLine(const std::string& line);
    Packets OtherInvites(const std::string& rest);
    Packets OtherLeaves(const std::string& rest);
    Packets OtherLevelsUp(const std::string& rest);
    Packets OtherIsHurt(const std::string& rest);
    Packets OtherGoesAway(const std::string& rest);
    Packets OtherComesBack(const std::string& rest);
    Packets OtherAsksTrade(const std::string& rest);
    Packets Social(SocialAnswers::Deed deed);
    uint32_t Now() const { return m_stage.now ? m_stage.now() : 0; }

    std::vector<std::string> m_refused;   // the player's whisper-refusal list
    Stage m_stage;
};
