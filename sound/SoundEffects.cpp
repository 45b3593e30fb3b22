#include "sound/SoundEffects.h"

#include "sound/CSoundMgr.h"

int32_t SoundVolume = 0;

// Sound number n is cache id n + 1: entry 0 is reached only by a voice made directly.
void PlaySoundEffect(uint16_t soundNumber) { PlaySoundEffectAt(soundNumber, 0.0f, 0.0f, 0.0f); }

void PlaySoundEffectAt(uint16_t soundNumber, float x, float y, float z) {
    if (SoundMgr) SoundMgr->PlaySound3D(uint32_t(soundNumber) + 1, 0, x, y, z, SoundVolume);
}
