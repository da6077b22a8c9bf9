/*
 * Shows one reward under a cover and turns a press of its button into a callback. Set or SetEmpty
 * decides the content, while Wait, Open, Stop and Close start timelines through Run; the first
 * three also switch the button, and Close leaves it as it is. The bowl knows no rules of the game:
 * its owner decides when it can be touched. SetIndex and SetOwner must come before the first
 * touch, because the press hands over m_index and is dropped without an owner.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultPopUpCasinoItem.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Game/UI/RewardServices.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Pairs a gift kind with the picture and the amount colour that Set applies for it.
struct BowlKind {
    int kind;
    const char* picture;
    int color;  // EItemColorType::Type, -1 = unchanged
};

// The rewards a bowl shows by picture; a cube and any other kind are handled apart.
constexpr BowlKind kBowlKinds[] = {
    {GIFTTYPE::Coin, "icon_reward_coin.png", 1},   {GIFTTYPE::Jade, "icon_reward_jade.png", 3},
    {GIFTTYPE::Peach, "icon_reward_peach.png", 4}, {GIFTTYPE::Elixir, "icon_reward_pill.png", 5},
    {GIFTTYPE::Flag, "icon_reward_flag.png", 20},  {GIFTTYPE::Glaze, "icon_reward_glaze.png", 18},
};

}  // namespace

GameResultPopUpCasinoItem* GameResultPopUpCasinoItem::create() {
    auto* item = new GameResultPopUpCasinoItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

GameResultPopUpCasinoItem* GameResultPopUpCasinoItem::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName,
                            []() -> engine::Node* { return GameResultPopUpCasinoItem::create(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast gives null both for an unreadable file and for a root of another class, and both
    // are logged the same way.
    auto* item = dynamic_cast<GameResultPopUpCasinoItem*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (item == nullptr) engine::logError("GameResultPopUpCasinoItem: %s could not be read", kLayoutFile);
    return item;
}

// Releases the bound nodes; m_owner and m_animations are plain pointers and stay untouched.
GameResultPopUpCasinoItem::~GameResultPopUpCasinoItem() {
    engine::safeRelease(_nReward);
    engine::safeRelease(_sReward);
    engine::safeRelease(_vAmount);
    engine::safeRelease(_btnSelect);
}

void GameResultPopUpCasinoItem::onExit() {
    // The completion callback captures this and must not fire once the bowl has left the stage.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

void GameResultPopUpCasinoItem::Set(const _RewardItem& item) {
    m_kind = item.kind;
    m_amount = item.value2;
    // A bowl can be set more than once, so visibility and scale are restored first. Without this a
    // coin shown after a flag would stay at half size, and an amount hidden for a cube would stay
    // hidden.
    ResultTexts::SetVisible(_nReward, true);
    if (_nReward != nullptr) _nReward->setScale(1.0f);
    ResultTexts::SetVisible(_vAmount, true);
    if (item.kind == GIFTTYPE::RewardCube) {
        const auto* cubes = DataManager::Instance()->GetTable<CubeData>("cube");
        const _CUBE_DATA* cube = cubes != nullptr ? cubes->GetData(item.value1) : nullptr;
        // With no table or no matching row the sprite keeps the picture it had.
        if (cube != nullptr) ResultTexts::SetFrame(_sReward, cube->image);
        ResultTexts::SetVisible(_vAmount, false);
    } else {
        // A kind that is not in the table changes neither picture nor colour; its amount is still
        // written below.
        for (const BowlKind& k : kBowlKinds) {
            if (k.kind != item.kind) continue;
            ResultTexts::SetFrame(_sReward, k.picture);
            SetItemBMFontColor(_vAmount, k.color);
            if (item.kind == GIFTTYPE::Flag && _nReward != nullptr) _nReward->setScale(0.5f);
        }
    }
    ResultTexts::SetLabel(_vAmount, IntToAmountString(item.value2));
}

void GameResultPopUpCasinoItem::SetEmpty() {
    // The same values as in a bowl that was never given a reward.
    m_kind = -1;
    m_amount = 0;
    ResultTexts::SetVisible(_nReward, false);
}

void GameResultPopUpCasinoItem::Run(const char* timeline) {
    // Stored before the sequence starts, and also without an animation manager, because
    // onTimelineEnded compares against it.
    m_timeline = timeline;
    if (m_animations != nullptr) m_animations->runSequence(timeline);
}

void GameResultPopUpCasinoItem::Wait() {
    SetEnableButton(true);
    Run("wait");
}

void GameResultPopUpCasinoItem::Open() {
    SetEnableButton(false);
    Run("open");
}

void GameResultPopUpCasinoItem::Stop() {
    SetEnableButton(false);
    Run("idle");
}

void GameResultPopUpCasinoItem::Close() {
    Run("close");
}

void GameResultPopUpCasinoItem::onTimelineEnded(const std::string& name) {
    // If Wait or Open has started another timeline in the meantime, m_timeline is no longer
    // "close", and a late end of "close" must not pull the bowl back to idle.
    if (name == "close" && m_timeline == "close") Run("idle");
}

void GameResultPopUpCasinoItem::SetEnableButton(bool on) {
    ResultTexts::SetEnabled(_btnSelect, on);
}

// A button the layout did not bind counts as off.
bool GameResultPopUpCasinoItem::IsButtonEnabled() const {
    return _btnSelect != nullptr && _btnSelect->isEnabled();
}

void GameResultPopUpCasinoItem::onBtn_Select(engine::Ref*, engine::ControlEvent) {
    // Checked again at the press, so that a touch delivered after the button went off is dropped.
    if (!IsButtonEnabled() || m_owner == nullptr) return;
    // Callback takes an engine object, so the index travels boxed and the casino unpacks it.
    m_owner->Callback(CALLBACK_CASINO_BOWL_TOUCHED, engine::Integer::create(m_index));
}

bool GameResultPopUpCasinoItem::assignMember(engine::Ref* target, const std::string& name,
                                             engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_nReward", _nReward);
    LAYOUT_BIND_MEMBER(this, "_sReward", _sReward);
    LAYOUT_BIND_MEMBER(this, "_vAmount", _vAmount);
    LAYOUT_BIND_MEMBER(this, "_btnSelect", _btnSelect);
    // Reached for names that belong to none of the four members.
    return false;
}

engine::Control::Handler GameResultPopUpCasinoItem::resolveControlHandler(engine::Ref* target,
                                                                          const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Select", GameResultPopUpCasinoItem::onBtn_Select);
    return {};
}

void GameResultPopUpCasinoItem::onLayoutLoaded(engine::Node* node,
                                               engine::LayoutAnimationManager* animations) {
    // Takes the animation manager of this bowl's own root and ignores other nodes.
    if (node != this) return;
    m_animations = animations;
    if (animations != nullptr)
        animations->setCompletedCallback([this](const std::string& name) { onTimelineEnded(name); });
}

// Has to name the same members as assignMember; an unbound one is listed as null.
IBoundMemberList::Members GameResultPopUpCasinoItem::GetDeclaredMembers() const {
    return {
        {"_nReward", _nReward}, {"_sReward", _sReward}, {"_vAmount", _vAmount}, {"_btnSelect", _btnSelect}};
}
