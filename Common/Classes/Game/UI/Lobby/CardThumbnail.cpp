/*
 * Shows one lord in a popup: portrait, five stats with the equipped cup's bonus, passive skill,
 * rage slots, the deck of generals and the account's combat power. The owner calls Load and then
 * SetPopUp, which fills the nodes and plays the "In" timeline; Close plays "Out". Touch is off
 * while either runs, and the end of each is reported to the target, which is told of the opening,
 * the closing and a press on help. The popup does not remove itself after closing. The static
 * CupBonus and CombatPower need just an account and the data tables.
 */
#include "Common/Classes/Game/UI/Lobby/CardThumbnail.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundBack = 2;
constexpr const char* kIn = "In";
constexpr const char* kOut = "Out";
// The position in this list is the stat index used for the lord's columns, the cup's bonus and the
// label texts, and the word is the prefix of the layout's member names. Reordering it would put
// values beside the wrong labels.
const char* const kStatNames[CardThumbnail::kStats] = {"soldier", "building", "life", "fortress",
                                                       "dicecontrol"};
const engine::Color3B kReleased(255, 200, 0);
const engine::Color3B kLocked(255, 255, 255);

template <class T>
const T* Table(const char* name) {
    return DataManager::Instance()->GetTable<T>(name);
}

// A label the layout does not have is skipped, so callers need no null checks.
void Write(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

// The fill is a fraction of the full width, held between 0 and 1: 1.2 draws as a full bar and a
// negative value as an empty one.
void Gauge(engine::Node* gauge, float fill) {
    if (gauge != nullptr) gauge->setScaleX(std::max(0.0f, std::min(1.0f, fill)));
}

// A lord's stat at a level: its base column and the stat-up bonus of that level.
int LordStat(const _LORD_DATA& lord, int stat, int level) {
    // Each stat has its own stat-up key, so one level can raise the five stats by different
    // amounts. Without a matching row the base value stands alone.
    const auto* ups = Table<LordStatUpData>("lord_stat_up");
    const _LORD_STATUP_DATA* up = ups != nullptr ? ups->GetData(lord.statUpKey[stat], level) : nullptr;
    return lord.baseStat[stat] + (up != nullptr ? up->increase : 0);
}

// The equipped cup's row and its level, or null when no cup the account owns is equipped.
const _CUP_DATA* EquippedCup(const Account& account, int& level) {
    // Cleared first, so that each null return also leaves the caller with level 0.
    level = 0;
    const std::uint32_t cupId = account.userInfo.cupId;
    if (cupId == 0 || !account.IsIncludingInInventory(_InventoryInfo::Cup, static_cast<int>(cupId)))
        return nullptr;
    const auto* cups = Table<CupData>("cup");
    const _CUP_DATA* cup = cups != nullptr ? cups->GetData(static_cast<int>(cupId)) : nullptr;
    // A row is accepted only if it carries the id that was asked for.
    if (cup == nullptr || cup->id != static_cast<int>(cupId)) return nullptr;
    level = account.GetCupLevel(static_cast<int>(cupId));
    return cup;
}

// The word of a passive skill type, which names its icon.
std::string PassiveName(int type) {
    // Searched backwards: each word is turned into its type by LordData and compared, so the
    // numbering stays in one place. A type that matches no word gives an empty name.
    static const char* const kWords[] = {"DICE_MILITARY",
                                         "USER_CONFLICTION",
                                         "INTEREST_BONUS",
                                         "RANDOM_PROPERTY",
                                         "CASINO_BONUS",
                                         "SIEGE_DAMAGE_BONUS",
                                         "PROPERTY_BONUS",
                                         "LAST_INTEREST_BONUS",
                                         "IGNORE_MISFORTUNE",
                                         "MANTOMAN_INFINITE_HEALTH",
                                         "INCREASE_HEALTH_DICE_FORTUNE",
                                         "INCREASE_RUNLAP",
                                         "RECRUITING_BONUS",
                                         "POISON_GARDEN",
                                         "LIBRARY_DOUBLE"};
    for (const char* word : kWords)
        if (LordData::GetPassiveType(word) == type) return word;
    return std::string();
}

}  // namespace

