/*
 * Maps a game state number to a newly built scene that the caller owns; a state outside the three
 * cases yields null.
 */
#include "scenes/GameState.h"
#include "scenes/CLogoScene.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"

std::unique_ptr<CScene> CreateSceneForState(int state) {
    switch (state) {
    case kStateLogo:
        return std::make_unique<CLogoScene>();
    case kStateSelect:
        return std::make_unique<CSelectScene>();
    case kStateWorld:
        return std::make_unique<CGameScene>();
    default:
        return nullptr;   // no code asks for another state
    }
}
