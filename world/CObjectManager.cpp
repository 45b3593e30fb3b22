/*
 * Owns the characters, npcs and monsters in four lists and runs searches, updates and drawing over
 * them. The finds scan from the front and return the first match as a plain pointer that stays
 * owned by the list. The local player is only pointed to: the Any and Other finds test it before
 * the list, and drawing uses its tile as the centre. UpdateAll moves dead monsters from the live
 * list to the dying one, after which the monster finds no longer see them.
 */
#include "world/CObjectManager.h"

#include <cstdlib>

#include "world/CCharacter.h"
#include "world/CMonster.h"
#include "world/CNpc.h"
#include "world/TilePlacement.h"

namespace {

// Erasing destroys the object, so pointers to it from earlier finds become invalid. If an id is
// listed twice, only the first entry goes.
template <typename T>
bool RemoveFirst(std::list<std::unique_ptr<T>>& list, uint16_t id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id != id) continue;
        list.erase(it);
        return true;
    }
    return false;
}

template <typename T>
T* FindFirst(const std::list<std::unique_ptr<T>>& list, uint16_t id) {
    for (const auto& o : list)
        if (o->id == id) return o.get();
    return nullptr;
}

template <typename T>
T* FindFirstAt(const std::list<std::unique_ptr<T>>& list, const Vector3& tile) {
    for (const auto& o : list)
        if (SameTile(o->tilePos, tile)) return o.get();
    return nullptr;
}

// Tile x and z within 1, world x and z within 200, each difference truncated first.
template <typename T>
T* FindFirstNear(const std::list<std::unique_ptr<T>>& list, const Vector3& tile, const Vector3& world) {
    // Truncation widens the limits: a tile difference of 1.9 becomes 1 and passes, 2.0 fails, and
    // a world difference of 200.9 still passes. Height is ignored.
    for (const auto& o : list) {
        if (std::abs(int(o->tilePos.x - tile.x)) < 2 && std::abs(int(o->tilePos.z - tile.z)) < 2 &&
            std::abs(int(o->worldPos.x - world.x)) < 201 && std::abs(int(o->worldPos.z - world.z)) < 201)
            return o.get();
    }
    return nullptr;
}

}  // namespace

// Defined here, not in the header, because the lists' unique_ptrs need the complete classes, which
// the header only declares.
CObjectManager::CObjectManager() = default;

CObjectManager::~CObjectManager() {
    ClearCharacters();
    ClearNpcs();
    ClearMonsters();
}

// Null is dropped, but ids are not compared: a second object with the same id stays hidden behind
// the first in the id finds.
void CObjectManager::AddCharacter(std::unique_ptr<CCharacter> c) { if (c) m_characters.push_back(std::move(c)); }
void CObjectManager::AddNpc(std::unique_ptr<CNpc> n) { if (n) m_npcs.push_back(std::move(n)); }
void CObjectManager::AddMonster(std::unique_ptr<CMonster> m) { if (m) m_monsters.push_back(std::move(m)); }

bool CObjectManager::RemoveCharacter(uint16_t id) { return RemoveFirst(m_characters, id); }
bool CObjectManager::RemoveNpc(uint16_t id) { return RemoveFirst(m_npcs, id); }
// With the id in both lists only the live monster goes; the dying one needs a second call.
bool CObjectManager::RemoveMonster(uint16_t id) { return RemoveFirst(m_monsters, id) || RemoveFirst(m_dying, id); }

void CObjectManager::ClearCharacters() { m_characters.clear(); }
void CObjectManager::ClearNpcs() { m_npcs.clear(); }
void CObjectManager::ClearMonsters() {
    m_monsters.clear();
    m_dying.clear();
}

CCharacter* CObjectManager::FindCharacter(uint16_t id) const { return FindFirst(m_characters, id); }
CNpc* CObjectManager::FindNpc(uint16_t id) const { return FindFirst(m_npcs, id); }
CMonster* CObjectManager::FindMonster(uint16_t id) const { return FindFirst(m_monsters, id); }

CCharacter* CObjectManager::FindAnyCharacter(uint16_t id) const {
    if (m_player && m_player->id == id) return m_player;
    return FindCharacter(id);
}

