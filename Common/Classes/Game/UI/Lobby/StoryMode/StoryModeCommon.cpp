/*
 * Offers the story screens shared helpers for texts, table rows, pictures and scene changes. The
 * row lookups test an id against the table's size before reading, and StageId and FriendStandsOn
 * build on StageRow, so an id that names no stage ends as 0 or false. The scene changes create the
 * new scene first and leave the running one in place when that fails. RegisterScreens ties this to
 * the rest of the game by supplying the account as progress source and registering the makers of
 * two screens.
 */
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryModeCommon.h"

#include <cctype>
#include <cstring>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/Scene/GameScenes.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryAreaMap.h"
#include "Common/Classes/Game/UI/Lobby/StoryMode/StoryWorldUI.h"
#include "Common/Classes/Manager/StoryModeManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/LobbyRecords.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace StoryMode {

std::string Text(const char* key) {
    const char* text = TextManager::Instance()->GetText(key);
    return text != nullptr ? std::string(text) : std::string(key);
}

// Walks the format once and uses up one value per conversion. "%s: %d" fits a text and a number;
// with the text alone it fails at "%d", and with a third value it fails at the end, where values
// are left over.
bool FormatFits(const std::string& format, std::initializer_list<FormatArg> args) {
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        ++i;
        // "%%" prints a percent sign and takes no value; the loop's own step then moves past the
        // second sign.
        if (i < format.size() && format[i] == '%') continue;
        // flags, width, precision and length
        while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr)
            ++i;
        while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.'))
            ++i;
        while (i < format.size() && std::strchr("hlLqjzt", format[i]) != nullptr)
            ++i;
        // The format ended inside a conversion, as in "100%".
        if (i >= format.size()) return false;
        const char conversion = format[i];
        if (arg == args.end()) return false;
        const FormatArg::Kind kind = arg->kind();
        ++arg;
        if (conversion == 's') {
            if (kind != FormatArg::Kind::Text) return false;
        } else if (std::strchr("diuxXoc", conversion) != nullptr) {
            if (kind != FormatArg::Kind::Integer) return false;
        } else if (std::strchr("fFeEgG", conversion) != nullptr) {
            // Integers are accepted here too; only a text is refused.
            if (kind == FormatArg::Kind::Text) return false;
        } else {
            return false;  // %n, %p, '*' widths and anything unknown
        }
    }
    // A value that no conversion took is also a mismatch.
    return arg == args.end();
}

std::string FormatChecked(const std::string& format, std::initializer_list<FormatArg> args,
                          const std::string& fallback) {
    // SafeFormat is reached only with a format whose conversions match the values in kind and
    // number.
    if (!FormatFits(format, args)) return fallback;
    return SafeFormat(format, args);
}

// Rows are fetched by id as a 1-based position, so the range is tested first, and the row's own id
// is compared afterwards in case position and id differ.
const _STORY_AREA_DATA* StageRow(int stageId) {
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    if (table == nullptr || stageId < 1 || static_cast<std::size_t>(stageId) > table->GetContainer().size())
        return nullptr;
    const _STORY_AREA_DATA* row = table->GetData(stageId);
    return row != nullptr && row->id == stageId ? row : nullptr;
}

int StageId(int world, int step) {
    const auto* table = DataManager::Instance()->GetTable<StoryAreaData>("conquest_new_stage");
    if (table == nullptr || world < 1 || step < 1) return 0;
    const int id = table->GetIndexFromRegionAndStep(world, step);
    // Whatever the table returns for an unknown pair, passing it through StageRow turns an id
    // without a row into 0.
    return StageRow(id) != nullptr ? id : 0;
}

// Checks only the range; unlike StageRow, it does not compare the row's own id.
const _STORY_WORLD_DATA* WorldRow(int world) {
    const auto* table = DataManager::Instance()->GetTable<StoryWorldData>("conquest_new_world");
    if (table == nullptr || world < 1 || static_cast<std::size_t>(world) > table->GetContainer().size())
        return nullptr;
    return table->GetData(world);
}

std::string WorldName(int world) {
    const _STORY_WORLD_DATA* row = WorldRow(world);
    return row != nullptr ? row->name : std::string();
}

