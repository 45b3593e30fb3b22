#pragma once
// The effect scripts the game scene loads, in the order effect numbers 1..37 pick them: written out
// here as the game's list names them, so that a test does not take them from the client it checks.
#include <string>
#include <vector>

inline std::vector<std::string> EffectScriptNames() {
    const std::string d = "save2/HighSkill/SecondEffect/";
    std::vector<std::string> paths;
    for (const char* n :
         {"ef_0jn_at_bx_sg04", "ef_0jn_at_bx_sg04_heal", "ef_0sa_at_bx_sg04", "ef_0sa_at_bx_sg04_heal",
          "ef_0ma_at_rd_sg04", "ef_0ma_at_rd_sg04_heal", "ef_0jn_at_sw_sg01", "ef_0jn_at_bx_sg01", "ef_0jn_at_rd_sg01",
          "ef_0sa_at_sw_sg01", "ef_0sa_at_bx_sg01", "ef_0sa_at_rd_sg01", "ef_0ma_at_sw_sg01", "ef_0ma_at_bx_sg01",
          "ef_0ma_at_rd_sg01", "ef_0jn_at_sw_sg02", "ef_0jn_at_bx_sg02", "ef_0jn_at_rd_sg02", "ef_0sa_at_sw_sg02",
          "ef_0sa_at_bx_sg02", "ef_0sa_at_rd_sg02", "ef_0ma_at_sw_sg02", "ef_0ma_at_bx_sg02", "ef_0ma_at_rd_sg02"})
        paths.push_back(d + n + ".ews");
    for (int i = 1; i <= 8; ++i) paths.push_back(d + "HitEff/ef_ex" + std::to_string(i) + ".ews");
    paths.push_back(d + "FirecrackerEff/ef_000_nr_bx_fe27.ews");
    paths.push_back(d + "ItemEff/itemeffect.ews");
    for (const char* n : {"life", "mp", "st"}) paths.push_back(d + "PotionEff/ef_potion_" + n + ".ews");
    return paths;
}
