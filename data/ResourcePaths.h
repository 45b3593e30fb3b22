#pragma once
// The relative path of every slot of the resource cache, one ordered list per category. The short
// lists are the game's own; the long ones follow the asset set's naming forms in the order its
// tables' 1-based numbers refer to. Tests and other asset sets replace the whole table at once.
#include <string>
#include <vector>

struct ResourcePaths {
    std::vector<std::string> weaponMeshes;       // 462, "save2\weapon\nxd"
    std::vector<std::string> charMeshes;         // 2, "save2\character\nxd"
    std::vector<std::string> charAnims;          // 233, "save2\character\nxa2"
    std::vector<std::string> npcMeshes;          // 50, "save2\npc\nxd"
    std::vector<std::string> npcAnims;           // 148, "save2\npc\nxa"
    std::vector<std::string> mobMeshes;          // 81, "save2\mob\nxd" then "save2\mob2\nxd"
    std::vector<std::string> mobAnims;           // 810, "save2\mob\nxa" then "save2\mob2\nxa"
    std::vector<std::string> itemMeshes;         // 677, "save2\item\nxd"
    std::vector<std::string> effectMeshes;       // 12, "save2\HighSkill\Effect"
    std::vector<std::string> externMenuImages;   // 8 start-screen images
    std::vector<std::string> gameMenuImages;     // 46 game-window images
};

const ResourcePaths& DefaultResourcePaths();

// The glow file of a weapon mesh: "ef_" before the base name, ".glw" for everything from the last
// '.' on (save2\weapon\nxd\it_wp01_bx01.nxd -> save2\weapon\nxd\ef_it_wp01_bx01.glw).
std::string GlowPathOf(const std::string& meshPath);