const _LORD_DATA* LordRow(int lordId) {
    const auto* table = DataManager::Instance()->GetTable<LordData>("lord");
    if (table == nullptr || lordId < 1 || static_cast<std::size_t>(lordId) > table->GetContainer().size())
        return nullptr;
    const _LORD_DATA* row = table->GetData(lordId);
    return row != nullptr && row->id == lordId ? row : nullptr;
}

bool FriendStandsOn(const _FriendInfo& info, int world, int step) {
    // A friend's value is read as a stage id, and 0 stands for no stage.
    if (info.friendValue == 0) return false;
    const _STORY_AREA_DATA* row = StageRow(info.friendValue);
    return row != nullptr && row->region == world && row->step == step;
}

int QuickMatchPlayers() {
    constexpr int kQuickMatchMap = 101;
    const auto* table = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    const _SINGLESCENARIO_DATA* row = table != nullptr ? table->GetDataByIndex(kQuickMatchMap) : nullptr;
    // The lookup goes by index, so the id is compared to be sure it is the wanted row; otherwise
    // the count is 0.
    return row != nullptr && row->id == kQuickMatchMap ? row->matchPlayerNum : 0;
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void SetPortraitBand(engine::Sprite* sprite, const std::string& res, float height) {
    if (sprite == nullptr) return;
    engine::SpriteFrame* frame = SetGeneralSprite(res);
    // Without a frame the sprite keeps the picture it had.
    if (frame == nullptr) return;
    sprite->setSpriteFrame(frame);
    engine::Rect rect = frame->getRect();
    if (rect.size.height > height) {
        // Cuts equally from top and bottom: a frame 300 high with a band of 200 moves y by 50 and
        // keeps the middle 200. Lower frames stay whole.
        rect.origin.y += (rect.size.height - height) / 2.0f;
        rect.size.height = height;
    }
    sprite->setTextureRect(rect, frame->isRotated(), rect.size);
}

int EquippedLordId() {
    Account& account = LobbyServices::Get()->GetAccount();
    const std::shared_ptr<_InvenLordCardInfo> card = account.GetLordCardInfo(account.userInfo.deck.lord);
    // The deck may name a card the account does not hold; then there is no card info and the
    // answer is 0.
    return card != nullptr ? card->lordId : 0;
}

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

void GoToLobby() {
    LobbyScene* scene = LobbyScene::create();
    LobbyLayer* layer = LobbyLayer::create();
    if (scene == nullptr || layer == nullptr) return;
    scene->SetLayer(layer);
    scene->addChild(layer);
    engine::Director::getInstance().replaceScene(scene);
}

void GoToStoryWorld() {
    if (StoryWorldScene* scene = StoryWorldScene::Scene())
        engine::Director::getInstance().replaceScene(scene);
}

void GoToStoryArea() {
    if (StoryAreaMapScene* scene = StoryAreaMapScene::Scene())
        engine::Director::getInstance().replaceScene(scene);
}

void GoToWaitingRoom() {
    if (GameRoomScene* scene = GameRoomScene::Scene()) engine::Director::getInstance().replaceScene(scene);
}

namespace {
// The story state of the account the lobby services hold.
class AccountStoryProgress : public IStoryProgressSource {
public:
    int GetStoryStage() const override { return static_cast<int>(User().storyStage); }
    int GetStoryProgress() const override { return static_cast<int>(User().storyValue); }
    bool IsStoryStageDone() const override { return User().storyFlag; }

private:
    // Fetched anew on each call, so the source reflects the account's present state and keeps no
    // copy.
    static const _UserInfoDetail& User() { return LobbyServices::Get()->GetAccount().userInfo; }
};
}  // namespace

const IStoryProgressSource* AccountStoryProgressSource() {
    // The static object lives until the program ends, so StoryModeManager can hold the plain
    // pointer.
    static const AccountStoryProgress source;
    return &source;
}

void RegisterScreens() {
    // A source that was set earlier is kept; the account only fills the gap.
    if (StoryModeManager::GetStoryProgressSource() == nullptr)
        StoryModeManager::SetStoryProgressSource(AccountStoryProgressSource());
    ContainerScreens::Register(StoryWorldUI::kLoaderName,
                               [] { return static_cast<engine::Node*>(StoryWorldUI::create()); });
    ContainerScreens::Register(StoryAreaMap::kLoaderName,
                               [] { return static_cast<engine::Node*>(StoryAreaMap::create()); });
}

}  // namespace StoryMode
