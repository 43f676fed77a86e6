/*
 * Writes save data as JSON, either the game's live records or a folder of save files. The record
 * writers talk to the SaveJsonSink interface, so the same code feeds the harness's DumpWriter and
 * RapidJSON's pretty writer. describeSaveFolder reads six files into local records, runs the
 * game's own range corrections on copies to learn what they would change, and then prints the
 * problems followed by the records as read. showSaveCommand puts a command line around it, with
 * the JSON on stdout and remarks on stderr. Functions named "Members" write bare keys and values,
 * so their caller must have an object open.
 */
#include "devtools/SaveInspector.h"

#include "data/LuaDataMgr.h"
#include "saves/PhysicalForce.h"
#include "ZombileTools/SaveFile.h"

#include "zge/DumpWriter.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Log.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void field(SaveJsonSink& out, const char* name, int64_t v)
{
    out.key(name);
    out.value(v);
}

// Widened by hand because the sink takes int64_t, double or bool, and a plain int32_t converts
// equally well to each, which would make the call ambiguous.
void field(SaveJsonSink& out, const char* name, int32_t v) { field(out, name, int64_t{v}); }

void field(SaveJsonSink& out, const char* name, double v)
{
    out.key(name);
    out.value(v);
}

// N comes from the array type, so the whole field is covered and text that fills it without a
// terminator is not read past its end. A plain pointer does not match this template.
template <size_t N>
void textField(SaveJsonSink& out, const char* name, const char (&text)[N])
{
    out.key(name);
    out.value(saveTextForJson(text, N));
}

void intArray(SaveJsonSink& out, const char* name, const int32_t* values, int count)
{
    out.key(name);
    out.beginArray();
    for (int i = 0; i < count; ++i)
        out.value(int64_t{values[i]});
    out.endArray();
}

// Length of a valid UTF-8 sequence starting at s (at most `left` bytes), 0 when invalid.
size_t utf8SequenceLength(const unsigned char* s, size_t left)
{
    unsigned char c = s[0];
    // The high bits of the first byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. For 0xE4, 0xE4 >> 4 is 0xE, so three bytes. A continuation byte such as
    // 0x80 fits none of them and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The test against `left` has to precede the loop below, or a character cut off by the end of
    // the field would be read beyond it. 0xC0 and 0xC1 are refused because they could only begin
    // overlong forms of ASCII characters.
    if (n == 0 || n > left || (n == 2 && c < 0xC2))
        return 0;
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80)
            return 0;
    return n;
}

// Holds the writer by reference, so the writer and its buffer must outlive the sink. Begin and end
// calls have to balance, and inside an object each value needs its key first.
class RapidJsonSink : public SaveJsonSink {
public:
    explicit RapidJsonSink(rapidjson::PrettyWriter<rapidjson::StringBuffer>& w) : m_w(w) {}
    void beginObject() override { m_w.StartObject(); }
    void endObject() override { m_w.EndObject(); }
    void beginArray() override { m_w.StartArray(); }
    void endArray() override { m_w.EndArray(); }
    void key(const char* name) override { m_w.Key(name); }
    void value(int64_t v) override { m_w.Int64(v); }
    // JSON has no NaN or infinity; a damaged float shows as null.
    void value(double v) override { std::isfinite(v) ? m_w.Double(v) : m_w.Null(); }
    void value(bool v) override { m_w.Bool(v); }
    void value(const std::string& v) override { m_w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size())); }

private:
    rapidjson::PrettyWriter<rapidjson::StringBuffer>& m_w;
};

// Forwards each call unchanged. Unlike RapidJsonSink it does not filter NaN or infinity, but
// leaves them to the DumpWriter.
class DumpWriterSink : public SaveJsonSink {
public:
    explicit DumpWriterSink(zge::DumpWriter& w) : m_w(w) {}
    void beginObject() override { m_w.beginObject(); }
    void endObject() override { m_w.endObject(); }
    void beginArray() override { m_w.beginArray(); }
    void endArray() override { m_w.endArray(); }
    void key(const char* name) override { m_w.key(name); }
    void value(int64_t v) override { m_w.value(v); }
    void value(double v) override { m_w.value(v); }
    void value(bool v) override { m_w.value(v); }
    void value(const std::string& v) override { m_w.value(v); }

private:
    zge::DumpWriter& m_w;
};

