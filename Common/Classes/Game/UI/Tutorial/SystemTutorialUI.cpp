/*
 * Shows a tutorial type step by step from the "systemtutorial" rows. The current type and step are
 * shared process-wide: Start picks the type, Begin shows the overlay at the current step, and
 * Refresh turns that step's row into a display kind for SetPopUp. The kind decides what moves on
 * to Next: a tap, the confirm button or the end of a blink timeline. After the last row, or on a
 * pass, StepComplete hides the overlay and raises _stepComplete; type and step stay until Finish
 * or another Start.
 */
#include "Common/Classes/Game/UI/Tutorial/SystemTutorialUI.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/MatchTables.h"
#include "Common/Classes/Manager/NamedTexts.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

const SystemTutorialData* Rows() {
    return DataManager::Instance()->GetTable<SystemTutorialData>("systemtutorial");
}

// Members are null until the layout binds them, so a missing node is skipped.
void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

const NamedTextList kNamedTexts("SystemTutorialUI", {"tutorial_skip_buton_desc"});

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Process-wide values

void SystemTutorialUI::Start(int type) {
    // Starting the running type again keeps its progress: at type 5, step 3, Start(5) stays at
    // step 3 while Start(6) goes to step 0.
    if (type != _tutorialType) {
        _step = 0;
        _stepComplete = false;
    }
    _tutorialType = type;
}

void SystemTutorialUI::Finish() {
    // _stepComplete is left as it is, so it can still be read after Finish; starting another type
    // clears it.
    _tutorialType = ESystemTutorialType::None;
    _step = 0;
}

bool SystemTutorialUI::IsProcessing() {
    return _tutorialType != ESystemTutorialType::None && _tutorialType != ESystemTutorialType::Unnamed73;
}

int SystemTutorialUI::GetCountFromType(int type) {
    const SystemTutorialData* rows = Rows();
    // A missing table counts as 0 rows, so the first Next completes the type at once.
    return rows != nullptr ? rows->GetCountFromType(type) : 0;
}

// ---------------------------------------------------------------------------------------------------
// The overlay

