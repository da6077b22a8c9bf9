/*
 * Shows a message with OK and cancel, or OK alone, beside one artifice picture or an old and new
 * pair, and reports a yes or no. SetPopUp writes the text and starts the count-down, and
 * SetArtifice chooses the pictures. Both buttons and the back key meet in Answer, which stores the
 * result and closes; PostClose then sends the notification. Call SetArtifice after SetPopUp,
 * because mode 1 hides the two card sprites that a pair needs.
 */
#include "Common/Classes/Game/UI/PopUp/TwoButtonPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

// The picture of an artifice row ("artifice" image name + ".png"), or null when the cache lacks it.
engine::SpriteFrame* ArtificeFrame(int artificeId) {
    // A missing table, row or cached frame each ends in null, and ShowFrame ignores null, so the
    // sprite keeps the picture it had. The cache is asked whether it has the name before the frame
    // is fetched.
    const auto* table = DataManager::Instance()->GetTable<ArtificeData>("artifice");
    const _ARTIFICE_DATA* row = table != nullptr ? table->GetData(artificeId) : nullptr;
    if (row == nullptr) return nullptr;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    const std::string name = row->image + ".png";
    return frames.hasSpriteFrame(name) ? frames.getSpriteFrameByName(name) : nullptr;
}

void ShowFrame(engine::Sprite* sprite, engine::SpriteFrame* frame) {
    if (sprite != nullptr && frame != nullptr) sprite->setDisplayFrame(frame);
}

void SetVisible(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

TwoButtonPopUp* TwoButtonPopUp::create() {
    auto* popup = new TwoButtonPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Gives up the references held on the nodes bound in assignMember; a newly bound member needs its
// release here.
TwoButtonPopUp::~TwoButtonPopUp() {
    engine::safeRelease(_oldCardSprite);
    engine::safeRelease(_newCardSprite);
    engine::safeRelease(_contentSprite);
    engine::safeRelease(_contentLabel);
    engine::safeRelease(_btnCancel);
    engine::safeRelease(_btnOK);
    engine::safeRelease(_tImageAlertTitle);
    engine::safeRelease(_changeNode);
}

bool TwoButtonPopUp::init() {
    SetPayload(kOpenCode);
    if (!PopUpBase::init()) return false;
    // Undone by onExit, so a popup that was created has to enter and leave the scene for the two
    // calls to balance. When the base init fails, the function returns before this and touch is
    // left alone.
    doTouchEnabled(false);
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    return true;
}

void TwoButtonPopUp::onEnter() {
    PopUpBase::onEnter();
    TextManager* texts = TextManager::Instance();
    if (_tImageAlertTitle != nullptr) _tImageAlertTitle->setString(texts->GetText("TwoButtonPopUp_title"));
    if (_btnOK != nullptr) SetControlButtonLabel(_btnOK, texts->GetText("popup_twobutton_confirm"));
    if (_btnCancel != nullptr) SetControlButtonLabel(_btnCancel, texts->GetText("popup_twobutton_cancel"));
}

void TwoButtonPopUp::onExit() {
    PopUpBase::onExit();
    doTouchEnabled(true);
}

void TwoButtonPopUp::SetPopUp(int mode, const std::string& text) {
    SetPopUp(mode, text, -1);
}

// Mode 1 leaves OK as the only button. Other modes show nothing again, so after a mode 1 call a
// later call with another mode does not bring cancel back.
void TwoButtonPopUp::SetPopUp(int mode, const std::string& text, int player) {
    if (mode == 1) {
        SetVisible(_btnCancel, false);
        SetVisible(_oldCardSprite, false);
        SetVisible(_newCardSprite, false);
    }
    if (_contentLabel != nullptr) _contentLabel->setString(text);
    setCountDownUI(kCountDownSeconds, player);
    // Remembers whether a count-down really came into being, so that Answer hides one only when
    // there is one.
    m_countDownStarted = GetCountDownUI() != nullptr;
}

// An offered id of 0 means there is nothing to swap. SetArtifice(7, 8) shows 7 as the old card and
// 8 as the new one, while SetArtifice(7, 0) shows 7 alone in the content sprite. Both branches set
// the visibility of all four nodes, so the popup can be switched from one form to the other by
// calling this again.
void TwoButtonPopUp::SetArtifice(int current, int offered) {
    if (offered != 0) {
        SetVisible(_changeNode, true);
        SetVisible(_oldCardSprite, true);
        SetVisible(_newCardSprite, true);
        SetVisible(_contentSprite, false);
        ShowFrame(_oldCardSprite, ArtificeFrame(current));
        ShowFrame(_newCardSprite, ArtificeFrame(offered));
    } else {
        ShowFrame(_contentSprite, ArtificeFrame(current));
        SetVisible(_contentSprite, true);
        SetVisible(_changeNode, false);
        SetVisible(_oldCardSprite, false);
        SetVisible(_newCardSprite, false);
    }
}

// The first answer wins: once the close has been announced, a further press or the back key does
// nothing.
void TwoButtonPopUp::Answer(int answer, int sound) {
    if (HasAnnouncedClose()) return;
    // The payload has held the open code since init. It and the answer have to be replaced before
    // doClose, so that whoever handles the close reads the final values.
    SetPayload(GetCloseCode());
    SetAnswer(answer);
    SoundManager::Instance()->PlayEffectSound(sound);
    if (m_countDownStarted) HideCountDownUI();
    doClose();
}

void TwoButtonPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    Answer(ANSWER_YES, 0);
}

void TwoButtonPopUp::onBtn_cancel(engine::Ref*, engine::ControlEvent) {
    Answer(ANSWER_NO, 2);
}

// Counts as cancel even in mode 1, where the cancel button is hidden, so an OK-only popup can
// still answer ANSWER_NO. The handler ignores both arguments.
void TwoButtonPopUp::keyBackClicked() {
    onBtn_cancel(nullptr, engine::control_event::kTouchUpInside);
}

// The popup passes itself along, so an observer can read the answer and payload from it.
void TwoButtonPopUp::PostClose() {
    engine::NotificationCenter::getInstance().postNotification(kCloseNotification, this);
}

// The strings are the node names in the layout. Returning false tells the reader that the name is
// not one of this class's.
bool TwoButtonPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_oldCardSprite", _oldCardSprite);
    LAYOUT_BIND_MEMBER(this, "_newCardSprite", _newCardSprite);
    LAYOUT_BIND_MEMBER(this, "_contentSprite", _contentSprite);
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    LAYOUT_BIND_MEMBER(this, "_btnCancel", _btnCancel);
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_tImageAlertTitle", _tImageAlertTitle);
    LAYOUT_BIND_MEMBER(this, "_changeNode", _changeNode);
    return false;
}

engine::Control::Handler TwoButtonPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", TwoButtonPopUp::onBtn_ok);
    LAYOUT_BIND_HANDLER(this, "onBtn_cancel", TwoButtonPopUp::onBtn_cancel);
    return {};
}

// Has to list the same names as assignMember; a null pointer marks a node the layout did not
// supply.
IBoundMemberList::Members TwoButtonPopUp::GetDeclaredMembers() const {
    return {{"_oldCardSprite", _oldCardSprite},
            {"_newCardSprite", _newCardSprite},
            {"_contentSprite", _contentSprite},
            {"_contentLabel", _contentLabel},
            {"_btnCancel", _btnCancel},
            {"_btnOK", _btnOK},
            {"_tImageAlertTitle", _tImageAlertTitle},
            {"_changeNode", _changeNode}};
}
