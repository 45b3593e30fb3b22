#pragma once
// The other players, the npcs and the monsters the server has shown: owned, found by id or by tile,
// advanced once a frame and drawn around the local player. Dead monsters move to a list of their
// own, where they lie until the server removes them.
#include <cstdint>
#include <list>
#include <memory>

#include "gfx/Vector3.h"

class CCharacter;
class CMonster;
class CNpc;

class CObjectManager {
public:
    static constexpr int kDrawRadius = 16;    // tiles around the player for bodies and effects
    static constexpr int kLabelRadius = 13;   // and for labels

    CObjectManager();
    virtual ~CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;

    // The local player the Any-finds and the drawing radius ask first; null for none.
    void SetPlayer(CCharacter* player) { m_player = player; }

    void AddCharacter(std::unique_ptr<CCharacter> character);
    void AddNpc(std::unique_ptr<CNpc> npc);
    void AddMonster(std::unique_ptr<CMonster> monster);
    bool RemoveCharacter(uint16_t id);
    bool RemoveNpc(uint16_t id);
    bool RemoveMonster(uint16_t id);          // the live list first, then the dying one
    void ClearCharacters();
    void ClearNpcs();
    void ClearMonsters();                     // live and dying

    CCharacter* FindCharacter(uint16_t id) const;
    CNpc* FindNpc(uint16_t id) const;
    CMonster* FindMonster(uint16_t id) const;   // live monsters only
    CCharacter* FindAnyCharacter(uint16_t id) const;
    CCharacter* FindCharacterAt(const Vector3& tile) const;
    CNpc* FindNpcAt(const Vector3& tile) const;
    CMonster* FindMonsterAt(const Vector3& tile) const;
    CCharacter* FindAnyCharacterAt(const Vector3& tile) const;
    CCharacter* FindOtherCharacterAt(uint16_t id, const Vector3& tile) const;
    CCharacter* FindCharacterNear(const Vector3& tile, const Vector3& world) const;
    CMonster* FindMonsterNear(const Vector3& tile, const Vector3& world) const;

    void UpdateAll();
    void DrawAll3D();
    void DrawCharacterEffects();
    void DrawLabels();

    const std::list<std::unique_ptr<CCharacter>>& Characters() const { return m_characters; }
    const std::list<std::unique_ptr<CNpc>>& Npcs() const { return m_npcs; }
    const std::list<std::unique_ptr<CMonster>>& Monsters() const { return m_monsters; }
    const std::list<std::unique_ptr<CMonster>>& Dying() const { return m_dying; }

private:
    bool IsNear(const Vector3& tile, int radius) const;

    std::list<std::unique_ptr<CCharacter>> m_characters;
    std::list<std::unique_ptr<CNpc>> m_npcs;
    std::list<std::unique_ptr<CMonster>> m_monsters;
    std::list<std::unique_ptr<CMonster>> m_dying;
    CCharacter* m_player = nullptr;
};
