/*
 * Shows one cup in a looping animation that walks through the upgrade effect steps. Set chooses
 * the cup and its pictures; onEnter starts the "ButtonClick" timeline, and from then on each
 * timeline's end starts the next through OnTimelineEnded. When "Open" ends, Next moves to the
 * following step, refreshes the names, level text and glow, and shakes again. The layout has to be
 * loaded before the popup enters the stage, because that is when the animation manager is
 * received.
 */
#include "Common/Classes/Game/UI/Lobby/Item/Cup/DiceCupPreviewUI.h"

#include <cstdio>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}
void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}
// A frame missing from the cache leaves the sprite's current picture unchanged.
void SetPicture(engine::Sprite* sprite, const std::string& frame) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    if (sprite != nullptr && cache.hasSpriteFrame(frame))
        sprite->setSpriteFrame(cache.getSpriteFrameByName(frame));
}

}  // namespace

// Registers each layout name with its pointer before the layout is read, since assignMember binds
// through this list and GetMember searches it.
DiceCupPreviewUI::DiceCupPreviewUI() {
    m_members.Add("_nEnchance", _nEnchance);
    m_members.Add("_sGlowImage", _sGlowImage);
    m_members.Add("_sGlowImageBack", _sGlowImageBack);
    m_members.Add("_sCup1", _sCup1);
    m_members.Add("_sCup2", _sCup2);
    m_members.Add("_sCup3", _sCup3);
    m_members.Add("_tCupName", _tCupName);
    m_members.Add("_tCupNameBack", _tCupNameBack);
    m_members.Add("_tEnchanceStep", _tEnchanceStep);
    m_members.Add("_btnClose", _btnClose);
}

// The completion callback holds a raw this, so it must not outlive the popup.
DiceCupPreviewUI::~DiceCupPreviewUI() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
}

DiceCupPreviewUI* DiceCupPreviewUI::create() {
    auto* popup = new DiceCupPreviewUI();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool DiceCupPreviewUI::init() {
    if (!engine::Layer::init()) return false;
    if (const auto* table = DataManager::Instance()->GetTable<CupUpgradeData>("cup_upgrade"))
        for (int step = 0; step <= kSteps; ++step)
            m_firstGrade[static_cast<std::size_t>(step)] = table->GetMinLevelForEffectStep(step);
    // Back key presses reach keyBackClicked only with the keypad enabled.
    setKeypadEnabled(true);
    return true;
}

DiceCupPreviewUI* DiceCupPreviewUI::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<DiceCupPreviewUI>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<DiceCupPreviewUI*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("cups: %s could not be read", kLayoutFile);
    return popup;
}

void DiceCupPreviewUI::onEnter() {
    engine::Layer::onEnter();
    SetControlButtonLabel(_btnClose, Text("ui_ingameui_exit"));
    // Installed before the first Run, otherwise the end of "ButtonClick" could go unnoticed and
    // the chain would not continue. Entering again restarts the chain but keeps the current step.
    if (m_animations != nullptr)
        m_animations->setCompletedCallback([this](const std::string& name) { OnTimelineEnded(name); });
    Run("ButtonClick");
}

void DiceCupPreviewUI::onExit() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// The name is recorded even when the timeline cannot run. In that case only a warning is logged
// and nothing here starts another timeline, so the loop stops.
void DiceCupPreviewUI::Run(const std::string& name) {
    m_timeline = name;
    if (m_animations == nullptr || !m_animations->runSequence(name))
        engine::logWarning("cups: timeline %s cannot run", name.c_str());
}