// The hero tables from the resources, without a screen of load errors when none are shipped there.
int heroWeaponIfTablesShipped(int hero)
{
    const bool shipped = zge::FileUtils::instance().isFileExist("lua/playerAttrContainer.lua");
    // Tables that are already loaded are enough, even if the current resource root has no such
    // file. The -1 is what describeSaveFolder recognises as "no hero tables".
    if (!LuaDataMgr::getInstance()->isLoaded() && !shipped)
        return -1;
    return heroSpecialWeaponFromTables(hero);
}

// What is known of one save file. The name and expected size are given up front, reading fills in
// `read` and `size`, and the range check fills in `outOfRange`. `size` is the length on disk,
// which can be more than the bytes read.
struct FileReport {
    const char* name;
    size_t expected;
    QD_ReadResult read;
    uintmax_t size = 0;
    std::vector<std::string> outOfRange;
};

} // namespace

// Stops at the first zero byte or after `size` bytes, whichever comes first, so the field needs no
// terminator. The result is made fit for a JSON string by replacing bytes that are not UTF-8.
std::string saveTextForJson(const char* text, size_t size)
{
    size_t len = strnlen(text, size);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    for (size_t i = 0; i < len;) {
        size_t n = utf8SequenceLength(s + i, len - i);
        // Only one byte is given up before decoding starts again, so valid characters after a
        // damaged one survive: the bytes 41 FF 42 become "A?B".
        if (n == 0) {
            out += '?';
            ++i;
        } else {
            out.append(text + i, n);
            i += n;
        }
    }
    return out;
}

// Writes into an object the caller has opened, which lets writeSaveState add the physical force
// fields beside these at the same level.
void writeGameHistoryMembers(SaveJsonSink& out, const _gameHistoryData& d)
{
    field(out, "goldMoney", d.goldMoney);
    field(out, "blueDiamond", d.blueDiamond);
    field(out, "totalStars", d.totalStars);
    field(out, "reviveCount", d.reviveCount);
    field(out, "maxCombo", d.maxCombo);
    field(out, "killCount", d.killCount);
    field(out, "ownedWeaponCount", d.ownedWeaponCount);
    field(out, "earnedGold", d.earnedGold);
    field(out, "currentHero", d.currentHero);
    field(out, "currentWeapon", d.currentWeapon);
    field(out, "targetKillsFat", d.targetKillsFat);
    field(out, "targetKillsZombie", d.targetKillsZombie);
    field(out, "targetKillsLady", d.targetKillsLady);
    field(out, "blueprintTotal", d.blueprintTotal);
    // By material id: 6 gold, 7 silver, 8 copper, 9..20 blueprints.
    out.key("materials");
    out.beginObject();
    // The ids do not start at 0, so the array index is the id less the first one: with a first id
    // of 6, id 9 is at index 3. The id itself becomes the JSON key, as text.
    for (int id = MATERIAL_ID_FIRST; id <= MATERIAL_ID_LAST; ++id)
        field(out, std::to_string(id).c_str(), d.materialCount[id - MATERIAL_ID_FIRST]);
    out.endObject();
    out.key("weapons");
    out.beginArray();
    // Looped by index because the names sit in a separate array, weaponName, that runs parallel to
    // weaponData.
    for (int w = 0; w < WEAPON_COUNT; ++w) {
        const _weaponHistoryData& wd = d.weaponData[w];
        out.beginObject();
        field(out, "currentWeaponUpdateLevel", wd.currentWeaponUpdateLevel);
        field(out, "weaponState", wd.weaponState);
        field(out, "shotPower", double{wd.shotPower});
        field(out, "bulletCapacityValue", double{wd.bulletCapacityValue});
        field(out, "shotSpeed", double{wd.shotSpeed});
        textField(out, "name", d.weaponName[w]);
        out.endObject();
    }
    out.endArray();
    out.key("levels");
    out.beginArray();
    for (const auto& g : d.gateData) {
        out.beginObject();
        // Flags such as this one are written as numbers, not as true or false.
        field(out, "passed", int64_t{g.passed});
        field(out, "starDemandWaived", int64_t{g.starDemandWaived});
        field(out, "bestStars", g.bestStars);
        field(out, "lastGold", g.lastGold);
        field(out, "firstClearDiamonds", g.firstClearDiamonds);
        out.endObject();
    }
    out.endArray();
    out.key("heroes");
    out.beginArray();
    for (const auto& h : d.heroData) {
        out.beginObject();
        field(out, "heroLevel", h.heroLevel);
        field(out, "attackBonus", h.attackBonus);
        field(out, "defenceBonus", h.defenceBonus);
        field(out, "skillLevel", h.skillLevel);
        field(out, "lifeBonus", h.lifeBonus);
        field(out, "unlocked", int64_t{h.unlocked});
        out.key("weaponSlots");
        out.beginArray();
        for (const auto& s : h.weaponSlot) {
            out.beginObject();
            field(out, "used", int64_t{s.used});
            field(out, "weaponIndex", s.weaponIndex);
            out.endObject();
        }
        out.endArray();
        intArray(out, "weaponEquipped", h.weaponEquipped, WEAPON_COUNT);
        out.endObject();
    }
    out.endArray();
}

