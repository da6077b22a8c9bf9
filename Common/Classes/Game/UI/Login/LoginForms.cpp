/*
 * Holds building blocks that login screens call with their own nodes, buttons and labels. Nothing
 * is kept here between calls: a screen owns its edit box, timeline name and notice slot and passes
 * them in each time. The fill functions look up a table row by position and write it into whatever
 * sprites and labels they are given. A notice goes through OpenPolledNotice once and then through
 * TakeAnswer on later updates until that returns true. Null nodes are tolerated almost throughout,
 * so a layout may leave parts out.
 */
#include "Common/Classes/Game/UI/Login/LoginForms.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/IndicatorManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

namespace {

// Positions count from 1, so with three rows 0 and 4 both give null before the table is asked. The
// n < 1 test must stay ahead of the cast, which would turn a negative n into a huge unsigned
// value.
const _LORD_DATA* LordRow(int n) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    if (lords == nullptr || n < 1 || static_cast<std::size_t>(n) > lords->GetContainer().size())
        return nullptr;
    return lords->GetData(n);
}

}  // namespace

namespace LoginForms {

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

engine::EditBox* MakeEditBox(const engine::Node* placeholder, const EditBoxStyle& style,
                             engine::EditBoxDelegate* delegate) {
    if (placeholder == nullptr) {
        engine::logWarning("login: no place for an edit box");
        return nullptr;
    }
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(style.frame);
    // With the style's default opacity of 0 the nine-patch is fully transparent; a style has to
    // raise it for the frame to be seen.
    if (background != nullptr) background->setOpacity(style.backgroundOpacity);
    engine::EditBox* box = engine::EditBox::create(placeholder->getContentSize(), background);
    if (box == nullptr) return nullptr;
    box->setScale(style.scale);
    // The position is copied from the placeholder and so is relative to the placeholder's parent:
    // the caller has to add the box to that same parent for the two to coincide.
    box->setPosition(placeholder->getPosition());
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setFont(style.font, style.fontSize);
    box->setFontColor(style.fontColor);
    // The text is looked up once, here, so a later change of language does not reach a box that
    // already exists.
    if (style.placeholderKey != nullptr) box->setPlaceHolder(Text(style.placeholderKey));
    box->setPlaceholderFontColor(style.placeholderColor);
    box->setMaxLength(style.maxLength);
    box->setReturnType(style.returnType);
    box->setInputFlag(style.inputFlag);
    box->setInputMode(style.inputMode);
    box->setDelegate(delegate);
    return box;
}

bool FillStartingLord(int n, engine::Sprite* portrait, engine::Label* name) {
    const _LORD_DATA* row = LordRow(n);
    if (row == nullptr) return false;
    if (portrait != nullptr) SetGeneralImage(portrait, 2, row->resourceName);
    if (name != nullptr) name->setString(row->name);
    return true;
}

bool FillStartingLordCard(int n, engine::Sprite* portrait, engine::Label* name, engine::Sprite* background,
                          engine::Sprite* frame) {
    const _LORD_DATA* row = LordRow(n);
    if (row == nullptr) return false;
    // The row was found just above, so this second lookup finds it too and its result can be
    // ignored.
    FillStartingLord(n, portrait, name);
    if (name != nullptr) name->setColor(GetGradeColor(row->grade));
    const std::string grade = std::to_string(row->grade);
    // Grade 3 gives "card_bg_3.png" and "card_frame_3.png", so a new grade in the table needs both
    // sprite frames.
    if (background != nullptr) background->setSpriteFrame("card_bg_" + grade + ".png");
    if (frame != nullptr) frame->setSpriteFrame("card_frame_" + grade + ".png");
    return true;
}

bool FillDeckGeneral(int n, int k, engine::Sprite* portrait, engine::Label* name) {
    const _LORD_DATA* row = LordRow(n);
    // The order of the tests matters: k is checked before it indexes the array. A general number
    // of 0 marks an empty slot.
    if (row == nullptr || k < 0 || k >= 5 || row->defaultGeneral[k] == 0) return false;
    const auto* generals = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* general = generals != nullptr ? generals->GetData(row->defaultGeneral[k]) : nullptr;
    if (general == nullptr) return false;
    if (portrait != nullptr) SetGeneralImage(portrait, 2, general->resourceName);
    if (name != nullptr) name->setString(general->name);
    return true;
}

void Show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

int ChooseStartingLord(int index, engine::ControlButton* confirm,
                       engine::Sprite* const (&frames)[kStartingLords],
                       engine::Label* const (*names)[kStartingLords]) {
    if (index < 0 || index >= kStartingLords) return 0;
    if (confirm != nullptr) confirm->setEnabled(true);
    // For index 1, frame 1 is shown, frames 0 and 2 are hidden and the result is row number 2.
    // Without names the name labels stay as they are.
    for (int n = 0; n < kStartingLords; ++n) {
        Show(frames[n], n == index);
        if (names != nullptr) Show((*names)[n], n == index);
    }
    return index + 1;
}

bool RunTimeline(engine::LayoutAnimationManager* animations, const std::string& name,
                 std::function<void(const std::string&)> ended) {
    if (animations == nullptr || !animations->hasSequence(name)) {
        engine::logWarning("login: the layout has no timeline %s", name.c_str());
        return false;
    }
    // The callback is replaced only after the timeline is known to exist, so a failed call leaves
    // the earlier one in place. It is set before the run starts so that even a very short timeline
    // reports its end to the new listener.
    animations->setCompletedCallback(std::move(ended));
    animations->runSequence(name);
    return true;
}

bool IsChoiceTimeline(const std::string& timeline) {
    return timeline == "Select1" || timeline == "Select2" || timeline == "Select3";
}

void OpenLordPanel(std::initializer_list<engine::Node*> hidden, engine::EditBox* nicknameBox,
                   engine::Node* background, engine::Node* panel) {
    for (engine::Node* node : hidden)
        Show(node, false);
    RetireNicknameBox(nicknameBox);
    Show(background, true);
    Show(panel, true);
}

// Nothing here stops the spinner again; that is left to whoever handles the lobby's answer.
void SendStartingLord(engine::Node* owner, int lord) {
    IndicatorManager::Instance()->Start(owner);
    ServiceSystem::Instance()->GetLobby().SelectNewUserCard(lord);
    ServiceSystem::Instance()->GetAccount().storyReturn = true;
}

bool IsChoiceRunning(const engine::LayoutAnimationManager* animations, const std::string& timeline) {
    // Only the first six characters are compared, so a shorter name or "LoginIntro" fails at once.
    // The manager is asked only whether something is running, so timeline must be the name of the
    // last one started.
    return timeline.compare(0, 6, "Select") == 0 && animations != nullptr && animations->isSequenceRunning();
}

std::string Nickname(const engine::EditBox* box) {
    return box != nullptr ? box->getText() : std::string();
}

void RetireNicknameBox(engine::EditBox* box) {
    if (box == nullptr) return;
    // The delegate goes first, so nothing the box reports while being removed can reach the
    // screen. The pointer is passed by value: the caller's own copy and its reference remain the
    // caller's to clear.
    box->setDelegate(nullptr);
    box->removeFromParentAndCleanup(true);
}

NoticePopUpUI* OpenPolledNotice(int kind, engine::Node* owner, NoticePopUpUI*& slot) {
    NoticePopUpUI* notice = NoticePopUpUI::Load(kind, false, owner);
    // When the notice cannot be loaded the slot is left untouched.
    if (notice == nullptr) return nullptr;
    notice->SetOwnerPolled(true);
    engine::safeAssign(slot, notice);
    return notice;
}

bool TakeAnswer(NoticePopUpUI*& slot, bool* ok) {
    if (slot == nullptr) return false;
    // A notice that has lost its parent without a press counts as answered, with *ok false;
    // otherwise a screen would wait forever for it. While this returns false *ok is not written.
    if (slot->GetPressedButton() == NoticePopUpUI::PRESSED_NONE && slot->getParent() != nullptr) return false;
    if (ok != nullptr) *ok = slot->GetPressedButton() == NoticePopUpUI::PRESSED_OK;
    // The slot's own reference keeps the notice alive through the removal, so the release has to
    // come second.
    slot->removeFromParentAndCleanup(true);
    engine::safeRelease(slot);
    return true;
}

}  // namespace LoginForms
