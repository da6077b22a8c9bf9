/*
 * Shows how a battle between two players ended, then closes itself. SetPopUp fills both sides in
 * one pass, plays the sound and starts a one-shot timer; BattleResultCallBack sets the close code
 * and closes the popup together with its parent. The first name, face and colour belong to one
 * side and the second to the other, and the result value decides which of them is marked as the
 * winner.
 */
#include "Common/Classes/Game/UI/PopUp/Battle/BattleResultPopUp.h"

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Gives the name colour for player colours 0 to 3. For any other value it returns false and leaves
// out unset, so Tint must not use it then and the label keeps the colour it has.
bool NameColour(int colour, engine::Color3B* out) {
    switch (colour) {
        case 0:
            *out = engine::Color3B(249, 95, 48);
            return true;
        case 1:
            *out = engine::Color3B(16, 138, 221);
            return true;
        case 2:
            *out = engine::Color3B(255, 182, 0);
            return true;
        case 3:
            *out = engine::Color3B(18, 219, 85);
            return true;
        default:
            return false;
    }
}

void Tint(engine::Label* label, int colour) {
    engine::Color3B c;
    if (label != nullptr && NameColour(colour, &c)) label->setColor(c);
}

std::string Signed(int value, const char* key) {
    // Zero and negative values skip the signed format, so a loss of 0 shows as a plain number
    // without a minus.
    if (value < 1) return IntToStringComma(value);
    return MatchPopUpBase::TextFormat(key, IntToStringComma(value));
}

}  // namespace

BattleResultPopUp* BattleResultPopUp::create() {
    auto* popup = new BattleResultPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

BattleResultPopUp::BattleResultPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    DeclareNumbered("_playerNameLabel_", m_names, 1);
    DeclareNumbered("_generalSprite_", m_generals, 1);
    DeclareNumbered("_resultSprite_", m_results, 1);
    DeclareNumbered("_lostMilitaryLabel_", m_lostLabels, 1);
    Declare("_lostMilitaryValueLabel_1", _lostMilitaryValueLabel_1);
    DeclareNumbered("_restMilitaryValueLabel_", m_rest, 1);
    DeclareNumbered("_resultHPLabel_", m_hp, 1);
    Declare("_helpLabel", _helpLabel);
}

bool BattleResultPopUp::init() {
    SetPayload(kOpenCode);
    return InitLayerOnly();
}

void BattleResultPopUp::onEnter() {
    // It announces nothing when shown.
    engine::Layer::onEnter();
}

void BattleResultPopUp::onExit() {
    // Drops the pending timer, so the callback cannot close a popup that has already left the
    // scene.
    unschedule(&BattleResultPopUp::BattleResultCallBack);
    MatchPopUpBase::onExit();
}

// Null and "" mean different things to SetPopUp: null leaves the help label alone, "" empties it.
// A duel (kind 0) with a result other than 1 or 2 gives null; other kinds give "".
const char* BattleResultPopUp::HelpKey(int kind, int position, int result) {
    if (kind != 0) return "";
    if (position == kOffence) {
        if (result == 1) return "popup_battleresult_offense_offensewin";
        if (result == 2) return "popup_battleresult_offense_defensewin";
        return nullptr;
    }
    if (position == kDefence) {
        if (result == 1) return "popup_battleresult_defense_offensewin";
        if (result == 2) return "popup_battleresult_defense_defensewin";
        return nullptr;
    }
    return "";
}

void BattleResultPopUp::SetPopUp(const std::string& name1, const std::string& name2, const std::string& face1,
                                 const std::string& face2, int lost, int, int hp1, int hp2, int rest,
                                 int colour1, int colour2, int kind, int result, int position, int sound) {
    SetLabel(m_lostLabels[0], Text("popup_battleresult_lostMilitary"));
    SetLabel(m_lostLabels[1], Text("popup_battleresult_restMilitary"));
    SetLabel(m_names[0], name1);
    Tint(m_names[0], colour1);
    SetLabel(m_names[1], name2);
    Tint(m_names[1], colour2);
    // The two sides mirror each other: result 1 gives the first side mark 1 and face variant 0,
    // the second mark 2 and variant 1, and result 2 swaps them. Any other result leaves marks and
    // faces untouched.
    if (result == 1 || result == 2) {
        SetResultMark(m_results[0], result);
        SetResultMark(m_results[1], result == 1 ? 2 : 1);
        SetGeneralFaceImage(m_generals[0], result == 1 ? 0 : 1, face1);
        SetGeneralFaceImage(m_generals[1], result == 1 ? 1 : 0, face2);
    }
    SetLabel(_lostMilitaryValueLabel_1, Signed(lost, "format_signstring_minus"));
    Tint(_lostMilitaryValueLabel_1, colour1);
    const GamePlayingData* match = Match();
    const GamePlayerData* second = match != nullptr ? match->GetPlayerDataFromColor(colour2) : nullptr;
    // The second player's seat picks which of the four labels is shown. If nobody has colour2, p
    // is -1 and all four are hidden.
    const int p = second != nullptr ? second->GetUiPosition() : -1;
    for (int i = 0; i < 4; ++i) {
        SetShown(m_rest[i], i == p);
        if (i != p) continue;
        // In a duel the second side gains exactly what the first one lost; other kinds show the
        // separate rest amount.
        SetLabel(m_rest[i], Signed(kind == 0 ? lost : rest, "format_signstring_plus"));
        Tint(m_rest[i], colour2);
    }
    SetLabel(m_hp[0], IntToString(hp1));
    SetLabel(m_hp[1], IntToString(hp2));
    if (const char* key = HelpKey(kind, position, result))
        SetLabel(_helpLabel, *key != '\0' ? Text(key) : "");
    SoundManager::Instance()->PlayEffectSound(sound);
    scheduleOnce(&BattleResultPopUp::BattleResultCallBack, kSeconds);
}

void BattleResultPopUp::BattleResultCallBack(float) {
    SetPayload(GetCloseCode());
    doCloseWithParent();
}
