/*
 * Builds the default path lists once, on first request, from fixed names and counted naming
 * patterns. A path's position in its list is the number it is looked up by, so adding, removing or
 * reordering an entry shifts the ones after it. The helpers append in nested-loop order and stop
 * at fixed totals, while the glow path is derived from a mesh path by text alone.
 */
#include "data/ResourcePaths.h"

#include <cstdio>

namespace {

// Every format here is one of this file's literals, with one or two int fields.
std::string Format(const char* format, int a, int b = 0) {
    // A format with one int field leaves b unread, which printf formatting permits for surplus
    // arguments; text beyond 127 characters would be cut.
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::vector<std::string> WeaponMeshes() {
    std::vector<std::string> p;
    const std::string dir = "save2\\weapon\\nxd\\";
    // Each form with its count; the numbers run through two-digit groups of twenty.
    struct Form { const char* format; int count; bool paired; };
    const Form kForms[] = {
        {"it_wp%02d_bx%02d.nxd", 116, true}, {"it_or%02d_hr%02d.nxd", 74, true}, {"it_wp_sw%02d.nxd", 59, false},
        {"it_wp_bn%02d.nxd", 59, false}, {"it_or%02d_ob_hr%02d.nxd", 52, true}, {"ch%02d_upper_%02d.nxd", 18, true},
        {"ch%02d_lower_%02d.nxd", 18, true}, {"ch%02d_hr%02d.nxd", 10, true}, {"it_wp_sw%02d_iv.nxd", 28, false},
        {"it_wp_sw%02d_cn_iv.nxd", 28, false},
    };
    // The ten counts add up to 462. A paired form splits i into group and member: i = 19 gives 01
    // and 20, i = 20 gives 02 and 01. An unpaired form prints i + 1.
    for (const Form& f : kForms)
        for (int i = 0; i < f.count; ++i)
            p.push_back(dir + (f.paired ? Format(f.format, i / 20 + 1, i % 20 + 1) : Format(f.format, i + 1)));
    return p;
}

std::vector<std::string> CharAnims() {
    std::vector<std::string> p;
    const char* kStances[] = {"000", "100", "200", "0jn", "0sa", "0ma"};
    const char* kModes[] = {"nr", "at", "wa"};
    const char* kWeapons[] = {"bx", "sw", "rd"};
    const char* kActions[] = {"st", "wk", "rn", "at", "dm"};
    // The clip number varies fastest, then action, weapon, mode and stance: the list starts with
    // 000_nr_bx_st01_0.nxa, 000_nr_bx_st02_0.nxa, 000_nr_bx_wk01_0.nxa. The size check in the
    // innermost loop ends it at 233 entries.
    for (const char* s : kStances)
        for (const char* m : kModes)
            for (const char* w : kWeapons)
                for (const char* a : kActions)
                    for (int n = 1; n <= 2 && p.size() < 233; ++n)
                        p.push_back(std::string("save2\\character\\nxa2\\") + s + "_" + m + "_" + w + "_" + a +
                                    Format("%02d_0.nxa", n));
    return p;
}

// kinds x clips of "<prefix>NNN_anKK.nxa", kind after kind.
void AddAnims(std::vector<std::string>& p, const std::string& dir, const char* prefix, int firstKind, int kinds,
              int clips, size_t limit) {
    // The limit applies to the whole list, entries from earlier calls included. With ten clips per
    // kind from kind 1, clip 3 of kind 2 lands at index 12.
    for (int k = 0; k < kinds; ++k)
        for (int c = 0; c < clips && p.size() < limit; ++c)
            p.push_back(dir + prefix + Format("%03d_an%02d.nxa", firstKind + k, c + 1));
}

ResourcePaths BuildDefault() {
    ResourcePaths r;
    r.weaponMeshes = WeaponMeshes();
    r.charMeshes = {"save2\\character\\nxd\\ch01_default.nxd", "save2\\character\\nxd\\ch02_default.nxd"};
    r.charAnims = CharAnims();
    for (int i = 1; i <= 50; ++i) r.npcMeshes.push_back(Format("save2\\npc\\nxd\\np%03d.nxd", i));
    // Fifty kinds of three clips would make 150 names; the limit of 148 leaves kind 50 with clip
    // 01 alone.
    AddAnims(r.npcAnims, "save2\\npc\\nxa\\", "np", 1, 50, 3, 148);
    for (int i = 1; i <= 81; ++i)
        r.mobMeshes.push_back(Format(i <= 77 ? "save2\\mob\\nxd\\mb%03d.nxd" : "save2\\mob2\\nxd\\mb%03d.nxd", i));
    AddAnims(r.mobAnims, "save2\\mob\\nxa\\", "mb", 1, 77, 10, 770);
    // Continues the same list at index 770, so the limit is 770 + 40 = 810 and not 40.
    AddAnims(r.mobAnims, "save2\\mob2\\nxa\\", "mb", 78, 4, 10, 810);
    for (int i = 1; i <= 677; ++i)
        r.itemMeshes.push_back(Format(i <= 116 ? "save2\\item\\nxd\\it_wp_bx%02d_gr.nxd" : "save2\\item\\nxd\\it_it%03d_gr.nxd", i));
    const std::string effect = "save2\\HighSkill\\Effect\\";
    // The three planes take indices 0 to 2 and the nine body parts 3 to 11.
    r.effectMeshes = {effect + "baseplane.nxd", effect + "drawplane.nxd", effect + "windplane.nxd"};
    for (const char* part : {"leftankleE", "leftelbowE", "leftkneeE", "leftshoulderE", "rightankleE",
                             "rightelbowE", "rightkneeE", "rightshuolderE", "spineE"})
        r.effectMeshes.push_back(effect + "effectparts\\" + part + ".nxd");
    r.externMenuImages = {"menu\\externmenu3\\emu03.kxb", "menu\\externmenu2\\emu05.kxb", "menu\\externmenu3\\emu06.kxb",
                          "menu\\externmenu3\\emu07.kxb", "menu\\externmenu3\\emu08.kxb", "menu\\externmenu2\\emu09.kxb",
                          "menu\\externmenu2\\emu11.kxb", "menu\\externmenu2\\emu12.kxb"};
    // The name needs three numbers and Format takes two, so it is joined from two calls: slot 6
    // gives menu\gamemenu3\gmu07_cord07.kxb.
    for (int slot = 0; slot < 32; ++slot) {
        const bool third = slot == 6 || slot == 7 || slot == 13 || slot == 14 || slot == 16 || slot == 18 ||
                           slot == 20 || slot == 23;
        r.gameMenuImages.push_back(Format("menu\\gamemenu%d\\gmu%02d_cord", third ? 3 : 2, slot + 1) +
                                   Format("%02d.kxb", slot + 1));
    }
    for (const char* map : {"jung", "sa", "ma", "wz"})
        r.gameMenuImages.push_back(std::string("menu\\gamemenu2\\minimap_") + map + ".kxb");
    for (const char* help : {"userhelp01_base", "userhelp02_hunt", "userhelp03_mugong", "userhelp04_macro",
                             "userhelp05_chat", "userhelp06_exchange", "userhelp07_teleport", "userhelp08_emotion",
                             "userhelp09_macromap"})
        r.gameMenuImages.push_back(std::string("menu\\gamemenu2\\") + help + ".kxb");
    r.gameMenuImages.push_back("menu\\gamemenu2\\gmu071_cord071.kxb");
    return r;
}

}  // namespace

const ResourcePaths& DefaultResourcePaths() {
    // A function-local static is built on the first call and lives until the program ends, so
    // callers may keep the reference.
    static const ResourcePaths paths = BuildDefault();
    return paths;
}

std::string GlowPathOf(const std::string& meshPath) {
    size_t dot = meshPath.find_last_of('.');
    // Without a dot the whole path is the stem, and without a backslash the prefix goes to the
    // very front: a.nxd becomes ef_a.glw.
    std::string stem = dot == std::string::npos ? meshPath : meshPath.substr(0, dot);
    size_t slash = stem.find_last_of('\\');
    size_t at = slash == std::string::npos ? 0 : slash + 1;
    return stem.substr(0, at) + "ef_" + stem.substr(at) + ".glw";
}
