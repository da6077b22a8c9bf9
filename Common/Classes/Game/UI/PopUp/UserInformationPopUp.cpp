/*
 * Shows one player's generals in five slots for a short while and closes without any announcement.
 * setPopUp starts the closing timer and fills or blanks each slot; the timer and a finished touch
 * both end in Close, which acts once. onEnter and onExit raise and lower the session flag that
 * tells others the popup is open, so the flag follows the popup's time in the scene and not the
 * call to Close.
 */
#include "Common/Classes/Game/UI/PopUp/UserInformationPopUp.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Scene/Layer.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// The name's colour by the general's class (other classes keep the layout's).
bool ClassColour(int generalClass, engine::Color3B* out) {
    switch (generalClass) {
        case 1:
            *out = engine::Color3B(200, 200, 200);
            return true;
        case 2:
            *out = engine::Color3B(57, 243, 0);
            return true;
        case 3:
            *out = engine::Color3B(0, 168, 243);
            return true;
        case 4:
            *out = engine::Color3B(236, 23, 255);
            return true;
        default:
            return false;
    }
}

// Frame colour for player colours 0 to 3. For another value it returns false and leaves out as it
// was, so the caller must test the result before using the colour.
bool PlayerColour(int colour, engine::Color3B* out) {
    switch (colour) {
        case 0:
            *out = engine::Color3B(255, 38, 0);
            return true;
        case 1:
            *out = engine::Color3B(0, 178, 225);
            return true;
        case 2:
            *out = engine::Color3B(255, 200, 0);
            return true;
        case 3:
            *out = engine::Color3B(68, 210, 102);
            return true;
        default:
            return false;
    }
}

// The colour is worked out from the number shown, not from the general's HP, so an ability is
// tinted by its own value on the same scale as HP.
void Number(engine::Label* label, int value) {
    if (label == nullptr) return;
    label->setString(IntToString(value));
    label->setColor(SetHPColor(value));
}

}  // namespace

UserInformationPopUp* UserInformationPopUp::create() {
    auto* popup = new UserInformationPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

UserInformationPopUp::UserInformationPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    // Slot 0 binds the names ending in 1, such as "_vName_1"; in the "_vInfo_" names the slot
    // comes first and the ability second, so "_vInfo_2_1" is the strength in m_slots[1].
    for (int i = 0; i < kSlots; ++i) {
        const std::string n = std::to_string(i + 1);
        Slot& s = m_slots[i];
        Declare("_vName_" + n, s.name);
        Declare("_vHp_" + n, s.hp);
        Declare("_vInfo_" + n + "_1", s.strength);
        Declare("_vInfo_" + n + "_2", s.intellect);
        Declare("_vInfo_" + n + "_3", s.unused);
        Declare("_vLevel_" + n, s.level);
        Declare("_sPromoteFrame_" + n, s.promoteFrame);
        Declare("_sPromoteIcon_" + n, s.promoteIcon);
    }
    Declare("_frameLayer", _frameLayer);
    Declare("_sFrame", _sFrame);
}

bool UserInformationPopUp::init() {
    if (!InitLayerOnly()) return false;
    SetAnswer(ANSWER_YES);
    return true;
}

void UserInformationPopUp::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) {}

void UserInformationPopUp::onEnter() {
    // It announces nothing: skip the popup base's opening post.
    engine::Layer::onEnter();
    MatchPopUpContext::Get().SetUserInformationOpen(true);
    setTouchMode(engine::TouchMode::OneByOne);
    // Touches are swallowed so that the tap which closes the popup does not also reach what lies
    // beneath it.
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void UserInformationPopUp::onExit() {
    // The timer may still be pending when a touch or a scene change removes the popup, so it is
    // cancelled here.
    unschedule(&UserInformationPopUp::CloseLater);
    setTouchEnabled(false);
    MatchPopUpBase::onExit();
    // Lowered last, when the base has finished its own exit work, so another information popup is
    // not let in halfway through.
    MatchPopUpContext::Get().SetUserInformationOpen(false);
}

bool UserInformationPopUp::touchBegan(engine::Touch*) {
    // Claiming every touch is what makes the matching touchEnded arrive, and that is where the
    // popup closes.
    return true;
}

void UserInformationPopUp::touchEnded(engine::Touch*) {
    Close();
}

void UserInformationPopUp::setPopUp(int player) {
    // Started before the player is looked up, so the popup goes away after 3 seconds even if there
    // is nothing to show.
    scheduleOnce(&UserInformationPopUp::CloseLater, kCloseSeconds);
    m_player = player;
    const GamePlayingData* match = Match();
    const GamePlayerData* record = Player(player);
    const std::vector<int> empty;
    // A missing record is read as an empty list, which sends every slot down the blank branch. It
    // also guards match: that pointer is used only for an index inside the list, and the list has
    // entries only when a record was found.
    const std::vector<int>& generals = record != nullptr ? record->GetGeneralList() : empty;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[i];
        // With three generals, slots 0 to 2 look up their general and slots 3 and 4 get null;
        // generals past the fifth are not shown.
        const GameGeneralData* general =
            i < static_cast<int>(generals.size()) ? match->GetGeneralData(player, generals[i]) : nullptr;
        if (general == nullptr) {
            // No general for this slot: it stays empty.
            for (engine::Label* label : {s.name, s.hp, s.strength, s.intellect, s.level})
                SetLabel(label, std::string());
            SetShown(s.promoteFrame, false);
            SetShown(s.promoteIcon, false);
            continue;
        }
        const _GENERAL_DATA* row = GeneralRow(general->GetGeneralID());
        SetLabel(s.name, row != nullptr ? row->name : std::string());
        engine::Color3B colour;
        // ClassColour answers false outside classes 1 to 4, and the label then keeps its colour.
        if (s.name != nullptr && ClassColour(general->GetClass(), &colour)) s.name->setColor(colour);
        // A lord partner other than 0 means the general is assigned, which shows the promotion
        // frame and icon together.
        const bool assigned = general->GetLordPartner() != 0;
        SetShown(s.promoteFrame, assigned);
        SetShown(s.promoteIcon, assigned);
        SetLabel(s.level, IntToString(general->GetLevel()));
        Number(s.hp, general->GetHP());
        // Strength and intellect are passed through with the current HP, so the slot shows what
        // the general can bring to bear now and not the stored ability.
        Number(s.strength, EffectiveGeneralStat(general->GetStrength(), general->GetHP()));
        Number(s.intellect, EffectiveGeneralStat(general->GetIntellect(), general->GetHP()));
    }
    engine::Color3B frame;
    // Without a record, or with a colour outside 0 to 3, the frame stays as the layout drew it.
    if (record != nullptr && PlayerColour(record->GetColor(), &frame)) {
        if (_sFrame != nullptr) _sFrame->setColor(frame);
        if (_frameLayer != nullptr) _frameLayer->setColor(frame);
    }
}

// Takes a plain node so that the caller need not know the popup's type; a null or a different
// popup gives false and nothing is changed.
bool UserInformationPopUp::SetUpFromHud(engine::Node* popUp, int player) {
    auto* information = dynamic_cast<UserInformationPopUp*>(popUp);
    if (information == nullptr) return false;
    information->setPopUp(player);
    return true;
}

void UserInformationPopUp::CloseLater(float) {
    Close();
}

void UserInformationPopUp::Close() {
    // The timer and a touch can both ask for the close; the second request ends here.
    if (m_closed) return;
    m_closed = true;
    SetPayload(15);
    doCloseWithoutNoti();
}
