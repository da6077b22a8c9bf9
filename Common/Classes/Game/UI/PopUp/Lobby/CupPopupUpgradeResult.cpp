/*
 * Shows the outcome of one cup upgrade: the grade and stat before and after, the lord's faces, the
 * cup's images and a success or fail timeline. Once the layout is loaded, Set does the whole job
 * in one call, reading the "cup_upgrade" and "lord" tables and starting the timeline last. Missing
 * rows are logged and leave their part blank or unchanged, so the popup still opens and can be
 * closed. OK and the back key only raise m_closed; the popup does not remove itself.
 */
#include "Common/Classes/Game/UI/PopUp/Lobby/CupPopupUpgradeResult.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/NoticePopUp/NoticePopUpUI.h"
#include "Common/Classes/Manager/SoundManager.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kSoundOk = 1;
constexpr int kPortrait = 2;
constexpr int kSuccessFace = 0;
constexpr int kFailFace = 1;

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

// The "cup_upgrade" row of exactly that grade, or null (a grade the table lacks is no row).
const _CUP_UPGRADE_DATA* GradeRow(const CupUpgradeData* table, int grade) {
    if (table == nullptr) return nullptr;
    // Compares the grade of each row instead of using it as an index, so gaps in the table do no
    // harm. The pointer still belongs to the table and is not to be deleted.
    for (const auto& row : table->GetContainer())
        if (row->grade == grade) return row.get();
    return nullptr;
}

const _LORD_DATA* LordRow(int lordId) {
    return TableRows::RowById<LordData, _LORD_DATA>("lord", lordId);
}

std::string StatText(const _CUP_UPGRADE_DATA* row) {
    // An empty text, not a rate of zero, stands for a missing row.
    return row != nullptr ? FormatString(Text("lobbyfriendinfo_rate"), row->statPercent) : std::string();
}

}  // namespace

CupPopupUpgradeResult::CupPopupUpgradeResult() {
    // Registered before the layout is read, since assignMember can bind only names already in the
    // table.
    m_members.Add("_tResultDesc", _tResultDesc);
    m_members.Add("_vPrevLevel", _vPrevLevel);
    m_members.Add("_sPrevLevelMax", _sPrevLevelMax);
    m_members.Add("_vPrevStat", _vPrevStat);
    m_members.Add("_vEnchanceLevel", _vEnchanceLevel);
    m_members.Add("_sEnchanceLevelMax", _sEnchanceLevelMax);
    m_members.Add("_vEnchanceStat", _vEnchanceStat);
    m_members.Add("_sFace", _sFace);
    m_members.Add("_sFaceSuccess", _sFaceSuccess);
    m_members.Add("_sFaceFail", _sFaceFail);
    m_members.Add("_btnOk", _btnOk);
    m_members.Add("_sCupImage1", _sCupImage1);
    m_members.Add("_sCupImage2", _sCupImage2);
}

CupPopupUpgradeResult::~CupPopupUpgradeResult() {
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
}

CupPopupUpgradeResult* CupPopupUpgradeResult::create() {
    auto* popup = new CupPopupUpgradeResult();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CupPopupUpgradeResult::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

CupPopupUpgradeResult* CupPopupUpgradeResult::Load(engine::Node* parent) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CupPopupUpgradeResult>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<CupPopupUpgradeResult*>(reader->readNodeGraphFromFile(kLayoutFile, parent));
    if (popup == nullptr) engine::logError("cups: %s could not be read", kLayoutFile);
    return popup;
}

bool CupPopupUpgradeResult::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // The target test comes first, so nodes assigned to other objects in the same layout never
    // reach this table.
    return target == this && m_members.Bind(name, node);
}

engine::Control::Handler CupPopupUpgradeResult::resolveControlHandler(engine::Ref* target,
                                                                      const std::string& name) {
    // The string is the handler name as the layout gives it; renaming the method must leave it
    // alone. Names that match nothing get an empty handler.
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", CupPopupUpgradeResult::onBtn_ok);
    return {};
}

void CupPopupUpgradeResult::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Only the manager delivered for the popup's own root is kept; one for a nested node would not
    // hold the timelines that Set runs.
    if (node == this) m_animations = animations;
}

