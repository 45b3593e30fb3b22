#pragma once
// What the two martial-skill windows share: rows of an icon control and a name-plate control from
// control 3 on, both slot controls whose slot value is the row's 1-based list position. A skill is
// dragged from its icon, shown in the information box while hovered and drawn with its plate.
#include <cstdint>
#include <span>

#include "ui/CUIWindow.h"

class CItemMenus;
struct MoogongSkillRecord;

class CMoogongRowsMenu : public CUIWindow {
public:
    static constexpr uint8_t kFirstRowControl = 3;

    // The rows' icon and name rectangles in a control table laid out before the move to the right.
    static void LayRows(std::span<Rect> rects, uint8_t rowCount);

    void SetMenus(CItemMenus* menus) { itemMenus = menus; }        // the item windows it reaches
    void OnMouse(int32_t x, int32_t y, uint32_t flags) override;   // the control event, then the rows again
    void Draw() override;                                          // background, controls, hover, rows
    void OnControlDown(uint8_t control) override;                  // a drag from an icon with a skill

    // The skill of list position 0..; 0 for an empty row or a position outside the list.
    virtual uint16_t SlotMoogongId(uint8_t position) const = 0;
    // The skill's name plate at (x, y); nothing for a skill without one.
    virtual void DrawNamePlate(uint16_t skillId, int32_t x, int32_t y) = 0;

protected:
    // viewKind: how the information box shows a hovered skill.
    CMoogongRowsMenu(uint8_t windowId, uint8_t rowCount, uint8_t viewKind);
    // Every row control a slot control showing its row's position, with text line `tooltipLine` (0 none).
    void SetRowControls(int tooltipLine);
    bool IsIconControl(uint8_t control) const;
    bool IsRowControl(uint8_t control) const;
    uint16_t SkillOfControl(uint8_t control) const;   // the skill a row control shows, 0 none
    // A double click's first steps: the drag ends; on an icon with a skill that has a record, a drag
    // from it starts and the record comes back; otherwise null.
    const MoogongSkillRecord* BeginActivation(uint8_t control);
    virtual void RebuildRows() = 0;

    CItemMenus* itemMenus = nullptr;

private:
    // No row hovered closes the information box; a hovered control shows its help line and, when
    // it shows a skill, the box with it.
    void ShowHoveredMoogong();

    uint8_t windowId, rowCount, viewKind;
};
