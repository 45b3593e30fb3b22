/*
 * Stores the chosen slot and the player's name in the registry, then asks the message loop to end;
 * without a scene neither is written, without a player record only the slot is.
 */
#include "windows/base/SaveLastPlayerAndQuit.h"

#include <string>

#include "platform/MessageQueue.h"
#include "platform/RegistryAccess.h"
#include "windows/base/CGameSceneLink.h"
#include "world/CharacterRecord.h"

namespace {


}  // namespace

void SaveLastPlayerAndQuit(CGameSceneLink* scene) {
    if (scene) {
        uint32_t slot = scene->ChosenSlot();
        platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerPos", REG_DWORD, &slot, 4);
        if (const CharacterRecord* player = scene->PlayerRecord()) {
            std::string name = player->Name();
            platform::registryaccess::RegWriteUserValue(kPlayerDataKey, "LastPlayerName", REG_SZ, name.c_str(),
                                                        uint32_t(name.size()));
        }
    }
    // This only queues the quit message, so the caller carries on after the return.
    platform::messagequeue::PostQuitMessage(0);
}
