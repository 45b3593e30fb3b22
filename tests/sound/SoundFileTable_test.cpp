/*
 * Checks the game's sound table against known entries, since a sound is found by its position
 * alone. The table is built from runs of numbered names, so one entry too many or too few would
 * shift what follows it. The test compares sample positions, then walks the whole table for gaps
 * and counts the entries in the second folder.
 */
#include "sound/SoundFileTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SoundFileTable, EntriesSitWhereTheGameLooksForThem) {
    // Several pairs are the first and last entry of a run, such as 163 and 167 for five names.
    // When both ends are right the run has the right length.
    const struct { size_t index; const char* file; } kEntries[] = {
        {0, "sound\\wav2\\out001.wav"},   {1, "sound\\wav2\\out002.wav"},
        {7, "sound\\wav2\\c006_1.wav"},   {16, "sound\\wav2\\c009.wav"},
        {23, "sound\\wav2\\ch005_2.wav"}, {31, "sound\\wav2\\out003.wav"},
        {70, "sound\\wav2\\w013.wav"},    {84, "sound\\wav2\\w027.wav"},
        {85, "sound\\wav2\\0jn_at_sw_sd01.wav"}, {147, "sound\\wav2\\0ma_at_rd_sd07.wav"},
        {148, "sound\\wav2\\mb048_sd01.wav"},    {163, "sound\\wav3\\mb026_sd01.wav"},
        {167, "sound\\wav3\\mb026_sd05.wav"},    {168, "sound\\wav2\\mb050_sd01.wav"},
        {253, "sound\\wav3\\mb017_sd01.wav"},    {257, "sound\\wav3\\mb017_sd05.wav"},
        {327, "sound\\wav2\\mb055_sd05.wav"},    {333, "sound\\wav2\\np006.wav"},
        {338, "sound\\wav2\\mb056_sd01.wav"},    {347, "sound\\wav2\\mb057_sd05.wav"},
        {348, "sound\\wav2\\in005.wav"},         {357, "sound\\wav2\\in014.wav"},
        {366, "sound\\wav2\\ch015_2.wav"},       {377, "sound\\wav2\\ch023_2.wav"},
        {381, "sound\\wav2\\0jn_at_bx_sg04.wav"}, {389, "sound\\wav2\\0ma_at_bx_sg04.wav"},
        {390, "sound\\wav2\\0jn_at_sw_sg01.wav"}, {407, "sound\\wav2\\0ma_at_rd_sg03.wav"},
        {408, "sound\\wav2\\0jn_at_bx_sg04_heal.wav"}, {410, "sound\\wav2\\0ma_at_bx_sg04_heal.wav"},
        {412, "sound\\wav2\\in025.wav"},         {417, "sound\\wav2\\ch028.wav"},
        {418, "sound\\wav2\\0jn_at_sg_pu01.wav"}, {423, "sound\\wav2\\0ma_at_sg_pu02.wav"},
        {427, "sound\\wav2\\0jn_at_sg_re01.wav"}, {435, "sound\\wav2\\0ma_at_sg_re03.wav"},
        {436, "sound\\wav2\\mb073_sd01.wav"},    {486, "sound\\wav2\\mb003_sd01.wav"},
        {550, "sound\\wav2\\mb067_sd05.wav"},
    };
    std::span<const char* const> table = SoundFileTable();
    // Stops the test on a wrong size, because the loop below indexes up to entry 550.
    ASSERT_EQ(table.size(), kSoundFileCount);
    for (const auto& e : kEntries) {
        ASSERT_NE(table[e.index], nullptr) << e.index;
        EXPECT_EQ(std::string(table[e.index]), e.file) << e.index;
    }
    size_t inWav3 = 0;
    for (const char* name : table) {
        ASSERT_NE(name, nullptr) << "the runs do not fill all 551 entries";
        // The comparison adds 1 or 0. Entries 163 to 167 and 253 to 257 give the 10 expected
        // below.
        inWav3 += std::string(name).starts_with("sound\\wav3\\");
    }
    EXPECT_EQ(inWav3, 10u);
}

}  // namespace