CCharacter* CObjectManager::FindCharacterAt(const Vector3& tile) const { return FindFirstAt(m_characters, tile); }
CNpc* CObjectManager::FindNpcAt(const Vector3& tile) const { return FindFirstAt(m_npcs, tile); }
CMonster* CObjectManager::FindMonsterAt(const Vector3& tile) const { return FindFirstAt(m_monsters, tile); }

CCharacter* CObjectManager::FindAnyCharacterAt(const Vector3& tile) const {
    if (m_player && SameTile(m_player->tilePos, tile)) return m_player;
    return FindCharacterAt(tile);
}

// Skips the given id in both the player test and the list, so a character can ask who else stands
// on its own tile.
CCharacter* CObjectManager::FindOtherCharacterAt(uint16_t id, const Vector3& tile) const {
    if (m_player && SameTile(m_player->tilePos, tile) && m_player->id != id) return m_player;
    for (const auto& c : m_characters)
        if (c->id != id && SameTile(c->tilePos, tile)) return c.get();
    return nullptr;
}

CCharacter* CObjectManager::FindCharacterNear(const Vector3& tile, const Vector3& world) const {
    return FindFirstNear(m_characters, tile, world);
}

CMonster* CObjectManager::FindMonsterNear(const Vector3& tile, const Vector3& world) const {
    return FindFirstNear(m_monsters, tile, world);
}

// An Update called from these loops must not remove its own object from the list, as the loop
// still needs that entry to step on.
void CObjectManager::UpdateAll() {
    for (const auto& n : m_npcs) n->Update();
    for (auto it = m_monsters.begin(); it != m_monsters.end();) {
        if ((*it)->action == kMonsterDead) {
            // Moved without an update this frame; the one after it is still visited.
            auto next = std::next(it);
            // splice relinks the node without moving the monster, so pointers to it stay valid.
            // The successor is taken first because afterwards the iterator belongs to the dying
            // list.
            m_dying.splice(m_dying.end(), m_monsters, it);
            it = next;
            continue;
        }
        (*it)->Update();
        ++it;
    }
    // Runs after the live loop, so a monster moved over above gets its update for this frame here.
    for (const auto& m : m_dying) m->Update();
    for (const auto& c : m_characters) c->Update();
}

// Tests a square, with the radius itself excluded: for a player at x 100 and radius 16, tiles 85
// to 115 pass and 116 does not. Without a player the centre is tile (0, 0).
bool CObjectManager::IsNear(const Vector3& tile, int radius) const {
    const int px = m_player ? int(m_player->tilePos.x) : 0, pz = m_player ? int(m_player->tilePos.z) : 0;
    return std::abs(int(tile.x) - px) < radius && std::abs(int(tile.z) - pz) < radius;
}

void CObjectManager::DrawAll3D() {
    for (const auto& n : m_npcs)
        if (IsNear(n->tilePos, kDrawRadius)) n->Draw3D();
    for (const auto& m : m_monsters)
        if (IsNear(m->tilePos, kDrawRadius)) m->Draw3D();
    for (const auto& m : m_dying)
        if (IsNear(m->tilePos, kDrawRadius)) m->Draw3D();
    for (const auto& c : m_characters)
        if (IsNear(c->tilePos, kDrawRadius)) c->Draw3D();
}

void CObjectManager::DrawCharacterEffects() {
    for (const auto& c : m_characters)
        if (IsNear(c->tilePos, kDrawRadius)) c->DrawStanceEffects();
}

// An npc's label uses the screen point its Draw3D stored, so DrawAll3D comes first. The label
// radius must not exceed the drawing radius, or labels would appear at old positions.
void CObjectManager::DrawLabels() {
    for (const auto& n : m_npcs)
        if (IsNear(n->tilePos, kLabelRadius)) n->DrawLabel();
    for (const auto& m : m_monsters)
        if (IsNear(m->tilePos, kLabelRadius)) m->DrawLabel();
    for (const auto& m : m_dying)
        if (IsNear(m->tilePos, kLabelRadius)) m->DrawLabel();
    for (const auto& c : m_characters)
        if (IsNear(c->tilePos, kLabelRadius)) c->Draw2D();
}
