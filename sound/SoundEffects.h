#pragma once
// How the world, the scenes and the windows make a sound: by sound number, once, at SoundVolume.
// Both calls do nothing while sound is off.
#include <cstdint>

extern int32_t SoundVolume;   // hundredths of a decibel, 0 full, -10000 silent

// At the listener.
void PlaySoundEffect(uint16_t soundNumber);
// At a camera-relative render position scaled by 0.002, so the camera is the listener.
void PlaySoundEffectAt(uint16_t soundNumber, float x, float y, float z);
