/*
 * Checks the mesh archive parser by round trip: a few groups are built in memory, serialised by
 * WriteObjArchive and handed to CObjArchive. Good bytes must give back the names, placement,
 * corners and colours. Bad input is made in two ways, by spoiling the groups before they are
 * written or by overwriting and cutting the finished bytes, and both must be refused. The last
 * test goes through files on disk and also reads the message boxes that failures raise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/CObjArchive.h"
#include "platform/System.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/ObjArchiveWriter.h"

namespace {

// The eight numbers of a corner are position, normal, then u and v. The third corner therefore has
// v = 1, which the check on the lit vertices relies on.
std::vector<ObjVertex> Triangle(float z) {
    return {{0, 0, z, 0, 0, 1, 0, 0}, {1, 0, z, 0, 0, 1, 1, 0}, {0, 1, z, 0, 0, 1, 0, 1}};
}

std::vector<ObjGroup> TwoGroups() {
    std::vector<ObjGroup> groups;
    groups.push_back(MakeObjGroup("tile", Triangle(0), 600, 0, 600));
    groups.push_back(MakeObjGroup("house", Triangle(5), 10, 20, 30, {0x00112233, 0x80445566, 0xFF778899}));
    // The roof starts as a copy of the house, so it keeps the same three corners and three colours
    // and differs only in its name, flags and extra records.
    ObjMesh roof = groups[1].objects[0];
    roof.name = "roof";
    roof.matrixFlag = 1;
    roof.extraFlag = 1;
    roof.extra[1].flag = 1;
    roof.extra[1].count = 2;
    // Two records go with 40 entries, 20 for each, so the count and the stored data agree.
    roof.extra[1].records.assign(40, 7);
    groups[1].objects.push_back(roof);
    return groups;
}

TEST(ObjArchive, ReadsGroupsObjectsAndLitCorners) {
    CObjArchive archive;
    ASSERT_TRUE(archive.Parse(WriteObjArchive(TwoGroups())));
    ASSERT_EQ(archive.GroupCount(), 2u);
    const ObjMesh& tile = archive.Groups()[0].objects[0];
    EXPECT_EQ(tile.name, "tile");
    EXPECT_EQ(tile.triangleCount, 1u);
    EXPECT_EQ(tile.placement._41, 600.0f);
    EXPECT_TRUE(tile.litVertices.empty());   // no colours: only the plain vertices draw
    ASSERT_EQ(archive.Groups()[1].objects.size(), 2u);
    const ObjMesh& house = archive.Groups()[1].objects[0];
    ASSERT_EQ(house.litVertices.size(), 3u);
    EXPECT_EQ(house.litVertices[0].diffuse, 0xFF112233u);   // alpha forced opaque
    EXPECT_EQ(house.litVertices[1].diffuse, 0xFF445566u);
    EXPECT_EQ(house.colors[1], 0x80445566u);                // the colours as read
    EXPECT_EQ(house.litVertices[2].v, 1.0f);
    EXPECT_EQ(house.litVertices[2].z, 5.0f);
    const ObjMesh& roof = archive.Groups()[1].objects[1];
    EXPECT_EQ(roof.name, "roof");
    EXPECT_EQ(roof.extra[1].records.size(), 40u);
}

TEST(ObjArchive, FlagsOtherThanOneAreAbsentAndEmptyArchivesLoad) {
    std::vector<ObjGroup> groups;
    groups.push_back(MakeObjGroup("odd", Triangle(0), 0, 0, 0));
    groups[0].objects[0].matrixFlag = 2;   // absent: no matrix bytes follow
    groups[0].objects[0].extraFlag = 2;
    CObjArchive archive;
    ASSERT_TRUE(archive.Parse(WriteObjArchive(groups)));
    // Had a flag of 2 been taken as present, the parser would have looked for a matrix or extra
    // data that was never written, and this one-object archive would not have parsed.
    EXPECT_EQ(archive.Groups()[0].objects[0].vertices.size(), 3u);
    // The same object parses again, so this also shows that a new parse replaces the group read
    // before.
    EXPECT_TRUE(archive.Parse(WriteObjArchive({})));
    EXPECT_EQ(archive.GroupCount(), 0u);
}

// The edit is made on the groups before writing, so the false count or value ends up in the bytes.
struct BadObjCase {
    const char* name;
    std::function<void(std::vector<ObjGroup>&)> spoil;
};

TEST(ObjArchive, RefusesRecordsThatLie) {
    const BadObjCase kCases[] = {
        {"name longer than 208 bytes", [](std::vector<ObjGroup>& g) { g[0].objects[0].name = std::string(208, 'n'); }},
        {"fewer vertices than three per triangle", [](std::vector<ObjGroup>& g) { g[0].objects[0].triangleCount = 2; }},
        {"lit corners without vertices", [](std::vector<ObjGroup>& g) { g[1].objects[0].vertices.pop_back(); }},
        {"colours past the end", [](std::vector<ObjGroup>& g) {
             // Three corners for each triangle make 0x17FFFFFFD, more than 32 bits hold; a 32-bit
             // product would wrap to 0x7FFFFFFD.
             g[1].objects[1].triangleCount = 0x7FFFFFFF;
             g[1].objects[1].colors.clear();
             g[1].objects[1].vertices.clear();
         }},
        {"extra records past the end", [](std::vector<ObjGroup>& g) { g[1].objects[1].extra[1].count = 0x10000000; }},
        {"vertex position infinite", [](std::vector<ObjGroup>& g) { g[0].objects[0].vertices[1].x = INFINITY; }},
        {"placement not a number", [](std::vector<ObjGroup>& g) { g[1].objects[0].placement._42 = std::nanf(""); }},
    };
    for (const BadObjCase& c : kCases) {
        // Each case changes the groups in place, so it needs a fresh set.
        std::vector<ObjGroup> groups = TwoGroups();
        c.spoil(groups);
        CObjArchive archive;
        EXPECT_FALSE(archive.Parse(WriteObjArchive(groups))) << c.name;
        // Some cases spoil only the second group. The first one is sound, yet it must not stay
        // behind after a refusal.
        EXPECT_EQ(archive.GroupCount(), 0u) << c.name;
    }
}

TEST(ObjArchive, RefusesTablesAndCountsThatLie) {
    const std::vector<uint8_t> good = WriteObjArchive(TwoGroups());
    // Works on a copy of the good archive and keeps its size, so a case differs from valid input
    // only in the bytes written at the given offset.
    auto put = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
        return b;
    };
    // The group's offset is little-endian at byte 8; its two low bytes are enough while the group
    // starts below 65536. The object count lies at that offset and the first object's name length
    // 16 bytes later.
    const uint32_t group0 = good[8] | good[9] << 8;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> kCases = {
        {"group count past the table", put(0, {0xFF, 0xFF})},
        {"group offset past the end", put(8, {0xFF, 0xFF, 0xFF, 0x00})},
        {"object count past the end", put(group0, {0xFF, 0xFF, 0xFF, 0x0F})},
        {"zero name length", put(group0 + 16, {0, 0, 0, 0})},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
    };
    CObjArchive archive;
    for (const auto& [name, bytes] : kCases) EXPECT_FALSE(archive.Parse(bytes)) << name;
}

TEST(ObjArchive, MissingAndBrokenFilesAreReported) {
    ScratchDir dir;
    MessageBoxes boxes;
    dir.Write("save/wall/wall.obj", WriteObjArchive(TwoGroups()));
    // The length is given because the second byte is zero; a plain literal would end after the
    // first.
    dir.Write("save/wall/bad.obj", std::string("\x05\x00", 2));
    CObjArchive archive;
    EXPECT_TRUE(archive.Load("save\\wall\\wall.obj"));
    EXPECT_EQ(archive.GroupCount(), 2u);
    EXPECT_FALSE(archive.Load("save\\wall\\none.obj"));
    EXPECT_FALSE(archive.Load("save\\wall\\bad.obj"));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0], "File open failed: Couldn't open save\\wall\\none.obj.");
    EXPECT_EQ(boxes.Shown()[1], "error: Broken mesh archive save\\wall\\bad.obj");
    // The first load left two groups, so a count of 0 shows that a failed load drops the earlier
    // contents.
    EXPECT_EQ(archive.GroupCount(), 0u);
}

}  // namespace