engine::Node* CupPopupUpgradeResult::GetMember(const std::string& name) const {
    for (const auto& member : m_members.Declared())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

std::string CupPopupUpgradeResult::GetText(const std::string& member) const {
    // GetMember may return null for an unknown or unbound name; dynamic_cast passes null through,
    // so that case and a node that is not a label both end as an empty string.
    auto* label = dynamic_cast<engine::Label*>(GetMember(member));
    return label != nullptr ? label->getString() : std::string();
}

void CupPopupUpgradeResult::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher::getInstance().addTargetedDelegate(this, kTouchPriority, true);
    // OK has to come before the layer itself, which is registered for touches just above with its
    // own priority.
    if (_btnOk != nullptr) _btnOk->setTouchPriority(kButtonTouchPriority);
}

void CupPopupUpgradeResult::onExit() {
    // Undoes the registration made in onEnter, so the dispatcher holds no pointer to a layer that
    // has left the scene.
    engine::TouchDispatcher::getInstance().removeDelegate(this);
    engine::Layer::onExit();
}

void CupPopupUpgradeResult::Set(int lordId, int cupId, int oldGrade, int newGrade, bool success) {
    const auto* grades = DataManager::Instance()->GetTable<CupUpgradeData>("cup_upgrade");
    const _CUP_UPGRADE_DATA* before = GradeRow(grades, oldGrade);
    const _CUP_UPGRADE_DATA* after = GradeRow(grades, newGrade);
    // Only a warning: the grade numbers below come from the arguments and still appear, while the
    // stat of the missing row stays empty.
    if (before == nullptr || after == nullptr)
        engine::logWarning("cups: no upgrade row for grade %d or %d", oldGrade, newGrade);

    if (const _LORD_DATA* lord = LordRow(lordId)) {
        SetGeneralImage(_sFace, kPortrait, lord->resourceName);
        // Both faces are filled whatever the result, and neither is shown or hidden here. An
        // unknown lord leaves all three sprites as the layout made them.
        SetGeneralFaceImage(_sFaceSuccess, kSuccessFace, lord->resourceName);
        SetGeneralFaceImage(_sFaceFail, kFailFace, lord->resourceName);
    } else {
        engine::logWarning("cups: no lord %d", lordId);
    }
    SetCupImage(_sCupImage1, cupId, 1);
    SetCupImage(_sCupImage2, cupId, 2);

    SetLabel(_vPrevLevel, FormatString(Text("text_format_plus"), oldGrade));
    // The old grade is not compared with the maximum; this side always shows its number.
    Show(_sPrevLevelMax, false);
    SetLabel(_vPrevStat, StatText(before));

    // The maximum is asked for only when the table exists and has rows. With a highest grade of
    // 10, a new grade of 10 hides the number and shows the max mark; 9 does the reverse. After a
    // failed upgrade the same test applies to whatever newGrade was passed.
    const bool top =
        grades != nullptr && !grades->GetContainer().empty() && newGrade == grades->GetMaxGrade();
    SetLabel(_vEnchanceLevel, FormatString(Text("text_format_plus"), newGrade));
    Show(_vEnchanceLevel, !top);
    Show(_sEnchanceLevelMax, top);
    SetLabel(_vEnchanceStat, StatText(after));

    SetControlButtonLabel(_btnOk, Text("ui_text_btnok").c_str());
    SetLabel(_tResultDesc, Text(success ? "ui_enchance_success_desc" : "ui_enchance_fail_desc"));
    // Started after all texts and images are in place, so the timeline does not open on the
    // layout's placeholder content.
    runAnimation(success ? kSuccessTimeline : kFailTimeline);
}

void CupPopupUpgradeResult::runAnimation(const std::string& name) {
    // The name is recorded even when the timeline cannot run, so m_timeline tells what was asked
    // for, not what is playing.
    m_timeline = name;
    if (m_animations == nullptr || !m_animations->runSequence(name))
        engine::logWarning("cups: timeline %s cannot run", name.c_str());
}

void CupPopupUpgradeResult::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    // A second press returns before the sound, so it plays once. Nothing in these methods clears
    // m_closed again, which makes each popup good for one result.
    if (m_closed) return;
    SoundManager::Instance()->PlayEffectSound(kSoundOk);
    m_closed = true;
}

void CupPopupUpgradeResult::keyBackClicked() {
    // The null test stands before isEnabled because the button may be absent from the layout. The
    // handler ignores its arguments, so a null sender is fine here.
    if (NoticePopUpUI::isExistSystemMessage || _btnOk == nullptr || !_btnOk->isEnabled()) return;
    onBtn_ok(nullptr, engine::control_event::kTouchUpInside);
}