// Ties each field to its layout name before any layout is read. Binding, lookup by name and the
// final release all work from this table, so a new node has to be added here.
CardThumbnail::CardThumbnail() {
    m_members.Add("_lord_back", _lord_back);
    m_members.Add("_lord_face", _lord_face);
    m_members.Add("_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    m_members.Add("_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    m_members.Add("_nCharacterUpgrade", _nCharacterUpgrade);
    m_members.Add("_lord_frame", _lord_frame);
    m_members.Add("_lord_name", _lord_name);
    m_members.Add("_tLevelBack", _tLevelBack);
    m_members.Add("_tLevel", _tLevel);
    // Five nodes per stat; for the first they are "soldier_value", "soldier_value_plus",
    // "soldier_text", "soldier_gage_plus" and "soldier_gage".
    for (int k = 0; k < kStats; ++k) {
        const std::string stat = kStatNames[k];
        m_members.Add(stat + "_value", m_value[k]);
        m_members.Add(stat + "_value_plus", m_valuePlus[k]);
        m_members.Add(stat + "_text", m_text[k]);
        m_members.Add(stat + "_gage_plus", m_gagePlus[k]);
        m_members.Add(stat + "_gage", m_gage[k]);
    }
    m_members.Add("_btnHelp", _btnHelp);
    m_members.Add("_tPromoteGeneralTitle", _tPromoteGeneralTitle);
    // Layout names count from 1 and the arrays from 0, so slot 0 binds to "_nPromoteNation_1".
    for (int n = 0; n < kRageSlots; ++n) {
        const std::string suffix = std::to_string(n + 1);
        m_members.Add("_nPromoteNation_" + suffix, _nPromoteNation[n]);
        m_members.Add("_sPromoteNation_" + suffix, _sPromoteNation[n]);
        m_members.Add("_sPromoteGeneral_" + suffix, _sPromoteGeneral[n]);
        m_members.Add("_tPromoteGeneral_" + suffix, _tPromoteGeneral[n]);
    }
    m_members.Add("_sPassive", _sPassive);
    m_members.Add("_tPassiveLevel", _tPassiveLevel);
    m_members.Add("_tPassiveDesc", _tPassiveDesc);
    m_members.Add("_tCombatPower", _tCombatPower);
    m_members.Add("_tCombatPowerValue", _tCombatPowerValue);
    for (int n = 0; n < kDeck; ++n)
        m_members.Add("_nGeneral_" + std::to_string(n + 1), _nGeneral[n]);
}

CardThumbnail* CardThumbnail::create() {
    auto* popup = new CardThumbnail();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

CardThumbnail* CardThumbnail::Load(engine::Node* owner) {
    return CardGeneralLists::Read<CardThumbnail>(kLoaderName, kLayoutFile, owner);
}

// The completion callback holds a bare pointer to this popup, so it is cleared before the object
// goes; a timeline ending later would otherwise call into freed memory.
CardThumbnail::~CardThumbnail() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    m_members.ReleaseAll();
}

// Once the popup has left the scene, the end of a running timeline is no longer reported to the
// owner.
void CardThumbnail::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

bool CardThumbnail::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CardThumbnail::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_Help", CardThumbnail::onBtn_Help);
    return {};
}

// Layouts nested in this one can report here too; only the popup's own animations are kept, since
// those hold "In" and "Out".
void CardThumbnail::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
    setTouchEnabled(true);
}

engine::Node* CardThumbnail::GetMember(const std::string& name) const {
    return CardGeneralLists::FindMember(m_members, name);
}

// Null for an index outside the deck, a holder the layout lacks, or a holder with no card in it.
// The card is found by type among the holder's children, as SetPopUp keeps no pointers to the
// cards it adds.
CardGeneral* CardThumbnail::GetDeckCard(int n) const {
    if (n < 0 || n >= kDeck || _nGeneral[n] == nullptr) return nullptr;
    for (engine::Node* child : _nGeneral[n]->getChildren())
        if (auto* card = dynamic_cast<CardGeneral*>(child)) return card;
    return nullptr;
}

// The cup's base bonus scaled by its level: a statPercent of 20 passes 120 percent to the rounding
// helper, and a level without an upgrade row passes 100. It is 0 for a stat index out of range or
// when no owned cup is equipped.
int CardThumbnail::CupBonus(const Account& account, int stat) {
    if (stat < 0 || stat >= kStats) return 0;
    int level = 0;
    const _CUP_DATA* cup = EquippedCup(account, level);
    if (cup == nullptr) return 0;
    const auto* upgrades = Table<CupUpgradeData>("cup_upgrade");
    const _CUP_UPGRADE_DATA* upgrade = upgrades != nullptr ? upgrades->GetData(level) : nullptr;
    return GetRoundingUpValueFromPercent(cup->bonus[stat],
                                         100 + (upgrade != nullptr ? upgrade->statPercent : 0));
}

