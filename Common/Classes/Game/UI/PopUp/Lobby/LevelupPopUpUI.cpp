/*
 * Shows a gained level and then removes itself. Load reads the layout, which binds the labels
 * through assignMember and hands over the animation manager through onLayoutLoaded, then fills the
 * labels and attaches the popup. Entering the scene starts the timeline, whose completed callback
 * posts the notification and takes the popup away. The amounts come from the row of the level
 * passed in, but the bonus line uses the level stored in the account, so the account must already
 * hold the new level when Load runs.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/LevelupPopUpUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/NEAFlatManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"

namespace {

// Positions in the values array of an "exp_user" row; position 0 holds the level itself, which
// LevelRow checks.
constexpr int kCoinColumn = 3;
constexpr int kCashColumn = 4;

// The bonus columns in the order they are compared, with the text each is announced by.
struct BonusColumn {
    int column;
    const char* key;
};
// BonusText stops at the first column that differs, so the order decides which bonus is announced
// when several change at one level.
constexpr BonusColumn kBonusColumns[] = {
    {6, "LevelupPop_bonus_cash"},
    {5, "LevelupPop_bonus_rank"},
    {7, "LevelupPop_bonus_strengthen"},
    {8, "levelup_popup_inventory_increase"},
};

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The "exp_user" row of a level, or null: the row at the level's position must be that level's.
const _EXP_USER_DATA* LevelRow(int level) {
    const auto* table = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    // Levels count from 1: BonusText(1) asks here for level 0 and gets null, which leaves the
    // bonus line empty.
    if (table == nullptr || level < 1 || level > static_cast<int>(table->GetContainer().size()))
        return nullptr;
    const _EXP_USER_DATA* row = table->GetData(level);
    // If the table has a gap, another level sits at this position; null then gives rewards of 0
    // instead of that level's amounts.
    return row != nullptr && row->values[0] == level ? row : nullptr;
}

}  // namespace

// Registers the fields under their layout names. A field left out here would stay null, because
// assignMember fills them through this table alone.
LevelupPopUpUI::LevelupPopUpUI() {
    m_members.Add("_tTitle", _tTitle);
    m_members.Add("_tTitle_s", _tTitle_s);
    m_members.Add("_tLevelUp", _tLevelUp);
    m_members.Add("_levelBMFont", _levelBMFont);
    m_members.Add("_vCash", _vCash);
    m_members.Add("_vCoin", _vCoin);
    m_members.Add("_tbonus", _tbonus);
}

LevelupPopUpUI::~LevelupPopUpUI() {
    // The callback set in runAnimation captures this, so it must not outlive the popup.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
}

LevelupPopUpUI* LevelupPopUpUI::create() {
    auto* popup = new LevelupPopUpUI();
    // Until autorelease is called the object belongs to this function, so a failed init can delete
    // it directly.
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LevelupPopUpUI* LevelupPopUpUI::Load(int level, engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LevelupPopUpUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<LevelupPopUpUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    // The cast also gives null when the root node is of another class, so one check covers both
    // cases.
    if (popup == nullptr) {
        engine::logError("lobby: %s could not be read", kLayoutFile);
        return nullptr;
    }
    popup->SetText();
    const _EXP_USER_DATA* row = LevelRow(level);
    // A level without a row shows 0 for both rewards, and the zeros also hold back the acquisition
    // traces below.
    const int cash = row != nullptr ? row->values[kCashColumn] : 0;
    const int coin = row != nullptr ? row->values[kCoinColumn] : 0;
    SetLabel(popup->_vCash, IntToStringComma(cash));
    SetLabel(popup->_vCoin, IntToStringComma(coin));
    NEAFlatManager* traces = NEAFlatManager::Instance();
    // With the flag set, cash 5 and coin 0 send one trace, "get_gold" with "5". The level-up trace
    // further down does not depend on the flag.
    if (ServiceSystem::Instance()->GetAccount().userInfo.tutorialRewardFlag) {
        if (cash > 0) traces->SendTraceItemAcquisition("get_gold", "0", IntToString(cash));
        if (coin > 0) traces->SendTraceItemAcquisition("get_coin", "1", IntToString(coin));
    }
    SetLabel(popup->_levelBMFont, IntToString(level));
    if (parent != nullptr) parent->addChild(popup);
    traces->SendTraceLevelUp();
    return popup;
}

bool LevelupPopUpUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

void LevelupPopUpUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Managers reported for other nodes are ignored, so runAnimation looks for its timeline in the
    // popup's own manager.
    if (node == this) m_animations = animations;
}

// Null means either an unknown name or a field the layout has not bound.
engine::Node* LevelupPopUpUI::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

std::string LevelupPopUpUI::GetText(const std::string& member) const {
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

std::string LevelupPopUpUI::BonusText(int level) {
    const _EXP_USER_DATA* current = LevelRow(level);
    const _EXP_USER_DATA* lower = LevelRow(level - 1);
    if (current == nullptr || lower == nullptr) return std::string();
    for (const BonusColumn& bonus : kBonusColumns) {
        const int now = current->values[bonus.column];
        const int before = lower->values[bonus.column];
        // If column 6 is unchanged and column 5 goes from 10 to 12, the result is the
        // "LevelupPop_bonus_rank" text with 2 and 10. A drop also counts as a difference and gives
        // a negative first number.
        if (now != before) return FormatString(Text(bonus.key), now - before, before);
    }
    return std::string();
}

void LevelupPopUpUI::SetText() {
    SetLabel(_tTitle, Text("popup_levelup_title"));
    SetLabel(_tTitle_s, Text("popup_levelup_title"));
    SetLabel(_tLevelUp, Text("popup_levelup_text"));
    SetLabel(_tbonus, BonusText(ServiceSystem::Instance()->GetAccount().userInfo.level));
}

void LevelupPopUpUI::onEnter() {
    engine::Layer::onEnter();
    runAnimation(kTimeline);
}

void LevelupPopUpUI::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

void LevelupPopUpUI::runAnimation(const std::string& name) {
    // Without a manager or the named timeline this returns before setting a callback, so neither
    // the notification nor the removal follows from this call.
    if (m_animations == nullptr || !m_animations->runSequence(name)) {
        engine::logWarning("lobby: the level-up popup has no timeline %s", name.c_str());
        return;
    }
    m_animations->setCompletedCallback([this](const std::string& ended) {
        // The name check lets another timeline be played through runAnimation without closing the
        // popup.
        if (ended == kTimeline) animationCallBack();
    });
}

void LevelupPopUpUI::animationCallBack() {
    // Posted before the removal, because taking the popup off its parent may drop the last
    // reference other than the one retained below.
    engine::NotificationCenter::getInstance().postNotification(kNotification, nullptr);
    retain();  // taken off its parent while this runs
    removeFromParentAndCleanup(true);
    release();
}