// Used twice: under "beginnerGuide" in the live state, and as the "record" of the guide file in a
// folder report.
void writeBeginnerGuideMembers(SaveJsonSink& out, const _beginnerGuideData& g)
{
    field(out, "firstGateBeginnerGuide", g.firstGateBeginnerGuide);
    field(out, "firstGateEnterButtonBeginnerGuide", g.firstGateEnterButtonBeginnerGuide);
    field(out, "bulletAddBeginnerGuide", g.bulletAddBeginnerGuide);
    field(out, "swordEquipBeginnerGuide", g.swordEquipBeginnerGuide);
    field(out, "roleSelectBeginnerGuide", g.roleSelectBeginnerGuide);
    field(out, "weaponExchangeBeginnerGuide", g.weaponExchangeBeginnerGuide);
    field(out, "skillBeginnerGuide", g.skillBeginnerGuide);
    field(out, "moveBeginnerGuide", g.moveBeginnerGuide);
    field(out, "attackBeginnerGuide", g.attackBeginnerGuide);
    field(out, "swordEquipReturnBeginnerGuide", g.swordEquipReturnBeginnerGuide);
    field(out, "roleSelectReturnBeginnerGuide", g.roleSelectReturnBeginnerGuide);
    field(out, "roleSelectUsedBeginnerGuide", g.roleSelectUsedBeginnerGuide);
    field(out, "weaponStrengthBeginnerGuide", g.weaponStrengthBeginnerGuide);
    field(out, "roleUpdateBeginnerGuide", g.roleUpdateBeginnerGuide);
    field(out, "isHavePlayedSplash", g.isHavePlayedSplash);
}

void writeDayLoginGiftMembers(SaveJsonSink& out, const _dayLoginGiftKeep& g)
{
    field(out, "lastClaimTime", g.lastClaimTime);
    intArray(out, "claimed", g.claimed, DAY_LOGIN_GIFT_DAYS);
}