// Adds three parts: the equipped lord's grade and level, the five stats with cup bonuses, and the
// generals in the deck. Cup bonuses count even when no lord row is found.
int CardThumbnail::CombatPower(const Account& account) {
    const CardGeneralLists::Lord equipped = CardGeneralLists::EquippedLord(account);
    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* lord =
        equipped.lordId != 0 && lords != nullptr ? lords->GetData(equipped.lordId) : nullptr;
    int stats = 0;
    for (int k = 0; k < kStats; ++k)
        stats += (lord != nullptr ? LordStat(*lord, k, equipped.level) : 0) + CupBonus(account, k);
    int generals = 0;
    const auto* rows = Table<GeneralData>("general");
    const auto* trains = Table<GeneralTrainNewData>("general_train_new");
    for (int i = 0; i < kDeck; ++i) {
        const std::uint32_t uid = CardGeneralLists::DeckEntry(account, i);
        const auto card = uid != 0 ? account.GetGeneralCardInfo(static_cast<std::int32_t>(uid)) : nullptr;
        const _GENERAL_DATA* general = card && rows != nullptr ? rows->GetData(card->generalId) : nullptr;
        if (general == nullptr) continue;  // an empty or unknown entry adds nothing
        const _GENERALTRAIN_NEW_DATA* train =
            trains != nullptr ? trains->GetData(card->grade, card->level) : nullptr;
        // Rage depends on both the deck position and the general, so moving a card can change its
        // power. It swaps in a separate set of base columns; the training bonus is added either
        // way.
        const bool rage = account.CheckRageGeneral(i, general->id);
        const int hp = rage ? general->rageHp : general->hp;
        const int strength =
            (rage ? general->rageStrength : general->strength) + (train ? train->strengthBonus : 0);
        const int intellect =
            (rage ? general->rageIntellect : general->intellect) + (train ? train->intellectBonus : 0);
        // The higher of strength and intellect weighs nine times the lower. With hp 1000, level
        // 10, strength 80 and intellect 60 this is 1000 + 640 + 2160 + 180 - 2000 = 1980. The
        // fixed deduction is made per general, so a weak one can lower the total.
        generals += hp + 64 * card->level + 27 * std::max(strength, intellect) +
                    3 * std::min(strength, intellect) - 2000;
    }
    // Grade 5 and level 10 give 2 * (675 + 10) = 1370; stats adding up to 200 give 3000. With the
    // one general worth 1980 the result is 6350.
    return 2 * (135 * equipped.grade + equipped.level) + 15 * stats + generals;
}

// The id and level choose the lord whose portrait, stats and skill are shown. Rage slots, deck and
// combat power come from the account's own equipped lord and deck, whichever lord is on display. A
// preview leaves the cup bonus out of the stat rows, but not out of the combat power.
void CardThumbnail::SetPopUp(int lordDataId, int level, bool preview) {
    TextManager* texts = TextManager::Instance();
    static const char* const kStatTexts[kStats] = {"lord_stat_text_soldier", "lord_stat_text_building",
                                                   "lord_stat_text_life", "lord_stat_text_fortress",
                                                   "lord_stat_text_dicecontrol"};
    for (int k = 0; k < kStats; ++k)
        Write(m_text[k], texts->GetText(kStatTexts[k]));
    Write(_tPromoteGeneralTitle, texts->GetText("ui_general_promote_slot"));
    Write(_tCombatPower, texts->GetText("general_combat_power"));

    Account& account = LobbyServices::Get()->GetAccount();
    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordDataId) : nullptr;
    // With an unknown id this block is skipped and the lord's nodes keep what the layout gave
    // them; the rest of the popup is still filled and opened.
    if (lord != nullptr) {
        SetLordDeckImage(_lord_face, _lord_back, _lord_frame, lord->resourceName, lord->grade);
        SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, lord->id,
                               210.0f);
        Write(_lord_name, lord->name);
        Write(_tLevelBack, std::to_string(level));
        Write(_tLevel, std::to_string(level));
        if (_tLevel != nullptr) _tLevel->setColor(GetGradeColor(lord->grade));
        for (int k = 0; k < kStats; ++k) {
            const int value = LordStat(*lord, k, level);
            Write(m_value[k], std::to_string(value));
            // A stat of 100 fills the bar, so 45 draws at 0.45 of the width.
            Gauge(m_gage[k], static_cast<float>(value) * 0.01f);
            int cupLevel = 0;
            const _CUP_DATA* cup = EquippedCup(account, cupLevel);
            // The bonus text and bar are emptied, not left alone, so nothing remains from an
            // earlier call or from the layout.
            if (preview || cup == nullptr || cup->bonus[k] < 1) {
                Write(m_valuePlus[k], "");
                Gauge(m_gagePlus[k], 0.0f);
            } else {
                // The second bar takes the total, not the bonus alone: value 60 with bonus 12
                // draws 0.72 beside the first bar's 0.60. The text pads to two places, so a bonus
                // of 5 reads "+ 5".
                const int bonus = CupBonus(account, k);
                Write(m_valuePlus[k], FormatString("+%2d", bonus));
                Gauge(m_gagePlus[k], static_cast<float>(value + bonus) * 0.01f);
            }
        }
        SetPassiveSkill(_sPassive, PassiveName(lord->passiveType));
        Write(_tPassiveLevel, std::to_string(lord->lapBonusKind));
        std::string key = "lordpassive_desc_" + lord->resourceName;
        // This lord has one description per lap bonus kind; kind 2 adds "_2" to the key.
        if (lord->uniqueId == 12) key += "_" + std::to_string(lord->lapBonusKind);
        // The text comes from the resources: it is filled by the checked formatter and cut to the buffer.
        const char* format = texts->GetText(key.c_str());
        // One lord's text takes two numbers, the fixed 10 first and then the passive value; the
        // others take the passive value alone. The placeholders in the text resources have to
        // agree with this.
        std::string text = lord->uniqueId == 6 ? FormatString(format, 10, lord->passiveValue)
                                               : FormatString(format, lord->passiveValue);
        if (text.size() > kDescriptionBytes - 1) text.resize(kDescriptionBytes - 1);
        Write(_tPassiveDesc, text);
    }

    const CardGeneralLists::Lord own = CardGeneralLists::EquippedLord(account);
    for (int n = 0; n < kRageSlots; ++n) {
        // Slots open from the left: a rage count of 2 opens slots 0 and 1 and shows the rest as
        // locked.
        const bool open = n < own.rageCount;
        if (_nPromoteNation[n] != nullptr) _nPromoteNation[n]->setVisible(open);
        if (open) SetCountryIcon(_sPromoteNation[n], own.nation);
        SetThumbnailPromoteImage(_sPromoteGeneral[n], open);
        Write(_tPromoteGeneral[n],
              texts->GetText(open ? "ui_general_promote_release" : "ui_general_promote_lock"));
        if (_tPromoteGeneral[n] != nullptr) _tPromoteGeneral[n]->setColor(open ? kReleased : kLocked);
    }
    for (int i = 0; i < kDeck; ++i) {
        if (_nGeneral[i] == nullptr) continue;
        // Emptied before the entry is checked, so a repeated call neither stacks cards nor leaves
        // an old one in a position that is now vacant.
        _nGeneral[i]->removeAllChildrenWithCleanup(true);
        const std::uint32_t uid = CardGeneralLists::DeckEntry(account, i);
        if (uid == 0 || !account.GetGeneralCardInfo(static_cast<std::int32_t>(uid))) continue;
        CardGeneral* card = CardGeneral::Create(this);
        if (card == nullptr) continue;
        card->SetGeneralCard(i, static_cast<int>(uid), CARDSTYLE_LORD_INFO);
        _nGeneral[i]->addChild(card);
    }
    Write(_tCombatPowerValue, IntToStringComma(CombatPower(account)));
    // Touch goes off after Play and comes back when "In" ends. If there is no such timeline, the
    // end is put off to a scheduled call, so this line cannot undo it.
    Play(kIn);
    setTouchEnabled(false);
}

