#pragma once
// The information box (window id 19): the hovered item with its name line, options, icon and three
// blocks of attribute lines, or the hovered martial skill with its plate, marks and record values.
// The item is read at every drawing, so the box always shows the slot's current content.
#include <array>
#include <cstdint>
#include <string>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

struct LinePoint {
    int32_t x = 0, y = 0;   // bottom-left corner of the next line
};

struct MoogongPlate {
    uint8_t piece = 0, school = 0, subSchool = 0;
    bool operator==(const MoogongPlate&) const = default;
};

class CItemMenus;

class CInfoBoxMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 19;
    static constexpr int kPieceCount = 87;
    static constexpr int kFirstSheet1Piece = 56;
    static constexpr int kSheet0Image = 13, kSheet1Image = 9;   // game-menu images
    static constexpr uint8_t kDigitBase = 42;
    static constexpr uint8_t kRangeSeparator = 52;
    static constexpr int kLineHeight = 14;
    static constexpr const char* kObsoleteArt = "menu\\gamemenu2_2\\gmu14_cord14.kxb";
    static constexpr const char* kObsoleteFolder = "menu\\gamemenu2_2";

    // Where each piece lies on its sheet; the sample art is painted from the same table.
    static const std::array<ImagePiece, kPieceCount>& PieceTable();

    CInfoBoxMenu();
    void SetMenus(CItemMenus* menus) { itemMenus = menus; }   // the item windows it reaches
    platform::text::Font Create() override;
    void Draw() override;
    void Close() override;
    void Open() { openId = kId; }

    void ShowItem(int32_t x, int32_t y, ItemSlot* slot, uint32_t shownPrice);
    void ShowMoogong(int32_t x, int32_t y, uint16_t skillId, uint8_t viewKind);

    void DrawItemView();
    void DrawMoogongView();
    void DrawBackdrop();
    void DrawItemName(LinePoint* point, int32_t w, int32_t h);
    void DrawRequirementLines(LinePoint* point, int32_t w, int32_t h);
    void DrawPropertyLines(LinePoint* point, int32_t w, int32_t h);
    void DrawAttributeLines(LinePoint* point, int32_t w, int32_t h);
    void DrawLineLabel(const LinePoint& point, int32_t w, int32_t h, uint8_t piece, uint8_t align);
    void DrawLineRange(const LinePoint& point, int32_t w, int32_t h, uint16_t low, uint16_t high);

    // The name line of an item: its record's name, with " (+ n)" when its upgrade counters add up
    // to n > 0; empty without a record. The colour follows how many option names it carries.
    static std::string ItemNameText(const ItemSlot& slot);
    static uint32_t ItemNameColour(const ItemSlot& slot, std::string* optionNames);

    int32_t drawX = 0, drawY = 0;
    ItemSlot* item = nullptr;
    uint32_t price = 0;
    uint8_t kind = 0;          // 0 item view, 1 ordinary martial skill, 2 special martial skill
    uint16_t skill = 0;

private:
    void SetDrawPosition();
    void SetShownRect(int32_t x, int32_t y);
    void Piece(uint8_t piece, int32_t x, int32_t y);
    int32_t PieceWidth(uint8_t piece) const;
    void LineNumber(const LinePoint& point, int32_t w, int32_t h, uint32_t value);

    CItemMenus* itemMenus = nullptr;
};

// The plate piece, school and sub-school of a martial skill id; zeros for ids outside 1..117.
MoogongPlate MoogongCategory(uint16_t skillId);
uint8_t SchoolMarkPiece(uint8_t value);   // 0 none
uint8_t ClassMarkPiece(uint8_t value);    // 0 none
