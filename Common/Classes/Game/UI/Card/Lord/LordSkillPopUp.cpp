/*
 * Shows one lord's passive skill in a small modal popup. Create has the layout reader build the
 * popup and bind its nodes and the OK handler; onLayoutLoaded then keeps the timelines and sets
 * the touch order. Only after that does SetPopUp have labels to fill: it looks the lord up in the
 * "lord" table, writes the texts and starts the timeline. The popup does not close itself, it only
 * announces the OK press. The static text helpers need no popup, just a lord's row.
 */
#include "Common/Classes/Game/UI/Card/Lord/LordSkillPopUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Base/Value.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

constexpr int kTouchPriority = -130;  // before the page's buttons and the scroll row
// One lower than the popup's own priority, so the OK button is asked before the popup swallows the
// touch.
constexpr int kButtonTouchPriority = -131;

}  // namespace

LordSkillPopUp* LordSkillPopUp::create() {
    auto* popup = new LordSkillPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LordSkillPopUp* LordSkillPopUp::Create(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LordSkillPopUp>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* popup = dynamic_cast<LordSkillPopUp*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (popup == nullptr) engine::logError("passive popup: %s could not be read", kLayoutFile);
    return popup;
}

LordSkillPopUp::~LordSkillPopUp() {
    engine::safeRelease(_btnOK);
    engine::safeRelease(_sPassive);
    engine::safeRelease(_tPassiveLevel);
    engine::safeRelease(_tDescription);
    engine::safeRelease(_tTitle);
}

std::string LordSkillPopUp::DescriptionKey(const _LORD_DATA& lord) {
    std::string key = "lordpassive_desc_" + lord.resourceName;
    // Unique id 12 has its level added to the key: at level 3 the key is "lordpassive_desc_", the
    // resource name and then "_3".
    if (lord.uniqueId == 12) key += "_" + std::to_string(lord.lapBonusKind);
    return key;
}

std::string LordSkillPopUp::Description(const _LORD_DATA& lord) {
    const std::string format = TextManager::Instance()->GetText(DescriptionKey(lord).c_str());
    // The argument list must fit the placeholders of the text, so a new wording for unique id 6
    // has to keep two of them and the other lords' texts one.
    return lord.uniqueId == 6 ? FormatString(format, 10, lord.passiveValue)
                              : FormatString(format, lord.passiveValue);
}

std::string LordSkillPopUp::SkillName(const _LORD_DATA& lord) {
    const std::string key = "lordpassive_name_" + lord.resourceName;
    return FormatString(TextManager::Instance()->GetText(key.c_str()), lord.lapBonusKind);
}

void LordSkillPopUp::SetPopUp(int lordDataId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordDataId) : nullptr;
    // An unknown lord leaves the popup's former texts in place and starts no timeline.
    if (lord == nullptr) {
        engine::logWarning("passive popup: no lord %d", lordDataId);
        return;
    }
    if (_tDescription != nullptr) _tDescription->setString(Description(*lord));
    TextManager* texts = TextManager::Instance();
    if (_tTitle != nullptr) _tTitle->setString(texts->GetText("lordpassiveui_title"));
    if (_tPassiveLevel != nullptr) _tPassiveLevel->setString(std::to_string(lord->lapBonusKind));
    SetControlButtonLabel(_btnOK, texts->GetText("ui_text_btnok"));
    SetPassiveSkill(_sPassive, lord->resourceName);
    Play();
}

void LordSkillPopUp::Play() {
    // Without an animation manager the popup still shows its texts, just unanimated.
    if (m_animations != nullptr) m_animations->runSequence("SkillPopup");
}

void LordSkillPopUp::onBtn_ok(engine::Ref*, engine::ControlEvent) {
    engine::NotificationCenter::getInstance().postNotification(kNotification, engine::String::create("1"));
}

engine::Node* LordSkillPopUp::GetMember(const std::string& name) const {
    // Null means either an unknown name or a known node the layout did not bind.
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool LordSkillPopUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    LAYOUT_BIND_MEMBER(this, "_sPassive", _sPassive);
    LAYOUT_BIND_MEMBER(this, "_tPassiveLevel", _tPassiveLevel);
    LAYOUT_BIND_MEMBER(this, "_tDescription", _tDescription);
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    return false;
}

engine::Control::Handler LordSkillPopUp::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_ok", LordSkillPopUp::onBtn_ok);
    return {};
}

void LordSkillPopUp::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    m_animations = animations;
    setTouchMode(engine::TouchMode::OneByOne);
    // With one-by-one touches and swallowing, touchBegan decides: while the popup is visible it
    // takes the touch and keeps it from the layers behind; hidden, it lets touches pass.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (_btnOK != nullptr) _btnOK->setTouchPriority(kButtonTouchPriority);
}

IBoundMemberList::Members LordSkillPopUp::GetDeclaredMembers() const {
    return {{"_btnOK", _btnOK},
            {"_sPassive", _sPassive},
            {"_tPassiveLevel", _tPassiveLevel},
            {"_tDescription", _tDescription},
            {"_tTitle", _tTitle}};
}