// A second call does nothing, so the sound and the closing report are not repeated. Closing during
// "In" is allowed and goes straight to "Out".
void CardThumbnail::Close() {
    if (m_timeline == kOut) return;
    SoundManager::Instance()->PlayEffectSound(kSoundBack);
    Play(kOut);
    setTouchEnabled(false);
}

// The name is stored first because both Close and EndWithoutTimeline read it. The callback is set
// before the sequence starts, so that its end cannot be missed.
void CardThumbnail::Play(const std::string& name) {
    m_timeline = name;
    if (m_animations == nullptr || !m_animations->hasSequence(name)) {
        // No timeline to wait for: it ends on the next frame all the same.
        scheduleOnce(&CardThumbnail::EndWithoutTimeline, 0.0f);
        return;
    }
    m_animations->setCompletedCallback([this](const std::string& ended) { TimelineEnded(ended); });
    m_animations->runSequence(name);
}

// Ends whichever timeline is current when the scheduled call fires, as the scheduler passes no
// name along.
void CardThumbnail::EndWithoutTimeline(float) {
    TimelineEnded(m_timeline);
}

void CardThumbnail::TimelineEnded(const std::string& name) {
    if (name == kIn) {
        setTouchEnabled(true);
        Tell(CALLBACK_LORD_INFO_OPENED);
    } else if (name == kOut) {
        // Set before the owner is told, so the popup already counts as closed inside the callback.
        // Touch stays off from here on.
        m_closed = true;
        Tell(CALLBACK_LORD_INFO_CLOSED);
    }
}

// The extra reference keeps the popup alive until the callback has returned. The release may then
// destroy it, so callers make this their last step and touch no member afterwards.
void CardThumbnail::Tell(CallbackType code) {
    if (target == nullptr) return;
    retain();  // the owner may take the popup away
    target->Callback(code, this);
    release();
}

void CardThumbnail::onBtn_Help(engine::Ref*, engine::ControlEvent) {
    // Help answers only while the popup is fully open: touch is off during both timelines and
    // stays off once it has closed.
    if (m_timeline == kOut || !isTouchEnabled()) return;
    Tell(CALLBACK_HELP);
}
