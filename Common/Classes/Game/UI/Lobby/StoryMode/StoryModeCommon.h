// What the story screens share: the texts of the text table, a table text used as a format (checked
// against the values it is given), the checked lookups of the story tables, and the scene changes of
// story mode. GL thread only.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "Common/Classes/Util/Formatting.h"

struct _STORY_AREA_DATA;
struct _STORY_WORLD_DATA;
struct _LORD_DATA;
struct _FriendInfo;
class IStoryProgressSource;
namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace StoryMode {

// The text of a key (the key itself when the table has none).
std::string Text(const char* key);
// The format filled with the values when its conversions take exactly those values in order (a "%s" a
// text, a "%d" and its kin a number); otherwise the fallback (the key the format came from), so a patched
// text with a stray or missing conversion never shows half-filled or reads a value that is not there.
std::string FormatChecked(const std::string& format, std::initializer_list<FormatArg> args,
                          const std::string& fallback);
// Whether the format's conversions take exactly those values (see FormatChecked).
bool FormatFits(const std::string& format, std::initializer_list<FormatArg> args);

// The stage row of an id: null for an id the table does not hold (0, negative, past the last row).
const _STORY_AREA_DATA* StageRow(int stageId);
// The stage id of a world's step; 0 when there is none.
int StageId(int world, int step);
// The world's row and name (empty when the table has no such world).
const _STORY_WORLD_DATA* WorldRow(int world);
std::string WorldName(int world);
// The "lord" row of an id; null for an id the table does not hold.
const _LORD_DATA* LordRow(int lordId);
// Whether a friend stands on that world's step: a story stage that names a row of that world and step.
bool FriendStandsOn(const _FriendInfo& info, int world, int step);

// The players of a story or tutorial quick match: "singlescenario" row 101's player count.
int QuickMatchPlayers();

// The row of that id of a table whose rows are stored by id (1-based position), or null.
template <class Table>
auto RowById(const Table* table, int id) -> decltype(table->GetData(id)) {
    if (table == nullptr || id < 1 || static_cast<std::size_t>(id) > table->GetContainer().size())
        return nullptr;
    auto row = table->GetData(id);
    return row != nullptr && row->id == id ? row : nullptr;
}

void SetLabel(engine::Label* label, const std::string& text);
// The lord's "UI_char_2_" picture on the sprite, cut to a band that high about the frame's middle.
void SetPortraitBand(engine::Sprite* sprite, const std::string& res, float height);
// The lord id of the account's equipped lord card; 0 without one.
int EquippedLordId();
void Show(engine::Node* node, bool shown);

// The scene changes of story mode: each replaces the running scene.
void GoToLobby();
void GoToStoryWorld();
void GoToStoryArea();
// Where a story or unification quick match leads: the waiting room, as the hub's quick match does.
void GoToWaitingRoom();

// The account's story stage, progress and done flag, as the lobby services' account holds them.
const IStoryProgressSource* AccountStoryProgressSource();
// Registers the story screens' makers with the container layers (the world screen and the area map),
// and makes the account the story state's source when there is none.
void RegisterScreens();

}  // namespace StoryMode
