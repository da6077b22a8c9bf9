/*
 * Shows the dice a scenario stage gives the player and closes without any input. CheckShow is
 * asked first, with true meaning the popup should stay away. SetPopUp then looks up the stage, its
 * dice, the shop picture and the name, and starts the "play" timeline. The end of that timeline
 * leads to onPlayEnded, which stores the shown flag and closes the popup.
 */
#include "Common/Classes/Game/UI/PopUp/LoadingDicePopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Platform/UserDefault.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// Searches the rows one by one for the id and returns null both for a missing table and for an
// unknown stage. The row stays owned by the table.
const _SINGLESCENARIO_DATA* Stage(int id) {
    const auto* stages = DataManager::Instance()->GetTable<SingleScenarioData>("singlescenario");
    if (stages == nullptr) return nullptr;
    for (const auto& row : stages->GetContainer())
        if (row->id == id) return row.get();
    return nullptr;
}

}  // namespace

LoadingDicePopUp* LoadingDicePopUp::create() {
    auto* popup = new LoadingDicePopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LoadingDicePopUp::~LoadingDicePopUp() {
    engine::safeRelease(_tDiceName);
    engine::safeRelease(_tDiceNameBack);
    engine::safeRelease(_tDiceDesc);
    engine::safeRelease(_sDiceImage);
}

bool LoadingDicePopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void LoadingDicePopUp::onExit() {
    // The callback set in SetPopUp captures this, so it is dropped before the popup leaves the
    // scene.
    if (GetAnimations() != nullptr) GetAnimations()->clearCompletedCallback();
    PopUpBase::onExit();
}

std::string LoadingDicePopUp::SettingKey(int scenarioId) {
    return "scenario_loadingdice_" + std::to_string(scenarioId);
}

std::string LoadingDicePopUp::DiceText(const _SINGLESCENARIO_DATA& row) {
    return row.text44;
}

bool LoadingDicePopUp::CheckShow(int scenarioId) {
    const _SINGLESCENARIO_DATA* row = Stage(scenarioId);
    // An unknown stage counts as one without text, so the answer is again "do not show".
    if (row == nullptr || DiceText(*row).empty()) return true;
    // The default of false makes a stage that has no stored flag eligible to show.
    return engine::UserDefault::getInstance().getBoolForKey(SettingKey(scenarioId).c_str(), false);
}

void LoadingDicePopUp::SetPopUp(int scenarioId) {
    m_scenarioId = scenarioId;
    const _SINGLESCENARIO_DATA* row = Stage(scenarioId);
    // Zero means no dice: it stays when the stage is unknown or its colour lies outside 0 to 3,
    // and it skips both table lookups below.
    m_diceId = 0;
    // The dice of the player's seat; a stage whose player colour names no seat has none.
    if (row != nullptr && row->userColor >= 0 && row->userColor < 4) m_diceId = row->seatDice[row->userColor];
    const auto* shop = DataManager::Instance()->GetTable<ShopData>("shop");
    // Index 0 is treated as "no such product", both as the lookup's result and as the fallback, so
    // the picture is then left alone.
    const int shopRow = shop != nullptr && m_diceId != 0 ? shop->GetDataIndex(5, m_diceId) : 0;
    const _SHOP_DATA* product = shopRow != 0 ? shop->GetDataFromIndex(shopRow) : nullptr;
    if (product != nullptr && _sDiceImage != nullptr) {
        const std::string frame = product->buttonImage + ".png";
        if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) _sDiceImage->setSpriteFrame(frame);
    }
    const auto* dice = DataManager::Instance()->GetTable<FortuneDiceData>("fortunedice");
    const _FORTUNEDICE_DATA* face = dice != nullptr && m_diceId != 0 ? dice->GetData(m_diceId) : nullptr;
    // Without dice data the name is empty, which clears both name labels instead of leaving the
    // layout's text in them.
    const std::string name = face != nullptr ? face->name : std::string();
    if (_tDiceName != nullptr) _tDiceName->setString(name);
    if (_tDiceNameBack != nullptr) _tDiceNameBack->setString(name);
    if (_tDiceDesc != nullptr && row != nullptr)
        SetShadowLabel(_tDiceDesc, DiceText(*row).c_str(), engine::Size(1.0f, -1.0f), 1.0f, 0.0f);
    engine::LayoutAnimationManager* animations = GetAnimations();
    if (animations != nullptr) {
        // Set before the sequence starts so that its end cannot be missed. If there is no
        // animation manager or "play" cannot run, the direct call below finishes the popup at
        // once; otherwise it would stay open with nothing to close it.
        animations->setCompletedCallback([this](const std::string& timeline) { onPlayEnded(timeline); });
        if (animations->runSequence("play")) return;
    }
    onPlayEnded("play");
}

void LoadingDicePopUp::onPlayEnded(const std::string& name) {
    // Other timelines ending are ignored, and a popup already closing is not closed twice.
    if (name != "play" || HasAnnouncedClose()) return;
    // Written at the end of the timeline, not at the start: a popup removed midway leaves the flag
    // unset and can show again for that stage.
    engine::UserDefault::getInstance().setBoolForKey(SettingKey(m_scenarioId).c_str(), true);
    CloseWithOwnCode();
}

bool LoadingDicePopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tDiceName", _tDiceName);
    LAYOUT_BIND_MEMBER(this, "_tDiceNameBack", _tDiceNameBack);
    LAYOUT_BIND_MEMBER(this, "_tDiceDesc", _tDiceDesc);
    LAYOUT_BIND_MEMBER(this, "_sDiceImage", _sDiceImage);
    return false;
}

IBoundMemberList::Members LoadingDicePopUp::GetDeclaredMembers() const {
    return {{"_tDiceName", _tDiceName},
            {"_tDiceNameBack", _tDiceNameBack},
            {"_tDiceDesc", _tDiceDesc},
            {"_sDiceImage", _sDiceImage}};
}