// Writes a complete array, unlike the "Members" functions, so it belongs where a value is
// expected, such as after a key. `items` must point to at least SHOP_WEAPON_COUNT entries.
void writeShopItems(SaveJsonSink& out, const _shopWeaponItem* items)
{
    out.beginArray();
    for (int w = 0; w < SHOP_WEAPON_COUNT; ++w) {
        const _shopWeaponItem& i = items[w];
        out.beginObject();
        textField(out, "name", i.name);
        field(out, "weaponImageId", i.weaponImageId);
        field(out, "weaponBlueDimondCost", i.weaponBlueDimondCost);
        field(out, "weaponGoldMoneyCost", i.weaponGoldMoneyCost);
        field(out, "weaponBulletCapacity", i.weaponBulletCapacity);
        field(out, "weaponShotPowerPertage", double{i.weaponShotPowerPertage});
        field(out, "weaponShotSpeedPertage", double{i.weaponShotSpeedPertage});
        field(out, "weaponBulletCapacityPertage", double{i.weaponBulletCapacityPertage});
        textField(out, "description", i.description);
        field(out, "weaponLevel", i.weaponLevel);
        field(out, "weaponPurchaseParameter", i.weaponPurchaseParameter);
        field(out, "weaponShotPowerUpdatePertage", double{i.weaponShotPowerUpdatePertage});
        field(out, "weaponShotSpeedUpdatePertage", double{i.weaponShotSpeedUpdatePertage});
        field(out, "weaponBulletCapacityUpdatePertage", double{i.weaponBulletCapacityUpdatePertage});
        field(out, "weaponAttackUpdateAdd", i.weaponAttackUpdateAdd);
        field(out, "weaponBulletUpdateCapacityAdd", i.weaponBulletUpdateCapacityAdd);
        field(out, "weaponPurchaseType", i.weaponPurchaseType);
        out.endObject();
    }
    out.endArray();
}

// `marks` must hold ARCHIEVE_COUNT bytes. Each is widened to int64_t to select the sink's integer
// overload.
void writeArchieveMarks(SaveJsonSink& out, const uint8_t* marks)
{
    out.beginArray();
    for (int i = 0; i < ARCHIEVE_COUNT; ++i)
        out.value(int64_t{marks[i]});
    out.endArray();
}

// Reads the global records in memory, not the files, so it can differ from what describeSaveFolder
// finds on disk. The caller opens and closes the surrounding object.
void writeSaveState(SaveJsonSink& out)
{
    writeGameHistoryMembers(out, gameHistoryData);
    field(out, "physicalForce", physicalForce);
    field(out, "physicalForceStartTime", physicalForceStartTime);
    field(out, "physicalForceNowCountTime", physicalForceNowCountTime);
    field(out, "physicalForceNextPointMs", physicalForceNextPointMs());
    out.key("physicalForceText");
    out.value(physicalForceDisplayText());
    out.key("beginnerGuide");
    out.beginObject();
    writeBeginnerGuideMembers(out, beginnerGuideData);
    out.endObject();
    out.key("dayLoginGiftKeep");
    out.beginObject();
    writeDayLoginGiftMembers(out, dayLoginGiftKeep);
    out.endObject();
}

void writeSaveState(zge::DumpWriter& out)
{
    DumpWriterSink sink(out);
    writeSaveState(sink);
}

void registerSaveStateProvider()
{
    // The lambda picks the DumpWriter overload of writeSaveState. The globals are read each time
    // it is called, not at registration.
    zge::Harness::addStateProvider("saves", [](zge::DumpWriter& w) { writeSaveState(w); });
}

