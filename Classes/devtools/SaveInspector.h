#ifndef ZOMBIE_SAVEINSPECTOR_H
#define ZOMBIE_SAVEINSPECTOR_H

// The saved records as JSON, under the records' own field names: for the harness's `state` and for
// `zombie --show-save`, which decodes a save folder without running the game and says which files are
// missing, short, too long or hold values out of range.

#include "saves/GameData.h"

#include <cstdint>
#include <string>

namespace zge {
class DumpWriter;
}

/// Where the JSON goes: the harness's writer or a standalone document.
class SaveJsonSink {
public:
    virtual ~SaveJsonSink() = default;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void key(const char* name) = 0;
    virtual void value(int64_t v) = 0;
    virtual void value(double v) = 0;
    virtual void value(bool v) = 0;
    /// Text from a record; bytes that are not UTF-8 are already replaced.
    virtual void value(const std::string& v) = 0;
};

/// Members of the main record (inside an open object): currencies, counters, current hero and
/// weapon, `materials`, `weapons`, `levels`, `heroes`.
void writeGameHistoryMembers(SaveJsonSink& out, const _gameHistoryData& data);
/// Members of the tutorial flags, the daily gift record, the shop entries and the achievement marks.
void writeBeginnerGuideMembers(SaveJsonSink& out, const _beginnerGuideData& data);
void writeDayLoginGiftMembers(SaveJsonSink& out, const _dayLoginGiftKeep& data);
void writeShopItems(SaveJsonSink& out, const _shopWeaponItem* items);  // an array
void writeArchieveMarks(SaveJsonSink& out, const uint8_t* marks);      // an array

/// The live state for the harness (inside an open object): the main record's members, the energy
/// (`physicalForce`, `physicalForceStartTime`, `physicalForceNowCountTime`, `physicalForceNextPointMs`
/// from the clock, and `physicalForceText` as the screen shows it), `beginnerGuide`, `dayLoginGiftKeep`.
void writeSaveState(SaveJsonSink& out);
/// The same into the harness's writer.
void writeSaveState(zge::DumpWriter& out);

/// The six files of `dir` decoded as one JSON document. `problems` gets the number of files that are
/// missing, short, too long, unreadable or hold values out of range. Values out of range are named
/// with what the game corrects them to; a current weapon the hero cannot hold becomes his own weapon,
/// from `specialWeapon` or by default from the hero tables under the resource root.
std::string describeSaveFolder(const std::string& dir, int* problems = nullptr,
                               const HeroSpecialWeaponLookup& specialWeapon = {});

/// Adds the saved records to the harness's `state` document (provider "saves").
void registerSaveStateProvider();

/// `zombie --show-save`: prints describeSaveFolder() of `dataDir` (the player's when empty) on
/// stdout, with the hero tables of `resources` (the current resource root when empty). Returns the
/// exit status.
int showSaveCommand(const std::string& dataDir, const std::string& resources);

/// Text made safe for JSON: cut at the first zero or at `size`, invalid UTF-8 bytes replaced by '?'.
std::string saveTextForJson(const char* text, size_t size);

#endif