SystemTutorialUI* SystemTutorialUI::create() {
    auto* overlay = new SystemTutorialUI();
    if (!overlay->init()) {
        // Not yet in the autorelease pool here, so a failed overlay is deleted directly.
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

SystemTutorialUI* SystemTutorialUI::Load(engine::Node* owner, bool hidePass) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName,
                            [] { return static_cast<engine::Node*>(SystemTutorialUI::create()); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // Null both when the read fails and when the file's root is not a SystemTutorialUI.
    auto* overlay = dynamic_cast<SystemTutorialUI*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (overlay == nullptr) {
        engine::logError("SystemTutorialUI: the overlay could not be read");
        return nullptr;
    }
    // Set only after the read, and used by Begin, so Begin has to come after Load.
    overlay->m_hidePass = hidePass;
    return overlay;
}

SystemTutorialUI::~SystemTutorialUI() {
    // The callback captures this; left in place, a timeline ending later would call into a deleted
    // overlay.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::safeRelease(_boxNode);
    for (engine::Sprite*& sprite : _imageSprite)
        engine::safeRelease(sprite);
    engine::safeRelease(_titleLabel);
    engine::safeRelease(_contentLabel);
    engine::safeRelease(_arrowNode);
    engine::safeRelease(_pointNode);
    engine::safeRelease(_confirmButton);
    engine::safeRelease(_btnTutorialPass);
    engine::safeRelease(_nodeSkipButton);
    engine::safeRelease(_tSkip);
}

bool SystemTutorialUI::init() {
    if (!engine::Layer::init()) return false;
    m_windowSize = engine::Director::getInstance().getWinSize();
    // One-by-one with swallowing: a touch that touchBegan claims stops here, a refused one goes on
    // to whatever lies below.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void SystemTutorialUI::onEnter() {
    engine::Layer::onEnter();
    // Begin belongs after entering the scene: entering later would disable the confirm button that
    // a kTextWithConfirm step had enabled.
    if (_confirmButton != nullptr) _confirmButton->setEnabled(false);
    if (_tSkip != nullptr) _tSkip->setString(TextManager::Instance()->GetText("tutorial_skip_buton_desc"));
}

void SystemTutorialUI::onExit() {
    // The touch handler goes with the layer's exit.
    engine::Layer::onExit();
}

void SystemTutorialUI::Begin() {
    setVisible(true);
    Show(_nodeSkipButton, false);
    // The pass button depends on the numeric order of the types: those up to Unnamed73 get it,
    // except the two named here, unless Load was told to hide it.
    const bool pass = !m_hidePass && _tutorialType <= ESystemTutorialType::Unnamed73 &&
                      _tutorialType != ESystemTutorialType::S3Lobby &&
                      _tutorialType != ESystemTutorialType::GameRoomUI;
    Show(_btnTutorialPass, pass);
    if (_btnTutorialPass != nullptr) _btnTutorialPass->setEnabled(pass);
    Refresh();
}

void SystemTutorialUI::Next(bool redisplay) {
    ++_step;
    // With 3 rows, steps 1 and 2 are shown by the first two calls and the third reaches 3 and
    // completes. With redisplay false the step moves but the old display stays until Refresh.
    if (_step >= GetCountFromType(_tutorialType)) {
        StepComplete();
        return;
    }
    if (redisplay) Refresh();
}

void SystemTutorialUI::Refresh() {
    const SystemTutorialData* rows = Rows();
    // A type without rows shows nothing (not another type's first row).
    if (rows == nullptr || rows->GetCountFromType(_tutorialType) == 0) {
        // Picture -1 matches no sprite, so all four are hidden.
        SetPopUp(-1, std::string(), std::string(), engine::Vec2(), 0.0f, kNothing);
        return;
    }
    const _SYSTEMTUTORIAL_DATA* row = rows->GetData(_tutorialType, _step);
    if (row == nullptr) return;
    int kind = kNothing;
    // displayMode wins over textBox. Otherwise textBox with empty content gives kPointer and with
    // text kTextBox; without textBox, text gives kTextWithConfirm and empty content kNothing.
    if (row->displayMode == 1) {
        kind = kBlinkArrow;
    } else if (row->displayMode == 2) {
        kind = kBlinkHand;
    } else if (row->textBox) {
        kind = row->content.empty() ? kPointer : kTextBox;
    } else {
        kind = row->content.empty() ? kNothing : kTextWithConfirm;
    }
    SetPopUp(row->pictureNumber, row->title, row->content, engine::Vec2(row->pointX, row->pointY), 0.0f,
             kind);
}

void SystemTutorialUI::StepComplete() {
    setVisible(false);
    _stepComplete = true;
}

void SystemTutorialUI::SetArrowPosition(const engine::Vec2& point, float angle) {
    m_point = point;
    if (_arrowNode != nullptr) {
        _arrowNode->setPosition(point);
        // The arrow is turned half a circle from the pointer: at angle 0 it gets 180 and the
        // pointer 0. Both are moved, whichever is visible.
        _arrowNode->setRotation(angle + 180.0f);
    }
    if (_pointNode != nullptr) {
        _pointNode->setPosition(point);
        _pointNode->setRotation(angle);
    }
}

void SystemTutorialUI::SetPopUp(int picture, const std::string& title, const std::string& content,
                                const engine::Vec2& point, float angle, int kind) {
    // Pictures count from 0, so 0 shows "_imageSprite_1". Everything is reset before the switch so
    // that nothing of the previous step remains.
    for (int i = 0; i < 4; ++i)
        Show(_imageSprite[i], i == picture);
    if (_titleLabel != nullptr) _titleLabel->setString("");
    if (_contentLabel != nullptr) _contentLabel->setString("");
    Show(_arrowNode, false);
    Show(_boxNode, false);
    Show(_pointNode, false);
    if (_confirmButton != nullptr) _confirmButton->setEnabled(false);
    m_kind = kind;
    m_point = point;
    std::string timeline = "idle";
    switch (kind) {
        case kTextBox:
        case kTextWithConfirm:
            if (_titleLabel != nullptr) _titleLabel->setString(title);
            if (_contentLabel != nullptr) _contentLabel->setString(content);
            Show(_boxNode, true);
            SetArrowPosition(point, angle);
            // kTextBox leaves the button disabled because a tap anywhere advances it.
            if (kind == kTextWithConfirm && _confirmButton != nullptr) _confirmButton->setEnabled(true);
            break;
        case kPointer:
            Show(_pointNode, true);
            SetArrowPosition(point, angle);
            break;
        case kBlinkArrow:
            Show(_arrowNode, true);
            SetArrowPosition(point, angle);
            timeline = "blink";
            break;
        case kBlinkHand:
            Show(_pointNode, true);
            SetArrowPosition(point, angle);
            timeline = "blink_hand";
            break;
        default:
            break;
    }
    m_timeline = timeline;
    if (m_animations != nullptr) {
        // Set before the run, so the end of this timeline is reported.
        m_animations->setCompletedCallback([this](const std::string& name) { onTimelineEnded(name); });
        m_animations->runSequence(timeline);
    }
}

void SystemTutorialUI::onTimelineEnded(const std::string& name) {
    // Blink steps advance by themselves; an ending "idle" is ignored, or text steps would move on
    // without the player.
    if (name == "blink" || name == "blink_hand") Next(true);
}

void SystemTutorialUI::Resume() {
    m_pass = false;
    if (_btnTutorialPass != nullptr) _btnTutorialPass->setEnabled(true);
}

bool SystemTutorialUI::Held() const {
    // An unset s_holdCheck holds nothing.
    return m_pass || (s_holdCheck && s_holdCheck());
}

void SystemTutorialUI::onConfirm(engine::Ref*, engine::ControlEvent) {
    if (Held()) return;
    Next(true);
}

void SystemTutorialUI::onTutorialPass(engine::Ref*, engine::ControlEvent) {
    if (_btnTutorialPass != nullptr) _btnTutorialPass->setEnabled(false);
    // Confirms and taps stay held until Resume, even if Begin shows the overlay again.
    m_pass = true;
    // Passing completes the type: the screen goes on as after its last step.
    StepComplete();
}

bool SystemTutorialUI::touchBegan(engine::Touch*) {
    // Other kinds refuse the touch, so the control being pointed at can still receive it.
    m_claimed = m_kind == kTextBox && isVisible() && getParent() != nullptr;
    return m_claimed;
}

void SystemTutorialUI::touchEnded(engine::Touch*) {
    if (!m_claimed) return;
    m_claimed = false;
    // Checked again because the step or the hold can change between press and release.
    if (Held() || m_kind != kTextBox || !isVisible()) return;
    Next(true);
}

bool SystemTutorialUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // A new member also needs its release in the destructor and its entry in GetDeclaredMembers.
    LAYOUT_BIND_MEMBER(this, "_boxNode", _boxNode);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_1", _imageSprite[0]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_2", _imageSprite[1]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_3", _imageSprite[2]);
    LAYOUT_BIND_MEMBER(this, "_imageSprite_4", _imageSprite[3]);
    LAYOUT_BIND_MEMBER(this, "_titleLabel", _titleLabel);
    LAYOUT_BIND_MEMBER(this, "_contentLabel", _contentLabel);
    LAYOUT_BIND_MEMBER(this, "_arrowNode", _arrowNode);
    LAYOUT_BIND_MEMBER(this, "_pointNode", _pointNode);
    LAYOUT_BIND_MEMBER(this, "_confirmButton", _confirmButton);
    LAYOUT_BIND_MEMBER(this, "_btnTutorialPass", _btnTutorialPass);
    LAYOUT_BIND_MEMBER(this, "_nodeSkipButton", _nodeSkipButton);
    LAYOUT_BIND_MEMBER(this, "_tSkip", _tSkip);
    return false;
}

engine::Control::Handler SystemTutorialUI::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onConfirm", SystemTutorialUI::onConfirm);
    LAYOUT_BIND_HANDLER(this, "onTutorialPass", SystemTutorialUI::onTutorialPass);
    return {};
}

void SystemTutorialUI::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    // While this is null SetPopUp runs no timeline, so a blink step would not advance by itself.
    m_animations = animations;
}

IBoundMemberList::Members SystemTutorialUI::GetDeclaredMembers() const {
    return {{"_boxNode", _boxNode},
            {"_imageSprite_1", _imageSprite[0]},
            {"_imageSprite_2", _imageSprite[1]},
            {"_imageSprite_3", _imageSprite[2]},
            {"_imageSprite_4", _imageSprite[3]},
            {"_titleLabel", _titleLabel},
            {"_contentLabel", _contentLabel},
            {"_arrowNode", _arrowNode},
            {"_pointNode", _pointNode},
            {"_confirmButton", _confirmButton},
            {"_btnTutorialPass", _btnTutorialPass},
            {"_nodeSkipButton", _nodeSkipButton},
            {"_tSkip", _tSkip}};
}