// Returns the whole report as JSON with a newline at the end. `problems` may be null; otherwise it
// receives the number of entries in the "problems" array, to which one file can add two. With an
// empty `specialWeapon`, a hero's own weapon is looked up in the game's tables.
std::string describeSaveFolder(const std::string& dir, int* problems, const HeroSpecialWeaponLookup& specialWeapon)
{
    // Raw copies, decoded as they are; the range check runs on a second copy only to report.
    _gameHistoryData game{};
    // Filled directly from the file's bytes, so the order of the two values has to be the order in
    // the file.
    struct { int32_t energy, intervalStart; } energy{};
    _beginnerGuideData guide{};
    std::vector<_shopWeaponItem> shop(SHOP_WEAPON_COUNT);
    // Like the other records this starts zeroed, so whatever a short file does not reach prints as
    // zero.
    uint8_t marks[ARCHIEVE_COUNT] = {};
    _dayLoginGiftKeep gift{};

    FileReport reports[] = {
        {GAME_DATA_FILE, GAME_DATA_SIZE, {}, 0, {}},
        {PHYSICAL_DATA_FILE, PHYSICAL_DATA_SIZE, {}, 0, {}},
        {BEGINNER_GUIDE_FILE, BEGINNER_GUIDE_SIZE, {}, 0, {}},
        {SHOP_DATA_FILE, SHOP_DATA_SIZE, {}, 0, {}},
        {ARCHIEVE_DATA_FILE, ARCHIEVE_DATA_SIZE, {}, 0, {}},
        {DAY_LOGIN_GIFT_FILE, DAY_LOGIN_GIFT_SIZE, {}, 0, {}},
    };
    // Runs parallel to `reports`: the same index means the same file in both. The fixed indexes 0,
    // 1 and 3 below and the switch on `i` rely on that order too, so a new file or a reordering
    // has to change them all. Each target needs room for its expected size.
    void* records[] = {&game, &energy, &guide, shop.data(), marks, &gift};
    // An empty folder name means the current folder, and the slash lets file names be appended
    // directly. "dataDir" in the report still shows the name as it was given.
    std::string base = dir.empty() ? std::string(".") : dir;
    if (base.back() != '/')
        base += '/';
    for (int i = 0; i < 6; ++i) {
        FileReport& r = reports[i];
        std::string path = base + r.name;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            r.size = std::filesystem::file_size(path, ec);
            r.read = QD_readFileInto(path, records[i], r.expected);
        }
    }
    {
        // Only the bytes of the file are checked: the tail of a short file is not in it (zero hero
        // levels there would read as damage), so the copy starts from in-range values.
        _gameHistoryData copy{};
        for (auto& hero : copy.heroData)
            hero.heroLevel = 1;
        std::memcpy(&copy, &game, reports[0].read.bytesRead);
        // The game's own correction, so the value named is the one the game will use.
        bool noHeroTables = false;
        // Wraps the lookup to remember whether a call came back negative. The flag, once set,
        // stays set, and since only the correction calls this, the note about missing tables
        // appears only when a hero's own weapon was asked for.
        auto ownWeapon = [&](int hero) {
            int weapon = specialWeapon ? specialWeapon(hero) : heroWeaponIfTablesShipped(hero);
            noHeroTables = noHeroTables || weapon < 0;
            return weapon;
        };
        if (reports[0].read.existed)
            reports[0].outOfRange = sanitizeGameHistoryData(copy, ownWeapon);
        // Has to follow the correction, whose result is assigned to the list and would overwrite a
        // note added earlier.
        if (noHeroTables)
            reports[0].outOfRange.push_back("currentWeapon: no hero tables under " +
                                            zge::FileUtils::instance().resourceRoot() +
                                            " (give --resources DIR); the game uses the hero's own weapon");
        // A copy, so that the record printed later keeps the value from the file whatever the
        // correction does; the shop data is copied for the same reason. The guide, the marks and
        // the gift have no range check here.
        int32_t e = energy.energy;
        if (reports[1].read.existed)
            reports[1].outOfRange = sanitizePhysicalForce(e);
        std::vector<_shopWeaponItem> shopCopy = shop;
        if (reports[3].read.existed)
            reports[3].outOfRange = sanitizeShopData(shopCopy.data());
    }

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    RapidJsonSink out(writer);
    int count = 0;
    out.beginObject();
    out.key("dataDir");
    out.value(dir);
    out.key("problems");
    out.beginArray();
    for (const FileReport& r : reports) {
        std::string name = r.name;
        std::string line;
        // A file that was not read is either absent or unreadable, and asking the disk again tells
        // which. A folder with the file's name exists, for example, but is not a regular file, so
        // it counts as unreadable.
        if (!r.read.existed && r.size == 0 && !std::filesystem::exists(base + name))
            line = name + ": missing";
        else if (!r.read.existed)
            line = name + ": unreadable";
        else if (r.read.bytesRead < r.expected)
            line = name + ": short (" + std::to_string(r.read.bytesRead) + " of " + std::to_string(r.expected) +
                   " bytes; the rest reads as zero here and keeps the game's values in play)";
        else if (r.read.longer)
            line = name + ": too long (" + std::to_string(r.size) + " bytes; the first " +
                   std::to_string(r.expected) + " are used)";
        if (!line.empty()) {
            out.value(line);
            ++count;
        }
        // Separate from the length line above, so a short file with a value out of range adds two
        // entries and counts as two problems.
        if (!r.outOfRange.empty()) {
            std::string all;
            for (const auto& f : r.outOfRange)
                all += (all.empty() ? "" : ", ") + f;
            out.value(name + ": out of range (corrected when the game reads it): " + all);
            ++count;
        }
    }
    out.endArray();
    out.key("files");
    out.beginObject();
    for (int i = 0; i < 6; ++i) {
        const FileReport& r = reports[i];
        out.key(r.name);
        out.beginObject();
        out.key("status");
        // The first matching state wins. A short file that also has values out of range shows
        // "short" here, and its range problem appears only in the "problems" array.
        out.value(std::string(!r.read.existed ? (std::filesystem::exists(base + r.name) ? "unreadable" : "missing")
                              : r.read.bytesRead < r.expected ? "short"
                              : r.read.longer                 ? "long"
                              : !r.outOfRange.empty()         ? "outOfRange"
                                                              : "ok"));
        field(out, "size", static_cast<int64_t>(r.size));
        field(out, "expectedSize", static_cast<int64_t>(r.expected));
        // Short and overlong files still get a record, made from the bytes that were read. For a
        // missing or unreadable file the key is left out, so zeros are not mistaken for its
        // content.
        if (r.read.existed) {
            out.key("record");
            switch (i) {
            case 0:
                out.beginObject();
                writeGameHistoryMembers(out, game);
                out.endObject();
                break;
            case 1:
                out.beginObject();
                field(out, "physicalForce", energy.energy);
                field(out, "physicalForceStartTime", energy.intervalStart);
                out.endObject();
                break;
            case 2:
                out.beginObject();
                writeBeginnerGuideMembers(out, guide);
                out.endObject();
                break;
            case 3:
                writeShopItems(out, shop.data());
                break;
            case 4:
                writeArchieveMarks(out, marks);
                break;
            default:
                out.beginObject();
                writeDayLoginGiftMembers(out, gift);
                out.endObject();
                break;
            }
        }
        out.endObject();
    }
    out.endObject();
    out.endObject();
    if (problems)
        *problems = count;
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// The resource root has to be set before the report is made, because the search for the hero
// tables depends on it. The result is 0 even when problems were found; a caller that needs to know
// must read the "problems" array.
int showSaveCommand(const std::string& dataDir, const std::string& resources)
{
    std::string dir = dataDir;
    if (!resources.empty())
        zge::FileUtils::instance().setResourceRoot(resources);
    // Loading the hero tables talks a lot; only what goes wrong belongs beside the JSON.
    zge::setLogSink([](zge::LogLevel level, const std::string& line) {
        // Debug lines are dropped and the others go to stderr, so log output does not mix with the
        // JSON on stdout.
        if (level != zge::LogLevel::Debug)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    if (dir.empty())
        dir = zge::FileUtils::instance().getWritablePath();
    std::error_code ec;
    // Only a remark: the report is still written, with each file listed as missing.
    if (!std::filesystem::is_directory(dir, ec))
        std::fprintf(stderr, "zombie --show-save: %s is not a folder; every file is missing\n", dir.c_str());
    int problems = 0;
    std::string json = describeSaveFolder(dir, &problems);
    std::fwrite(json.data(), 1, json.size(), stdout);
    if (problems > 0)
        std::fprintf(stderr, "zombie --show-save: %d problem(s), listed under \"problems\"\n", problems);
    // Takes the filter out again. This has to wait until the report is done, since the hero tables
    // may be loaded, and log, while it is being made.
    zge::setLogSink({});
    return 0;
}