void DiceCupPreviewUI::Set(int cup) {
    m_cup = cup;
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    const _CUP_DATA* row = cups != nullptr ? cups->GetData(cup) : nullptr;
    // Without a table row the cup number itself serves as the image number.
    const int image = row != nullptr ? row->imageNumber : cup;
    engine::Sprite* parts[] = {_sCup1, _sCup2, _sCup3};
    for (int part = 1; part <= 3; ++part) {
        char frame[64];
        // The part is padded to two digits: image 3, part 1 gives "UI_game_cup3_01.png".
        std::snprintf(frame, sizeof frame, "UI_game_cup%d_%.2d.png", image, part);
        SetPicture(parts[part - 1], frame);
    }
    if (_nEnchance != nullptr && _sGlowImage != nullptr)
        SetGlowImage(_nEnchance, _sGlowImage, m_firstGrade[static_cast<std::size_t>(m_step)]);
    refreshCupInfo();
}

// Works from m_cup and m_step, so both must be set before the call. An unknown cup gets empty
// names.
void DiceCupPreviewUI::refreshCupInfo() {
    const auto* cups = DataManager::Instance()->GetTable<CupData>("cup");
    const _CUP_DATA* row = cups != nullptr ? cups->GetData(m_cup) : nullptr;
    SetLabel(_tCupName, row != nullptr ? row->name : std::string());
    SetLabel(_tCupNameBack, row != nullptr ? row->name : std::string());
    const auto* table = DataManager::Instance()->GetTable<CupUpgradeData>("cup_upgrade");
    const int first = table != nullptr ? table->GetMinLevelForEffectStep(m_step) : 0;
    const int last = table != nullptr ? table->GetMaxLevelForEffectStep(m_step) : 0;
    // A step that covers a single level uses the shorter text: 4 and 4 shows one number, 4 and 6 a
    // range. Without the table both are 0, which also takes the single form.
    SetLabel(_tEnchanceStep, first == last ? FormatString(Text("ui_cup_preview_level_just_one"), first)
                                           : FormatString(Text("ui_cup_preview_level_range"), first, last));
    if (_sGlowImage != nullptr && _sGlowImageBack != nullptr)
        SetGlowImage(_sGlowImage, _sGlowImageBack, first);
}

void DiceCupPreviewUI::Next() {
    // Cycles through 1 to kSteps: a step equal to kSteps gives 0 + 1 = 1, and step 0 moves to 1
    // and is not visited again.
    m_step = m_step % kSteps + 1;
    refreshCupInfo();
    Run("Shake");
}

// Drives the cycle Shake, ShakeEnd, Open and back to Shake; a name outside the chain is ignored.
void DiceCupPreviewUI::OnTimelineEnded(const std::string& name) {
    if (name == "ButtonClick") {
        Run("Shake");
    } else if (name == "Shake") {
        // Cups 4 to 7 have their own ending, so cup 5 runs "ShakeEnd5" while cup 2 runs plain
        // "ShakeEnd".
        Run(m_cup >= 4 && m_cup <= 7 ? "ShakeEnd" + std::to_string(m_cup) : std::string("ShakeEnd"));
    } else if (name.rfind("ShakeEnd", 0) == 0) {
        Run("Open");
    } else if (name == "Open") {
        Next();
    }
}

// Hides the popup and marks it closed without removing it from its parent; the completion callback
// stays installed until onExit.
void DiceCupPreviewUI::onBtnClose(engine::Ref*, engine::ControlEvent) {
    m_closed = true;
    setVisible(false);
}

// The back key acts as the close button, so it is ignored while a system message is up, while the
// button is missing or disabled, and once the popup is closed.
void DiceCupPreviewUI::keyBackClicked() {
    if (NoticePopUpUI::isExistSystemMessage || _btnClose == nullptr || !_btnClose->isEnabled() || m_closed)
        return;
    onBtnClose(nullptr, engine::control_event::kTouchUpInside);
}

engine::Node* DiceCupPreviewUI::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool DiceCupPreviewUI::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler DiceCupPreviewUI::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    // The layout's handler name has an underscore that the method name lacks; the string must
    // match the layout.
    LAYOUT_BIND_HANDLER(this, "onBtn_Close", DiceCupPreviewUI::onBtnClose);
    return {};
}

void DiceCupPreviewUI::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Keeps the manager only when the loaded node is this popup, so one reported for another node
    // cannot replace it.
    if (node == this) m_animations = animations;
}
