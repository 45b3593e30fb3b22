#pragma once
// The sample NPC's pages, the words of its buttons and the dialog table's own labels: the sample
// folder's dialog tables hold them, the loopback server answers the talk with them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/DialogButtonRecord.h"
#include "data/DialogRecord.h"
#include "data/DialogTextRecord.h"

// A page: its text, and for each button its label and the dialog id it leads to (0xFFFF closes;
// 0xFFFE and below are the server's actions).
struct SampleNpcPage {
    const char* text;
    std::vector<uint16_t> next;   // the dialog id each choice 1.. leads to
    std::vector<const char*> buttons;
};

// Pages 1..4, the greeting first.
const std::vector<SampleNpcPage>& SampleNpcPages();

// The sample dialog table's own six button labels, numbers 1..6 (UTF-8; the table holds them in the
// sample's code page).
extern const char* const kSampleDialogLabels[6];
// The sample NPC's pages 1..4 with their buttons, the notice texts of dialog ids 237 and 239 and the
// guild name dialog's two instructions. A page's text is written in lines of at most pageLineBytes
// bytes, broken at its spaces: the width the NPC window's text area takes.
void AddSampleNpcDialogs(std::vector<DialogRecord>& dialogs, std::vector<DialogTextRecord>& texts,
                         std::vector<DialogButtonRecord>& buttons, size_t pageLineBytes);
