/*
 * These tests drive effect elements on two levels: key search and interpolation inside a single
 * element, then the parent and child tree that an effect builds from its elements. An element
 * holds one key state a frame; a search picks the previous key, the next key and the fraction
 * between them, and later steps read that stored result. The tree tests go through the effect,
 * which creates elements, links them by name, refuses loops and removes whole subtrees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsDummyElement.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "gfx/ModelMath.h"

namespace {

// Sets the key states of a fresh element from a string, one digit a frame ("1333331222").
void SetStates(CEwsElement& e, const std::string& states) {
    // The frame count comes first because setting it discards the old keys, so states written
    // before it would be lost. A digit becomes its value, so '3' - '0' stores state 3.
    e.SetFrameCount(uint32_t(states.size()));
    for (size_t f = 0; f < states.size(); ++f) e.Key(uint32_t(f))->state = uint8_t(states[f] - '0');
}

struct FindCase {
    const char* name;
    std::string states;
    uint16_t frame;
    int32_t previous, next;
    float t;
};

// Finds the keys of the case's frame, after a first search at `before` over the states "1333331".
void ExpectFound(const FindCase& c, int before) {
    // A negative `before` skips the first search, so the case runs on an element that has found
    // nothing yet. Otherwise the search over "1333331" leaves a known result behind, and the case
    // shows whether that result survives.
    CEwsDummyElement e("e", 1);
    if (before >= 0) {
        SetStates(e, "1333331");
        e.FindKeys(uint16_t(before));
    }
    // This replaces the key states but must leave the previous key, next key and fraction of the
    // first search alone, since the cases for state 0 expect to see them again.
    SetStates(e, c.states);
    e.FindKeys(c.frame);
    EXPECT_EQ(e.PreviousKey(), c.previous) << c.name;
    EXPECT_EQ(e.NextKey(), c.next) << c.name;
    EXPECT_FLOAT_EQ(e.T(), c.t) << c.name;
}

TEST(EwsElementKeys, FindKeysNamesTheKeyFramesAroundAFrame) {
    // Inside a span the fraction is the distance from the previous key over the span: frame 5
    // between keys 0 and 6 gives 5 / 6 = 0.8333333. Frame 8 has state 2, so the search goes back
    // to key 6 and names it on both sides with fraction 0. Frame 10 of ten frames lies one past
    // the last and falls back to key 0.
    const FindCase kCases[] = {
        {"a key frame is its own key", "1333331222", 6, 6, 6, 0},
        {"between keys 0 and 6 at 3", "1333331222", 3, 0, 6, 0.5f},
        {"between keys 0 and 6 at 5", "1333331222", 5, 0, 6, 0.8333333f},
        {"after the last key it shows that key", "1333331222", 8, 6, 6, 0},
        {"between keys 0 and 4 at 2", "13331", 2, 0, 4, 0.5f},
        {"after a first key only", "1222222222", 9, 0, 0, 0},
        {"a frame at the frame count takes key 0", "1333331222", 10, 0, 0, 0},
    };
    for (const FindCase& c : kCases) ExpectFound(c, -1);
}

// Frames whose state promises key frames that are not there keep the last result, as state 0 does.
TEST(EwsElementKeys, AFrameWithoutItsPromisedKeysActsAsStateZero) {
    // Each case expects 0, 6 and 0.5, the result of the first search at frame 3. A fresh
    // calculation would show: in "1333301", frame 5 would give 0.8333333 instead of 0.5.
    const FindCase kCases[] = {
        {"state 0 keeps the interpolation", "1333301", 5, 0, 6, 0.5f},
        {"state 3 with no key after", "1333333", 5, 0, 6, 0.5f},
        {"state 3 with no key before", "3333331", 4, 0, 6, 0.5f},
        {"state 2 with no key before", "2222221", 4, 0, 6, 0.5f},
    };
    for (const FindCase& c : kCases) ExpectFound(c, 3);
}

TEST(EwsElementKeys, AnElementWithoutFramesHasNoKeyToShow) {
    // With a frame count of 0 even frame 0 is out of range, so there is no record to point at and
    // the state reads -1.
    CEwsBillboardElement e("b", 0);
    e.FindKeys(0);
    EXPECT_FALSE(e.KeysUsable());
    EXPECT_FALSE(e.TakeExactKey());
    EXPECT_EQ(e.PreviousKeyRecord(), nullptr);
    EXPECT_EQ(e.GetKeyState(0), -1);
}

TEST(EwsElementKeys, AnExactKeyIsCopiedWhole) {
    CEwsBillboardElement e("b", 8);
    SetStates(e, "13331222");
    e.KeyAt(4)->halfWidth = 13;
    e.KeyAt(4)->visible = 0;
    e.KeyAt(4)->blendMode = 1;
    // Frame 6 has state 2, so the key it shows is frame 4. The copy therefore carries the state of
    // frame 4, a key frame, and not the state of frame 6.
    e.FindKeys(6);
    ASSERT_TRUE(e.TakeExactKey());
    EXPECT_EQ(e.CurrentKey().halfWidth, 13);
    EXPECT_EQ(e.CurrentKey().visible, 0);
    EXPECT_EQ(e.CurrentKey().blendMode, 1);
    EXPECT_EQ(e.CurrentKey().state, kEwsKeyFrame);
    // Frame 2 lies between keys 0 and 4, where no single key can be copied and the caller has to
    // interpolate.
    e.FindKeys(2);
    EXPECT_FALSE(e.TakeExactKey());
}

TEST(EwsElementKeys, IntegersInterpolateWithTheStepTruncatedTowardZero) {
    // The step (b - a) * t is truncated before it is added: 7 to 4 at 0.5 has the step -1.5, cut
    // to -1, giving 6, and -3 to 0 has 1.5, cut to 1, giving -2. The last case matters because a
    // float cannot hold 0x7FFFFFFF and rounds it up to 2147483648, yet the exact end value is
    // expected.
    struct Case {
        int32_t a, b;
        float t;
        int64_t expect;
    } const kCases[] = {{7, 4, 0.5f, 6}, {10, 13, 0.5f, 11}, {10, 15, 0.5f, 12}, {500, 100, 0.25f, 400},
                        {-3, 0, 0.5f, -2}, {0, 0x7FFFFFFF, 1.0f, 0x7FFFFFFF}};
    for (const Case& c : kCases) EXPECT_EQ(EwsLerpInt(c.a, c.b, c.t), c.expect) << c.a << " to " << c.b;
    EXPECT_FLOAT_EQ(EwsLerp(1, 0, 0.5f), 0.5f);
}

TEST(EwsElementKeys, StateAccessorsIgnoreFramesBeyondTheCount) {
    CEwsDummyElement e("d", 4);
    e.SetKey(1);
    e.SetKey(9);
    EXPECT_TRUE(e.HasKey(1));
    EXPECT_FALSE(e.HasKey(9));
    EXPECT_EQ(e.GetKeyState(9), -1);
    e.Select(2);
    e.Select(3);
    // Frame 40 is past the count of 4, so this selects nothing. Frames 2 and 3 are the selection
    // that the next call turns into in-between frames, and it leaves frame 3 unselected.
    e.Select(40);
    e.MakeSelectedBetween();
    EXPECT_EQ(e.GetKeyState(2), kEwsKeyBetween);
    EXPECT_FALSE(e.IsSelected(3));
    e.ClearKey(1);
    EXPECT_EQ(e.GetKeyState(1), kEwsKeyNone);
    e.SetFrameCount(4);
    EXPECT_EQ(e.GetKeyState(2), kEwsKeyNone);   // a new count, even the same, discards every key
}

TEST(EwsElement, SetRotationBuildsRxRzRyWithThePositionBelow) {
    CEwsDummyElement e("d", 1);
    e.SetPosition(5, 6, 7);
    e.SetRotation(0.3f, -0.7f, 1.1f);
    // The arguments are angles about axes 0, 1 and 2, but the product runs 0, 2, 1. Matrix
    // products do not commute, so another order gives another pose. The position set before the
    // rotation has to survive it.
    CMatrix4 expect = RotationMatrix(0, 0.3f) * RotationMatrix(2, 1.1f) * RotationMatrix(1, -0.7f);
    SetTranslation(expect, 5, 6, 7);
    // The sixteen elements are read as one run of floats starting at _11, and a failure prints the
    // index of the element.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&e.localMatrix._11)[i], (&expect._11)[i], 1e-6f) << i;
}

TEST(EwsElement, NamesAreCutTo63Bytes) {
    CEwsEffect effect(std::string(80, 'e'), kEwsEffectKind);
    CEwsElement* e = effect.AddElement(2, std::string(70, 'x'), nullptr, 3);
    EXPECT_EQ(effect.Name().size(), 63u);
    EXPECT_EQ(e->Name().size(), 63u);
}

// ---------------------------------------------------------------------------------------------
// The tree.
TEST(EwsTree, AddElementMakesTheKindsElementAndADummyForAnyOther) {
    CEwsEffect effect("fx", kEwsEffectKind);
    // Kind 9 is beyond the known range and becomes kind 6. Two elements then have kind 6, and the
    // search by kind returns the one added first, "k6".
    for (uint32_t kind : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 9u}) {
        CEwsElement* e = effect.AddElement(kind, "k" + std::to_string(kind), nullptr, 5);
        EXPECT_EQ(e->Kind(), kind > 6 ? 6u : kind);
        EXPECT_EQ(e->FrameCount(), 5u);
    }
    EXPECT_EQ(effect.IndexOf("k3"), 3);
    EXPECT_EQ(effect.FindElement("K3"), nullptr);
    EXPECT_EQ(effect.FindByKind(6)->Name(), "k6");
}

TEST(EwsTree, TheAttachmentNameStaysOnlyUnderNodesAndSkeletons) {
    CEwsEffect effect("fx", kEwsEffectKind);
    for (uint32_t kind = 0; kind < 7; ++kind) effect.AddElement(kind, "p" + std::to_string(kind), nullptr, 1);
    effect.AddElement(6, "child", nullptr, 1);
    // The same child moves from parent to parent without being unlinked first. After kind 1 it
    // still carries "Tip", so the step to kind 2 shows that the old attachment name is cleared and
    // not just left unset.
    for (uint32_t kind = 0; kind < 7; ++kind) {
        ASSERT_TRUE(effect.LinkChild("p" + std::to_string(kind), "child", "Tip"));
        CEwsElement* child = effect.FindElement("child");
        EXPECT_EQ(child->Parent()->Name(), "p" + std::to_string(kind));
        EXPECT_EQ(child->AttachmentName(), kind <= 1 ? "Tip" : "") << kind;
        // the move left the old parent
        for (uint32_t other = 0; other < kind; ++other)
            EXPECT_TRUE(effect.FindElement("p" + std::to_string(other))->Children().empty());
    }
}

TEST(EwsTree, LinksThatWouldCloseALoopAreRefused) {
    CEwsEffect effect("fx", kEwsSceneKind);
    for (const char* n : {"a", "b", "c"}) effect.AddElement(0, n, nullptr, 1);
    ASSERT_TRUE(effect.LinkChild("a", "b", "x"));
    ASSERT_TRUE(effect.LinkChild("b", "c", "x"));
    // The chain is a, b, c, so a below c would make a its own ancestor. The refusal must leave a
    // without a parent.
    EXPECT_FALSE(effect.LinkChild("c", "a", "x"));
    EXPECT_FALSE(effect.LinkChild("b", "b", "x"));
    EXPECT_FALSE(effect.LinkChild("a", "nobody", "x"));
    EXPECT_EQ(effect.FindElement("a")->Parent(), nullptr);
    // Here c already hangs below b, so no loop would close, yet AddChild returns false. LinkChild,
    // in contrast, moves a child that already has a parent.
    EXPECT_FALSE(effect.FindElement("a")->AddChild(effect.FindElement("c"), nullptr));
}

TEST(EwsTree, UnlinkAndRemoveElement) {
    CEwsEffect effect("fx", kEwsEffectKind);
    for (const char* n : {"root", "mid", "leaf", "other"}) effect.AddElement(1, n, nullptr, 1);
    effect.LinkChild("root", "mid", "");
    effect.LinkChild("mid", "leaf", "");
    effect.LinkChild("root", "other", "");
    EXPECT_TRUE(effect.Unlink("other"));
    EXPECT_FALSE(effect.Unlink("other"));
    EXPECT_EQ(effect.FindElement("root")->Children().size(), 1u);
    // Removing "mid" takes "leaf" along. "other" stays because it was unlinked above, which left
    // it in the effect as a root, so two elements remain.
    EXPECT_TRUE(effect.RemoveElement("mid"));
    EXPECT_EQ(effect.FindElement("leaf"), nullptr);
    EXPECT_TRUE(effect.FindElement("root")->Children().empty());
    EXPECT_EQ(effect.Elements().size(), 2u);
    EXPECT_FALSE(effect.RemoveElement("mid"));
}

// A child that shares its name with its parent removes itself, not the parent.
TEST(EwsTree, RemovingASubtreeGoesByElementNotByName) {
    CEwsEffect effect("fx", kEwsEffectKind);
    effect.AddElement(1, "twin", nullptr, 1);
    CEwsElement* second = effect.AddElement(1, "twin", nullptr, 1);
    effect.AddElement(6, "keep", nullptr, 1);
    ASSERT_TRUE(effect.Elements()[0]->AddChild(second, ""));
    // The name finds the first twin, and its child goes with it. A second lookup by name while
    // removing the child would find the parent again.
    EXPECT_TRUE(effect.RemoveElement("twin"));
    ASSERT_EQ(effect.Elements().size(), 1u);
    EXPECT_EQ(effect.Elements()[0]->Name(), "keep");
}

TEST(EwsTree, UpdateRootsEvaluatesOnlyElementsWithoutAParent) {
    CEwsEffect effect("fx", kEwsEffectKind);
    CEwsElement* root = effect.AddElement(6, "root", nullptr, 4);
    CEwsElement* child = effect.AddElement(6, "child", nullptr, 4);
    SetStates(*root, "1331");
    SetStates(*child, "1331");
    effect.LinkChild("root", "child", "");
    // At frame 2 of "1331" the keys around are 0 and 3, so the root's next key becomes 3, while
    // the child keeps its starting value.
    effect.UpdateRoots(nullptr, 2, &kIdentityMatrix);
    EXPECT_EQ(root->NextKey(), 3);
    EXPECT_EQ(child->NextKey(), 0);   // the dummy does not evaluate its children
}

}  // namespace
