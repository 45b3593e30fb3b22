// Every file the sample folder's tables and records can make the client open loads through the
// client's own loader without a message box: a box in play stops the player until OK is pressed.
// The names are worked out here from the records' bytes by the rules the client follows (the motion
// an action plays, the glow file beside a weapon, the icon an item shows, the file a sound number
// plays), not by the client's helpers, so that a name the client forms otherwise than the sample
// writes it shows. The long ordered lists the asset set supplies (the resource cache's paths, the
// sound file table) are the asset set's own and are read as they stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/AniRecord.h"
#include "data/BuildingRecord.h"
#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/CharRecord.h"
#include "data/ExternMenuRecord.h"
#include "data/ItemRecord.h"
#include "data/MobRecord.h"
#include "data/MoogongSkillRecord.h"
#include "data/NatureRecord.h"
#include "data/NpcRecord.h"
#include "data/ResourcePaths.h"
#include "data/WeaponRecord.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "gfx/ImageArchive.h"
#include "gfx/Textures.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "sound/CSfxVoice.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundFileTable.h"
#include "support/EffectScriptNames.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "world/CWorldMap.h"

namespace {

// Works out from the loaded tables which files and numbered archive entries the client can open,
// then loads them one by one and fails on a loader's error or a message box. The helpers read
// fields out of raw record bytes into sets, so a number shared by many records is tried once for
// its rule. The fixture supplies the sample folder, device, tables and sound, and keeps texture
// archives open for reuse. The test lists its rules as rows that build Opened entries; the closing
// loop runs the rows in order, which the skill effects need, since they read results the effect
// scripts left.
template <size_t N>
uint16_t U16(const std::array<uint8_t, N>& record, size_t at) {
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234. at() throws on an offset beyond the
    // record, so a wrong offset fails the test instead of reading foreign memory.
    return uint16_t(record.at(at) | record.at(at + 1) << 8);
}

// A format with a single number may leave b out, as printf ignores surplus arguments. Text beyond
// 159 characters is cut. With "%02d.tga" and 7 the answer is "07.tga".
std::string Format(const char* format, int a, int b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// One file the client opens: its name and its load through the client's loader, which answers what
// went wrong, "" when it loaded.
struct Opened {
    std::string name;
    // Runs only after its row's whole list is built, when the loops that made it are over, so
    // paths and numbers are captured by value.
    std::function<std::string()> load;
};

// A kind of file the client opens, with the rule its names follow from the tables.
struct OpenedKind {
    const char* what;
    // Called by the closing loop when the row's turn comes; a row that answers an empty list
    // counts as a failure there.
    std::function<std::vector<Opened>()> files;
};

// Records of a table in order, until its accessor answers null.
template <typename Record>
std::vector<const Record*> All(const Record* (CTableMgr::*get)(int) const) {
    std::vector<const Record*> records;
    // The index is 0-based and the first null ends the list, so a record lying behind a null would
    // not be seen.
    for (int n = 0; const Record* r = (TableMgr.*get)(n); ++n) records.push_back(r);
    return records;
}

// Items are asked for by id and not by position, so here a null skips one id and the walk goes on.
// The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would not end.
std::vector<const ItemRecord*> AllItems() {
    std::vector<const ItemRecord*> items;
    for (int id = 1; id <= 0xFFFF; ++id)
        if (const ItemRecord* r = TableMgr.GetItemTable()->FindItem(uint16_t(id))) items.push_back(r);
    return items;
}

// The 1-based numbers, without 0 (none).
std::set<int> Numbers(std::initializer_list<int> numbers) {
    // Duplicates fall together as well: 5, 0, 5 gives just 5.
    std::set<int> s;
    for (int n : numbers)
        if (n) s.insert(n);
    return s;
}

// The offsets first, first + step, ... of `count` fields.
std::vector<size_t> Every(size_t first, size_t step, size_t count) {
    // Every(14, 2, 6) gives 14, 16, 18, 20, 22, 24; a count of 0 gives no offsets.
    std::vector<size_t> at;
    for (size_t i = 0; i < count; ++i) at.push_back(first + i * step);
    return at;
}

// The numbers in the u16 (bits under `mask`) or u8 fields at these offsets of every record, without 0.
template <typename Record>
std::set<int> Words(const std::vector<const Record*>& records, const std::vector<size_t>& offsets, int mask = 0xFFFF) {
    // The mask is applied before the test for 0, so under 0x7FFF a field of 0x8000 counts as none
    // and 0x8003 as 3.
    std::set<int> s;
    for (const Record* r : records)
        for (size_t at : offsets) s.merge(Numbers({U16(r->bytes, at) & mask}));
    return s;
}
template <typename Record>
std::set<int> Bytes(const std::vector<const Record*>& records, const std::vector<size_t>& offsets) {
    std::set<int> s;
    for (const Record* r : records)
        for (size_t at : offsets) s.merge(Numbers({r->bytes.at(at)}));
    return s;
}

// What a path names in one of the asset set's lists, numbered from 1.
std::string InList(const std::vector<std::string>& list, int number) {
    // A number of 0 or past the end gives an empty path instead of a read outside the list: of
    // three paths, number 3 gives the last and number 4 the empty one. The lower bound is tested
    // first, so the cast never sees a negative number.
    return number >= 1 && size_t(number) <= list.size() ? list[size_t(number - 1)] : std::string();
}

// A load that reports success is not enough: the mesh must have come out with bones. The trail
// flag goes straight to the loader and is set for the character bodies alone.
std::string LoadMesh(const std::string& path, bool withTrail) {
    CNxdMesh mesh;
    if (!mesh.Load(path.c_str(), withTrail)) return "did not load";
    return mesh.Bones().empty() ? "has no bones" : "";
}

// A motion plays until its record's last frame: its file holds at least as many keys.
std::string LoadMotion(const std::string& path, const AniRecord* record) {
    // The file is tried before the record is looked at, so when both are missing the answer speaks
    // of the file.
    CNxaAnim anim;
    if (!anim.Load(path.c_str())) return "did not load";
    if (!record) return "has no record";
    const uint16_t last = U16(record->bytes, 0);
    // A file of 20 keys under a record whose last frame is 24 answers "20 frames, its record plays
    // 24". More keys than the record plays are accepted.
    if (anim.FrameCount() < last)
        return std::to_string(anim.FrameCount()) + " frames, its record plays " + std::to_string(last);
    return "";
}

// Empty text means success for every load, so the test can compare any answer with "" and print
// the rest as the reason.
std::string Loaded(bool ok) { return ok ? "" : "did not load"; }

// Owns what the loaders need while the test runs. Members are destroyed in reverse order of
// declaration, so the textures in archives go before the device and the scratch folder goes last,
// even where TearDown had nothing left to do.
class SampleFiles : public ::testing::Test {
protected:
    // The order counts: the sample data has to be in the folder before client.ini is read from
    // there. A failed ASSERT leaves SetUp at once; googletest then skips the test body but still
    // runs TearDown, so TearDown can meet a setup that is only half done.
    void SetUp() override {
        ASSERT_TRUE(PutSampleData(dir.Path()));
        platform::settings::Load(dir.HostPath("client.ini"));
        ASSERT_EQ(device.Init(1, nullptr, 640, 480), 1);
        ASSERT_TRUE(TableMgr.LoadAll());
        SoundMgr = std::make_unique<CSoundMgr>();
        ASSERT_TRUE(SoundMgr->Init(nullptr, 10000000, uint32_t(kSoundFileCount), SoundFileTable()));
        platform::audio::SetPausedForTests(true);
    }
    // Undoes SetUp from its end to its start: sound, tables, device, settings. SoundMgr and
    // TableMgr are globals that outlive the fixture, so they have to be emptied here and not by
    // its destructor.
    void TearDown() override {
        SoundMgr.reset();
        archives.clear();   // its textures go before the device
        TableMgr.FreeAll();
        device.Release();
        platform::settings::Clear();
    }

    // A texture archive, loaded by its loader once.
    const CTexArchive& Archive(const std::string& path) {
        // On the first request the map makes an empty pointer, which is filled below. The entry
        // stays even when its load failed, so a bad archive is opened once and not again for each
        // of its textures. References handed out remain valid as further archives are added,
        // because a std::map does not move its elements.
        std::unique_ptr<CTexArchive>& a = archives[path];
        if (!a) {
            a = std::make_unique<CTexArchive>();
            // The choice rests on the exact spelling of the path, so callers that want the
            // building textures pass the constant.
            if (path == kBuildingTextures) a->LoadMipmapped(path.c_str(), 1);
            else a->Load(path.c_str(), 1);
        }
        return *a;
    }
    // Texture number n (1-based) of an archive.
    Opened ArchiveTexture(const std::string& path, int n) {
        // The archive counts from 0 and n from 1, so n has to be at least 1 or the index would
        // wrap; the numbers come from sets without 0. The archive is first asked for inside the
        // load, so any box it raises falls to an entry. Texture 5 of an archive of 4 answers "not
        // among its 4".
        return {path + " texture " + std::to_string(n), [this, path, n] {
                    const CTexArchive& a = Archive(path);
                    return a.TextureAt(size_t(n - 1)) ? "" : "not among its " + std::to_string(a.Count());
                }};
    }
    // Icon number n (1-based) of an icon bank.
    Opened Icon(const std::string& path, int n) {
        // The bank is loaded anew for each number and the answer rests on its count: of 40 icons,
        // number 40 passes and 41 answers "not among its 40". The count starts at 0, so no number
        // passes unless the loader fills it in.
        return {path + " icon " + std::to_string(n), [path, n] {
                    uint16_t count = 0;
                    if (!LoadImageArchive(path.c_str(), &count, 0)) return std::string("the bank did not load");
                    return n <= count ? "" : "not among its " + std::to_string(count);
                }};
    }
    // Group number n (1-based) of a mesh archive.
    static Opened Group(const std::string& path, int n) {
        // The archive lives just for this check, which asks whether group n exists and not what it
        // holds.
        return {path + " group " + std::to_string(n), [path, n] {
                    CObjArchive a;
                    if (!a.Load(path.c_str())) return std::string("the archive did not load");
                    return size_t(n) <= a.GroupCount() ? "" : "not among its " + std::to_string(a.GroupCount());
                }};
    }

    // Serves both as the key in archives and as the mark for the mipmapped loader; another
    // spelling of the same path would open the file a second time through the plain loader.
    static constexpr const char* kBuildingTextures = "save\\building\\building.tex";
    ScratchDir dir;
    MessageBoxes boxes;
    CGraphicsDevice device;
    std::map<std::string, std::unique_ptr<CTexArchive>> archives;
};

// First gathers the numbers that several rows share, then defines small builders that turn numbers
// into Opened entries, then the rows, then the loop. Record pointers taken from TableMgr are used
// until the last load, so the tables must stay loaded throughout.
TEST_F(SampleFiles, EveryFileTheTablesNameLoadsThroughItsLoaderWithoutABox) {
    const ResourcePaths& lists = DefaultResourcePaths();
    const auto kinds = All(&CTableMgr::GetChar);
    const auto npcs = All(&CTableMgr::GetNpc);
    const auto mobs = All(&CTableMgr::GetMob);
    const auto models = All(&CTableMgr::GetWeapon);
    const auto skills = All(&CTableMgr::GetMoogongSkill);
    const auto buildings = All(&CTableMgr::GetBuilding);
    const auto natures = All(&CTableMgr::GetNature);
    const auto items = AllItems();
    // Stops before any rule is applied to an empty table. Buildings and natures are not in this
    // check: without records their rows name no file, which the loop reports.
    ASSERT_FALSE(kinds.empty() || npcs.empty() || mobs.empty() || models.empty() || skills.empty() || items.empty());

    // A character's motion of slot s and weapon style w is the u16 at 46 + 2 (100 w + s) of its kind;
    // resting and its end play the rest start's (slot 31's) motion + 1 and + 2.
    const std::set<int> named = Words(kinds, Every(46, 2, 1000));
    // Slot 31 lies 62 bytes into a style and a style takes 200 bytes, so the offsets are 108, 308
    // and so on to 1908. A start of 120 adds 121 and 122. Words has dropped the zeros, which would
    // otherwise bring in motions 1 and 2.
    std::set<int> rests;
    for (int start : Words(kinds, Every(46 + 2 * 31, 200, 10))) rests.insert({start + 1, start + 2});
    // The weapon.tbl models a character shows: the defaults of its kind (part 5 at 2, parts 1..4 at
    // 10..16) and what an item shows on a character of kind k = 1..6 (the u16 at 12 + 2k).
    std::set<int> shown = Words(kinds, {2, 10, 12, 14, 16});
    // The offsets 14 to 24 are 12 + 2k for k = 1 to 6. A model that is both a default and shown by
    // an item stays in the set once.
    shown.merge(Words(items, Every(14, 2, 6)));
    std::vector<const WeaponRecord*> shownModels;
    for (int m : shown) {
        // Model numbers count from 1 and the accessor from 0. This is an ASSERT because the record
        // is read through its pointer further down, where a null would crash.
        ASSERT_NE(TableMgr.GetWeapon(m - 1), nullptr) << "model " << m;
        shownModels.push_back(TableMgr.GetWeapon(m - 1));
    }
    // Two steps lead from an item to its mesh: the item gives a model number, and this field of
    // the model's record gives the place in the mesh list. Models that share a mesh come out as
    // one number.
    const std::set<int> modelMeshes = Words(shownModels, {0});
    // A monster's motion of slot s (2 and 4..11) is the u16 at 32 + 2 s.
    std::vector<size_t> mobMotionWords = Every(32 + 2 * 4, 2, 8);
    // Slots 4 to 11 lie at 40 to 54 and slot 2 at 36; offset 38, slot 3, is left out. The order
    // does not matter, as the words end up in a set.
    mobMotionWords.push_back(32 + 2 * 2);
    // One number picks both the file and its record: motion 7 is the seventh path of the list and
    // the record at index 6. The accessor is passed as a member pointer so that characters, npcs
    // and monsters share this builder; it is called at load time.
    auto motions = [](const std::vector<std::string>& list, const AniRecord* (CTableMgr::*record)(int) const,
                      const std::set<int>& numbers) {
        std::vector<Opened> v;
        for (int m : numbers) {
            const std::string path = InList(list, m);
            v.push_back({"motion " + std::to_string(m) + " " + path,
                         [path, record, m] { return LoadMotion(path, (TableMgr.*record)(m - 1)); }});
        }
        return v;
    };
    // The number stands in the name beside the path, so a number beyond the list can still be told
    // from the failure text, where its path is empty.
    auto meshes = [](const std::vector<std::string>& list, const std::set<int>& numbers, bool withTrail = false) {
        std::vector<Opened> v;
        for (int n : numbers) {
            const std::string path = InList(list, n);
            v.push_back({"mesh " + std::to_string(n) + " " + path,
                         [path, withTrail] { return LoadMesh(path, withTrail); }});
        }
        return v;
    };
    auto textures = [this](const std::string& archive, const std::set<int>& numbers) {
        std::vector<Opened> v;
        for (int n : numbers) v.push_back(ArchiveTexture(archive, n));
        return v;
    };
    // The loader comes from the row and is copied into each entry with its path, since the
    // parameter is gone when the entry runs.
    auto images = [](const std::vector<std::string>& paths, const std::function<bool(const char*)>& load) {
        std::vector<Opened> v;
        for (const std::string& p : paths) v.push_back({p, [p, load] { return Loaded(load(p.c_str())); }});
        return v;
    };
    // Groups and textures are checked apart from each other: that both exist, not which group
    // wears which texture.
    auto groupsAndTextures = [&](const std::string& archive, const std::set<int>& groups, const std::string& texArchive,
                                 const std::set<int>& numbers) {
        std::vector<Opened> v;
        for (int g : groups) v.push_back(Group(archive, g));
        for (Opened& t : textures(texArchive, numbers)) v.push_back(std::move(t));
        return v;
    };
    // Filled by the loads of the effect script row and read by those of the skill effect row, so
    // the script row has to stay ahead of the other. A script that has not been loaded reads as
    // false, because the map adds a missing key with that value. The entries hold a reference to
    // it, so it must outlive the loop.
    std::map<std::string, bool> scriptLoaded;

    // Building this array opens nothing; a row works its files out when the loop calls it. The
    // rows capture the sets and builders above by reference and so can be used only inside this
    // test.
    const OpenedKind kOpened[] = {
        {"start-up: the text scripts of both languages and the palette image", [&] {
             std::vector<Opened> v;
             // The captured p points to a string literal, which lasts as long as the program, so
             // the load may run after this loop has ended.
             for (const char* p : {"menu/textscript_k.kxt", "menu/textscript_c.kxt"})
                 v.push_back({p, [p] { CTextScript s; return Loaded(s.LoadFile(p) == 1); }});
             v.push_back({"etc\\pal.kxb", [] {
                              BuildColorTables("etc\\pal.kxb");
                              // The result is judged by the global ColorTables, so it has to be
                              // read before the tables are freed. A table without palette rows
                              // fails just as a missing one does.
                              const bool ok = ColorTables && ColorTables->paletteRows > 0;
                              FreeColorTables();
                              return Loaded(ok);
                          }});
             return v;
         }},
        {"texture archives: the characters', the models', the select stage's, the world objects' and the scenery's",
         [&] {
             // Standing ahead of the rows that ask for single textures, this row is the first to
             // open these archives, so a box that opening raises is charged to the archive and not
             // to some texture number. Those rows then find them in the cache.
             std::vector<Opened> v;
             for (const char* p : {"save\\character\\character.tex", "save\\weapon\\weapon.tex",
                                   "save\\extern_menu\\extern_menu.tex", "save\\npc\\npc.tex", "save\\mob\\mob.tex",
                                   "save\\item\\item.tex", "save\\terrain\\terrain.tex",
                                   "save\\wall\\wall.tex", "save\\nature\\nature.tex", kBuildingTextures})
                 v.push_back({p, [this, p] { return Loaded(Archive(p).Count() > 0); }});
             return v;
         }},
        {"character bodies: char.tbl u8 at 0 of each kind in the body list, with the weapon trail",
         [&] { return meshes(lists.charMeshes, Bytes(kinds, {0}), true); }},
        {"character motions: char.tbl u16 at 46 + 2 (100 style + slot), every weapon style and slot of each kind",
         [&] { return motions(lists.charAnims, &CTableMgr::GetCharAni, named); }},
        {"resting and its end: the motion of slot 31 of each kind and weapon style, plus 1 and plus 2",
         [&] { return motions(lists.charAnims, &CTableMgr::GetCharAni, rests); }},
        {"body textures: char.tbl u16 at 8 of each kind in the character archive",
         [&] { return textures("save\\character\\character.tex", Words(kinds, {8})); }},
        {"worn pieces and weapons: weapon.tbl u16 at 0 of every model a character shows, in the model list",
         [&] { return meshes(lists.weaponMeshes, modelMeshes); }},
        {"weapon glows: \"ef_\", a model mesh's base name and \".glw\" beside it, where that file is there", [&] {
             std::vector<Opened> v;
             for (int n : modelMeshes) {
                 const std::string mesh = InList(lists.weaponMeshes, n);
                 // For a path such as "dir\axe.ext" slash is 4 and dot is 7, which gives
                 // "dir\ef_axe.glw". Without a backslash rfind answers npos, and adding 1 wraps it
                 // to 0, so the whole name is taken as the base name.
                 const size_t slash = mesh.rfind('\\') + 1, dot = mesh.rfind('.');
                 const std::string glow = mesh.substr(0, slash) + "ef_" + mesh.substr(slash, dot - slash) + ".glw";
                 // A glow is optional, so its absence is no failure. If no model had one, the row
                 // would be empty and the loop would report that.
                 if (!platform::files::Exists(glow)) continue;
                 v.push_back({glow, [mesh, glow] {
                                  CNxdMesh m;
                                  // The glow is loaded into the mesh object it belongs to, so the
                                  // mesh goes first and has an answer of its own when it fails.
                                  if (!m.Load(mesh.c_str(), false)) return std::string("its mesh did not load");
                                  if (!m.LoadGlow(glow.c_str())) return std::string("did not load");
                                  return m.Glows().empty() ? std::string("holds no glow") : std::string();
                              }});
             }
             return v;
         }},
        {"model textures: weapon.tbl u16 at 2 of every model a character shows, in the model archive",
         [&] { return textures("save\\weapon\\weapon.tex", Words(shownModels, {2})); }},
        {"npc meshes: npc.tbl u16 at 0 in the npc mesh list", [&] { return meshes(lists.npcMeshes, Words(npcs, {0})); }},
        {"npc motions: npc.tbl u16 at 2 A of slots A = 1..4, as long as npc_ani.tbl's record",
         [&] { return motions(lists.npcAnims, &CTableMgr::GetNpcAni, Words(npcs, Every(2, 2, 4))); }},
        {"npc textures: npc.tbl u16 at 22 in the npc archive",
         [&] { return textures("save\\npc\\npc.tex", Words(npcs, {22})); }},
        {"monster meshes: mob.tbl u16 at 32 in the monster mesh list",
         [&] { return meshes(lists.mobMeshes, Words(mobs, {32})); }},
        {"monster motions: mob.tbl u16 at 32 + 2 s of slots s = 2 and 4..11, as long as mob_ani.tbl's record",
         [&] { return motions(lists.mobAnims, &CTableMgr::GetMobAni, Words(mobs, mobMotionWords)); }},
        {"monster textures: mob.tbl u16 at 56 in the monster archive",
         [&] { return textures("save\\mob\\mob.tex", Words(mobs, {56})); }},
        {"ground items: item.tbl u16 at 4 in the ground model list",
         [&] { return meshes(lists.itemMeshes, Words(items, {4})); }},
        {"ground item textures: item.tbl u16 at 6, bits 0..14, in the item archive",
         [&] { return textures("save\\item\\item.tex", Words(items, {6}, 0x7FFF)); }},
        {"icons: item.tbl u16 at 8 in both item banks, moogong_skill.tbl u8 at 22 in the skill bank", [&] {
             std::vector<Opened> v;
             // An item's icon has to be in both banks, so 30 different icon numbers make 60
             // entries; a skill's icon is looked for in one bank.
             for (int n : Words(items, {8}))
                 for (const char* bank : {"save\\item\\item.bit", "save\\item\\itemfull.bit"}) v.push_back(Icon(bank, n));
             for (int n : Bytes(skills, {22})) v.push_back(Icon("save\\etc\\moogong_skill.bit", n));
             return v;
         }},
        {"effect scripts: the 37 of the list effect numbers pick, and what each names", [&] {
             std::vector<Opened> v;
             for (const std::string& p : EffectScriptNames())
                 v.push_back({p, [p, &scriptLoaded] {
                                  // Each script gets a pool of its own, so nothing is carried over
                                  // from the script before. The pool is declared first and is
                                  // therefore destroyed after the script that was loaded with it.
                                  CEwsResourcePool pool;
                                  CEwsScript script;
                                  script.Load(p, pool);
                                  // Success is judged by the effects the script holds after
                                  // loading. The assignment notes the outcome for the skill effect
                                  // row and hands it on as this entry's answer.
                                  return Loaded(scriptLoaded[p] = !script.Effects().empty());
                              }});
             return v;
         }},
        {"skill effects: moogong_skill.tbl u8 at 35 (on the user) and 36 (at the target) pick a script of the list",
         [&] {
             std::vector<Opened> v;
             const std::vector<std::string> list = EffectScriptNames();
             // The set keeps a skill with 5 in both fields to one entry, and a skill with 0 in
             // both adds none.
             for (size_t s = 0; s < skills.size(); ++s)
                 for (int e : Numbers({skills[s]->bytes[35], skills[s]->bytes[36]}))
                     v.push_back({"skill " + std::to_string(s + 1) + " effect " + std::to_string(e),
                                  [&scriptLoaded, list, e] {
                                      // The bound is checked before the list is indexed. Effect 3
                                      // then looks up the outcome stored for the script at index
                                      // 2; the script is not loaded again here.
                                      if (size_t(e) > list.size()) return std::string("beyond the list");
                                      return std::string(scriptLoaded[list[size_t(e - 1)]] ? "" : "its script did not load");
                                  }});
             return v;
         }},
        {"skill-effect parts: the twelve meshes of the effect part list",
         [&] { return meshes(lists.effectMeshes, Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})); }},
        {"scene effect frames: blood, guard aura, level-up, martial-skill glow and click marker bitmaps", [&] {
             // The frame counts are fixed here and not read from a table: 10 + 3 x 20 + 30 + 3 x
             // 21 + 4 x 7 = 191 files.
             std::vector<std::string> p;
             for (int n = 1; n <= 10; ++n) p.push_back(Format("save3/SEffect/Blood/bmp/ef01_bl01_%02d.bmp", n));
             // The set number goes in ahead of the frame number: s = 2 and n = 5 give
             // "ef07_hosin02_05.bmp".
             for (int s = 1; s <= 3; ++s)
                 for (int n = 1; n <= 20; ++n) p.push_back(Format("save3/SEffect/HoSin/bmp2/ef07_hosin%02d_%02d.bmp", s, n));
             for (int n = 1; n <= 30; ++n) p.push_back(Format("save3/SEffect/LevelUP/bmp/ef02_lv01_%02d.bmp", n));
             for (int s = 1; s <= 3; ++s)
                 for (int n = 1; n <= 21; ++n) p.push_back(Format("save3/SEffect/Mugong/bmp/ef03_un%02d_%02d.bmp", s, n));
             for (int s = 1; s <= 4; ++s)
                 for (int f = 1; f <= 7; ++f)
                     p.push_back(Format("save3\\SEffect\\PickEffect\\bmp\\ef04_sl%02d_%02d.bmp", s, f));
             return images(p, [](const char* path) { return bool(LoadBitmapTexture(path)); });
         }},
        {"scene effect images: the shadow and the snowflake", [&] {
             // Both images go through the targa loader, whatever their extensions say.
             return images({"save3/SEffect/Shadow_Character.kx2", "etc/snow.kxt"},
                           [](const char* path) { return bool(LoadTargaTexture(path)); });
         }},
        {"stance planes and shells: each school's frames of the shell, ground, draw and running planes", [&] {
             // Each form is used as folder and file stem, paired with its number of frames: 3
             // schools x (20 + 9 + 11 + 10) = 150 files.
             std::vector<std::string> p;
             const std::pair<const char*, int> kPlanes[] = {{"ef06_%s_ban/ef06_%s_ban", 20}, {"ef08_%s_bo/ef08_%s_bo", 9},
                                                            {"ef05_%s_draw/ef05_%s_draw", 11}, {"ef09_%s_gs/ef09_%s_gs", 10}};
             for (const char* school : {"jn", "sa", "ma"})
                 for (const auto& [form, frames] : kPlanes) {
                     std::string name = std::string("save2/HighSkill/Tex/") + school + "/" + form;
                     // The form holds the school twice, so the replacement repeats until no "%s"
                     // is left; it ends because no school name contains one. For "jn" the second
                     // form becomes "ef08_jn_bo/ef08_jn_bo", and the frames add "01.tga" to
                     // "09.tga".
                     for (size_t at; (at = name.find("%s")) != std::string::npos;) name.replace(at, 2, school);
                     for (int n = 1; n <= frames; ++n) p.push_back(name + Format("%02d.tga", n));
                 }
             return images(p, [](const char* path) { return bool(LoadTextureFile(path)); });
         }},
        {"weapon glow images: each school's, plain and for the fist weapons", [&] {
             std::vector<std::string> p;
             // Two kinds by three schools make six files, such as "s_glowimage_kwon.bmp".
             for (const char* kind : {"", "_kwon"})
                 for (const char* school : {"j", "s", "m"})
                     p.push_back(std::string("save3\\SEffect\\ItemEffect\\") + school + "_glowimage" + kind + ".bmp");
             return images(p, [](const char* path) { return bool(LoadTextureFile(path)); });
         }},
        {"window and screen images: the start-screen and game-window lists", [&] {
             // A copy, so that the second list can be appended without changing the shared one.
             std::vector<std::string> p = lists.externMenuImages;
             p.insert(p.end(), lists.gameMenuImages.begin(), lists.gameMenuImages.end());
             return images(p, [](const char* path) { return bool(LoadBitmapSurface(path)); });
         }},
        {"the select stage: extern_menu.tbl record 0 (the pedestal: group at 0, textures at 2 and 3) and record 1 (the "
         "ring: group at 0, n frames at 1, their textures at 2 .. n + 1), the groups in its mesh archive, the textures "
         "in its archive",
         [&] {
             const ExternMenuRecord* pedestal = TableMgr.GetExternMenu(0);
             const ExternMenuRecord* ring = TableMgr.GetExternMenu(1);
             // A lambda that returns a value cannot use ASSERT, so a missing record is reported
             // through one entry whose load always fails.
             if (!pedestal || !ring)
                 return std::vector<Opened>{{"extern_menu.tbl", [] { return std::string("lacks a record"); }}};
             // With 4 frames the offsets are 2, 3, 4, 5. The count comes from the record itself,
             // so it is capped at the bytes that follow the first two; a larger one would make
             // at() throw.
             std::vector<size_t> ringFrames = Every(2, 1, std::min<size_t>(ring->bytes[1], ExternMenuRecord::kSize - 2));
             // The record type is written out because a braced list does not let the compiler
             // deduce it.
             std::set<int> frames = Bytes<ExternMenuRecord>({pedestal}, {2, 3});
             frames.merge(Bytes<ExternMenuRecord>({ring}, ringFrames));
             return groupsAndTextures("save\\extern_menu\\extern_menu.obj", Bytes<ExternMenuRecord>({pedestal, ring}, {0}),
                                      "save\\extern_menu\\extern_menu.tex", frames);
         }},
        {"buildings: building.tbl u16 at 1602 in the building archive, its objects' textures (u16 at 1604 ..) in its "
         "texture archive",
         [&] { return groupsAndTextures("save\\building\\building.obj", Words(buildings, {1602}), kBuildingTextures,
                                        Words(buildings, Every(1604, 2, 16))); }},
        {"nature: nature.tbl u16 at 902 in the nature archive, its objects' textures (u16 at 904 .., bits 0..14) in its "
         "texture archive",
         [&] { return groupsAndTextures("save\\nature\\nature.obj", Words(natures, {902}), "save\\nature\\nature.tex",
                                        Words(natures, Every(904, 2, 21), 0x7FFF)); }},
        {"regions 1..4: the four files of each, region 4's fifth in save\\map_wz, with the terrain and walls", [&] {
             const std::pair<const char*, const char*> kRegions[] = {
                 {"save\\map_jung\\jung2", "save\\map_jung\\jung2"}, {"save\\map_sa\\sa2", "save\\map_sa\\sa2"},
                 {"save\\map_ma\\ma2", "save\\map_ma\\ma2"}, {"save\\map_wz2\\wz2", "save\\map_wz\\wz2"}};
             std::vector<Opened> v;
             for (int region = 1; region <= 4; ++region) {
                 const auto [stem, fifth] = kRegions[region - 1];
                 const std::vector<std::string> files = {std::string(stem) + ".ma1", std::string(stem) + ".ma2",
                                                         std::string(stem) + ".ma3", std::string(fifth) + ".ma5"};
                 v.push_back({"region " + std::to_string(region) + " " + files[0], [region, files] {
                                  // The files are looked for one by one first, so that the answer
                                  // names the missing one; the load below speaks for the region as
                                  // a whole.
                                  for (const std::string& f : files)
                                      if (!platform::files::Exists(f)) return f + " is missing";
                                  CWorldMap map;
                                  return Loaded(map.LoadMap(uint8_t(region), nullptr));
                              }});
             }
             return v;
         }},
        {"sounds: entry n + 1 of the sound table for each sound number n of the motions (u16 at 42 + 2i for each "
         "sound frame at 22 + 2i), of a weapon's hit (item.tbl u16 at 26) and of the game's own (69, 347, 407..409); "
         "entries 0 and 1 for the select music",
         [&] {
             std::set<int> entries = {0, 1};
             // Collects the table entries of one motion. The first sound frame of 0 ends the list,
             // while a sound number of 0 is passed over and the walk goes on: frames 4, 9, 0 with
             // sounds 12, 0 add entry 13 alone. A null record adds nothing, since the motion rows
             // already report it.
             auto addSounds = [&entries](const AniRecord* a) {
                 for (size_t i = 0; a && i < 10 && U16(a->bytes, 22 + 2 * i); ++i)
                     if (const int n = U16(a->bytes, 42 + 2 * i)) entries.insert(n + 1);
             };
             for (int m : named) addSounds(TableMgr.GetCharAni(m - 1));
             for (int m : rests) addSounds(TableMgr.GetCharAni(m - 1));
             // These are the slots of mobMotionWords, so the two lists have to be changed
             // together. An empty slot is skipped, as it would ask for record -1.
             for (const MobRecord* r : mobs)
                 for (int s : {2, 4, 5, 6, 7, 8, 9, 10, 11})
                     if (const int m = U16(r->bytes, size_t(32 + 2 * s))) addSounds(TableMgr.GetMobAni(m - 1));
             for (const ItemRecord* r : items)
                 if (const int n = U16(r->bytes, 26)) entries.insert(n + 1);
             for (int n : {69, 347, 407, 408, 409}) entries.insert(n + 1);
             std::vector<Opened> v;
             for (int e : entries) {
                 // The file name serves the failure text alone, and an entry beyond the table gets
                 // an empty one; the voice is created from the entry number.
                 const std::string file = size_t(e) < SoundFileTable().size() ? SoundFileTable()[size_t(e)] : "";
                 v.push_back({"entry " + std::to_string(e) + " " + file,
                              [e] { CSfxVoice voice; return Loaded(voice.Create(uint32_t(e), false)); }});
             }
             return v;
         }},
    };

    for (const OpenedKind& kind : kOpened) {
        const std::vector<Opened> files = kind.files();
        // Without this check a rule that finds nothing, say through a wrong offset, would pass
        // unnoticed.
        EXPECT_FALSE(files.empty()) << kind.what << ": names no file";
        for (const Opened& f : files) {
            // The shown boxes pile up over the whole test, so the count from before the load tells
            // which ones belong to this file.
            const size_t before = boxes.Shown().size();
            // EXPECT lets the loop go on, so one run lists all the files that fail. A box counts
            // as a failure even when the loader reported success.
            EXPECT_EQ(f.load(), "") << kind.what << ": " << f.name;
            for (size_t b = before; b < boxes.Shown().size(); ++b)
                ADD_FAILURE() << kind.what << ": " << f.name << " showed the box " << boxes.Shown()[b];
        }
    }
}

}  // namespace
