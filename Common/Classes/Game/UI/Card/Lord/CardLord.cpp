/*
 * Turns a lord record into a picture by filling nodes that a layout file supplies. The CreateCard
 * forms run the layout reader, which hands the nodes to assignMember, asks resolveControlHandler
 * for the button's handler and passes the timelines to onLayoutLoaded. After that, Set looks the
 * lord up in the data tables and writes the name, level, pictures and promotion mark. The check
 * mark and the dimming have no fields of their own: node visibility is their state, and onEnter
 * clears both. The tag is kept in m_state and can be redrawn from it.
 */
#include "Common/Classes/Game/UI/Card/Lord/CardLord.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Base/NotificationCenter.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

namespace {

const char* Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// Takes null, so a node that the layout does not supply is skipped instead of crashing the card.
void Show(engine::Node* node, bool on) {
    if (node != nullptr) node->setVisible(on);
}

// The cast gives null both for a failed read and for a root node of another class, so the two
// cases end in the same log line and a null card.
CardLord* Finish(engine::Node* read) {
    auto* card = dynamic_cast<CardLord*>(read);
    if (card == nullptr) {
        engine::logError("lord card: %s could not be read", CardLord::kLayoutFile);
        return nullptr;
    }
    return card;
}

}  // namespace

// The constructor is private and init can fail, hence two steps. A failed card is deleted directly
// because it has not been autoreleased yet; a good one needs a parent or a retain to outlive the
// pool.
CardLord* CardLord::create() {
    auto* card = new CardLord();
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

CardLord* CardLord::CreateCard(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // Ties the loader name used in the layout to this class. Without it the reader has no way to
    // build a CardLord, and the cast in Finish would reject the root.
    library->registerClass<CardLord>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    CardLord* card = Finish(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (card != nullptr) card->m_owner = owner;
    return card;
}

CardLord* CardLord::CreateCard(engine::Node* owner, const std::vector<unsigned char>& layoutData) {
    // Empty bytes fall back to the file, so a caller can pass on the result of ReadLayoutData
    // without checking whether it succeeded.
    if (layoutData.empty()) return CreateCard(owner);
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<CardLord>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    const engine::Size parent =
        owner != nullptr ? owner->getContentSize() : engine::Director::getInstance().getWinSize();
    CardLord* card = Finish(reader->readNodeGraphFromData(layoutData, owner, parent));
    if (card != nullptr) card->m_owner = owner;
    return card;
}

std::vector<unsigned char> CardLord::ReadLayoutData() {
    std::vector<unsigned char> data;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(kLayoutFile);
    // The clear drops whatever a failed read may have left, so that callers see complete bytes or
    // an empty vector.
    if (path.empty() || !files.getFileData(path, "rb", data)) data.clear();
    return data;
}

// Gives back the references to the bound nodes. A member added to assignMember needs its release
// here too; m_owner and m_animations are plain pointers and are not released.
CardLord::~CardLord() {
    engine::safeRelease(_sBack);
    engine::safeRelease(_sFace);
    engine::safeRelease(_sFrame);
    engine::safeRelease(_tName);
    engine::safeRelease(_tLevel);
    engine::safeRelease(_tLevelBack);
    engine::safeRelease(_sLabelSelected);
    engine::safeRelease(_sLabelEquiped);
    engine::safeRelease(_selectedCheckBox);
    engine::safeRelease(_sDisableLayer);
    engine::safeRelease(_tLabelSelected);
    engine::safeRelease(_tLabelEquiped);
    engine::safeRelease(_btnLordCard);
    engine::safeRelease(_nCharacterUpgrade);
    engine::safeRelease(_sCharacterUpgradeHat);
    engine::safeRelease(_sCharacterUpgradeCloth);
    engine::safeRelease(_tPromotion);
    engine::safeRelease(_nPromotion);
}

// Runs whenever the card enters the stage, so a check mark or dimming switched on earlier is lost
// and has to be set again afterwards. The tag survives, because refreshTags redraws it from
// m_state.
void CardLord::onEnter() {
    engine::Layer::onEnter();
    Show(_selectedCheckBox, false);
    Show(_sDisableLayer, false);
    refreshTexts();
    refreshTags();
}

void CardLord::refreshTexts() {
    if (_tLabelEquiped != nullptr) _tLabelEquiped->setString(Text("scene_changelord_equiped_lord_label"));
    if (_tLabelSelected != nullptr) _tLabelSelected->setString(Text("scene_changelord_selected_lord_label"));
    if (_tPromotion != nullptr) _tPromotion->setString(Text("promotion_possible"));
    // English moves both tag texts and Japanese just the equipped one. In other languages the
    // labels keep the positions given by the layout.
    const NOTIONALCODE language = TextManager::Instance()->GetLocationCode();
    if (language == NOTIONAL_ENG) {
        if (_tLabelEquiped != nullptr) _tLabelEquiped->setPosition(engine::Vec2(30.0f, 70.0f));
        if (_tLabelSelected != nullptr) _tLabelSelected->setPosition(engine::Vec2(20.0f, 68.0f));
    } else if (language == NOTIONAL_JPN) {
        if (_tLabelEquiped != nullptr) _tLabelEquiped->setPosition(engine::Vec2(10.0f, 71.0f));
    }
}

// Picture and text of a tag are switched together, and at most one tag shows. LORDCARD_LABEL_NONE
// matches neither test and hides all four nodes.
void CardLord::refreshTags() {
    Show(_sLabelSelected, m_state == LORDCARD_LABEL_SELECTED);
    Show(_tLabelSelected, m_state == LORDCARD_LABEL_SELECTED);
    Show(_sLabelEquiped, m_state == LORDCARD_LABEL_EQUIPED);
    Show(_tLabelEquiped, m_state == LORDCARD_LABEL_EQUIPED);
}

void CardLord::Set(const _InvenLordCardInfo& record) {
    // Copied before the lookup, so GetRecord returns the new record even when the tables do not
    // know its lord.
    m_record = record;
    DataManager* data = DataManager::Instance();
    const auto* lords = data->GetTable<LordData>("lord");
    const auto* exp = data->GetTable<ExpLordData>("exp_lord");
    const auto* costs = data->GetTable<ComposeCostData>("composecost");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(record.lordId) : nullptr;
    // Hidden before the lookup can return early; otherwise a reused card could keep the promotion
    // mark of its previous lord.
    Show(_nPromotion, false);
    if (lord == nullptr) {
        engine::logWarning("lord card: no lord %d", record.lordId);
        return;
    }
    // A missing table gives 0, which the test below refuses through maxLevel > 0. Without that
    // part a level-0 record would count as fully levelled.
    const int maxLevel = exp != nullptr ? exp->GetMaxLevelFromGrade(lord->grade) : 0;
    const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(lord->grade) : nullptr;
    // The level must equal the grade's maximum, the grade must be promotable and the lord must not
    // be material only. With a maximum of 30, a level-30 lord can show the mark and a level-29 one
    // cannot.
    Show(_nPromotion, record.level == maxLevel && maxLevel > 0 && cost != nullptr && cost->promotable != 0 &&
                          !lord->materialOnly);
    if (_tName != nullptr) _tName->setString(lord->name);
    SetTargetLevelUp(record.level);
    // Colours the front label alone; _tLevelBack gets the same digits but keeps its own colour.
    if (_tLevel != nullptr) _tLevel->setColor(GetGradeColor(lord->grade));
    SetCharacterUpgradeSet(_nCharacterUpgrade, _sCharacterUpgradeHat, _sCharacterUpgradeCloth, record.lordId);
    SetLordDeckImage(_sFace, _sBack, _sFrame, lord->resourceName, lord->grade);
}

// Starts from a fresh record, so uid and flag of an earlier Set are not carried over. The id is
// narrowed to 16 bits and therefore has to lie between 0 and 65535.
void CardLord::SetCardIndex(int lordDataId) {
    _InvenLordCardInfo record;
    record.lordId = static_cast<std::uint16_t>(lordDataId);
    record.level = 1;
    Set(record);
}

void CardLord::SetState(LORDCARD_LABEL label) {
    m_state = label;
    refreshTags();
}

void CardLord::SetButtonEnable(bool on) {
    if (_btnLordCard != nullptr) _btnLordCard->setEnabled(on);
}

// A card without a button reports itself as disabled.
bool CardLord::IsButtonEnabled() const {
    return _btnLordCard != nullptr && _btnLordCard->isEnabled();
}

void CardLord::SetCheckBoxVisible(bool on) {
    Show(_selectedCheckBox, on);
}

// Reads the node itself, so a card without a check mark stays false whatever SetCheckBoxVisible
// was told. The sale page picks the cards to animate by this value.
bool CardLord::GetCheckBoxVisible() const {
    return _selectedCheckBox != nullptr && _selectedCheckBox->isVisible();
}

void CardLord::SetDownLight(bool on) {
    Show(_sDisableLayer, on);
}

bool CardLord::IsDownLight() const {
    return _sDisableLayer != nullptr && _sDisableLayer->isVisible();
}

// Set uses this for the record's level as well, so a previewed level lasts until the next Set.
void CardLord::SetTargetLevelUp(int level) {
    const std::string text = std::to_string(level);
    if (_tLevel != nullptr) _tLevel->setString(text);
    if (_tLevelBack != nullptr) _tLevelBack->setString(text);
}

void CardLord::RunAnimation(const std::string& name) {
    // An unknown timeline turns the flag off at once; a page that waits for animating to drop
    // would otherwise wait for an end that never comes.
    if (m_animations == nullptr || !m_animations->hasSequence(name)) {
        animating = false;
        return;
    }
    // Flag and callback are in place before the timeline starts, so even one that ends inside
    // runSequence leaves the flag off.
    animating = true;
    m_animations->setCompletedCallback([this](const std::string&) { animating = false; });
    m_animations->runSequence(name);
}

// Measures the frame picture, so call it after Set has chosen the frame and after setScale. A 200
// by 300 frame at scale 1 on a card scaled to 0.5 gives 100 by 150. Without a frame the size is
// the default one.
engine::Size CardLord::getContentSize() {
    if (_sFrame == nullptr) return engine::Size();
    const engine::Size& frame = _sFrame->engine::Node::getContentSize();
    return engine::Size(frame.width * _sFrame->getScaleX() * getScaleX(),
                        frame.height * _sFrame->getScaleY() * getScaleY());
}

bool CardLord::IsPromotionShown() const {
    return _nPromotion != nullptr && _nPromotion->isVisible();
}

// Null means either an unknown name or a known member that the layout did not bind.
engine::Node* CardLord::GetMember(const std::string& name) const {
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

void CardLord::onButton_LordCard(engine::Ref*, engine::ControlEvent) {
    // Separate from the button's enabled state: here the button still reacts but nothing is
    // posted. The notification reaches every observer of that name, so a receiver has to check
    // that the card is one of its own.
    if (!touchEnabled) return;
    engine::NotificationCenter::getInstance().postNotification(kTouchNotification, this);
}

// The strings have to match the names in the layout file. A new member belongs here, in the
// destructor and in GetDeclaredMembers; a name that no binding takes ends in false.
bool CardLord::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_sBack", _sBack);
    LAYOUT_BIND_MEMBER(this, "_sFace", _sFace);
    LAYOUT_BIND_MEMBER(this, "_sFrame", _sFrame);
    LAYOUT_BIND_MEMBER(this, "_tName", _tName);
    LAYOUT_BIND_MEMBER(this, "_tLevel", _tLevel);
    LAYOUT_BIND_MEMBER(this, "_tLevelBack", _tLevelBack);
    LAYOUT_BIND_MEMBER(this, "_sLabelSelected", _sLabelSelected);
    LAYOUT_BIND_MEMBER(this, "_sLabelEquiped", _sLabelEquiped);
    LAYOUT_BIND_MEMBER(this, "_selectedCheckBox", _selectedCheckBox);
    LAYOUT_BIND_MEMBER(this, "_sDisableLayer", _sDisableLayer);
    LAYOUT_BIND_MEMBER(this, "_tLabelSelected", _tLabelSelected);
    LAYOUT_BIND_MEMBER(this, "_tLabelEquiped", _tLabelEquiped);
    LAYOUT_BIND_MEMBER(this, "_btnLordCard", _btnLordCard);
    LAYOUT_BIND_MEMBER(this, "_nCharacterUpgrade", _nCharacterUpgrade);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeHat", _sCharacterUpgradeHat);
    LAYOUT_BIND_MEMBER(this, "_sCharacterUpgradeCloth", _sCharacterUpgradeCloth);
    LAYOUT_BIND_MEMBER(this, "_tPromotion", _tPromotion);
    LAYOUT_BIND_MEMBER(this, "_nPromotion", _nPromotion);
    return false;
}

engine::Control::Handler CardLord::resolveControlHandler(engine::Ref* target, const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onButton_LordCard", CardLord::onButton_LordCard);
    return {};
}

// Until this has run m_animations is null, and RunAnimation merely clears the flag.
void CardLord::onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager* animations) {
    m_animations = animations;
    // The pages that tick cards rely on the check mark.
    if (_selectedCheckBox == nullptr) engine::logError("lord card: the layout has no check mark");
}

// Builds a new list on each call from the current pointers; members not bound yet appear with
// null.
IBoundMemberList::Members CardLord::GetDeclaredMembers() const {
    return {{"_sBack", _sBack},
            {"_sFace", _sFace},
            {"_sFrame", _sFrame},
            {"_tName", _tName},
            {"_tLevel", _tLevel},
            {"_tLevelBack", _tLevelBack},
            {"_sLabelSelected", _sLabelSelected},
            {"_sLabelEquiped", _sLabelEquiped},
            {"_selectedCheckBox", _selectedCheckBox},
            {"_sDisableLayer", _sDisableLayer},
            {"_tLabelSelected", _tLabelSelected},
            {"_tLabelEquiped", _tLabelEquiped},
            {"_btnLordCard", _btnLordCard},
            {"_nCharacterUpgrade", _nCharacterUpgrade},
            {"_sCharacterUpgradeHat", _sCharacterUpgradeHat},
            {"_sCharacterUpgradeCloth", _sCharacterUpgradeCloth},
            {"_tPromotion", _tPromotion},
            {"_nPromotion", _nPromotion}};
}
