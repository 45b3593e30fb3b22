// orven-sound-check DIR: the hand check of positioned sound. Plays the sample folder's sounds in
// DIR through the sound manager, each from the listener's left, centre and right in turn, and says
// on standard output what should be heard.
#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "platform/System.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundFileTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orven-sound-check DIR\n");
        return 2;
    }
    platform::files::SetRoot(argv[1]);
    CSoundMgr mgr;
    if (!mgr.Init(nullptr, 10000000, uint32_t(kSoundFileCount), SoundFileTable())) {
        std::fprintf(stderr, "Audio Init failed\n");
        return 1;
    }
    const struct { uint16_t number; const char* what; } kSounds[] = {
        {69, "weapon hit"}, {347, "level up"}, {407, "heal"}, {162, "monster"},
    };
    const struct { float x; const char* where; } kPlaces[] = {{-2, "left"}, {0, "centre"}, {2, "right"}};
    for (const auto& sound : kSounds) {
        for (const auto& place : kPlaces) {
            std::printf("%s from the %s\n", sound.what, place.where);
            std::fflush(stdout);
            mgr.PlaySound3D(uint32_t(sound.number) + 1, 0, place.x, 0, 1, 0);
            for (int i = 0; i < 80; ++i) {             // 0.8 s, recycling voices as the game loop does
                mgr.ReapVoices();
                platform::sys::Sleep(10);
            }
        }
    }
    std::printf("select music, unpositioned stereo\n");
    CSfxVoice music;
    if (music.Create(0, false)) {
        music.Play(0, false);
        platform::sys::Sleep(2200);
    }
    return 0;
}
