/*
 * Fills a toast from one row of the lord table and plays it once. Load reads the layout, which
 * hands the named nodes to assignMember and the animation manager to onLayoutLoaded; Set then
 * writes picture, grade and texts into those nodes, and Play shows the toast and starts the
 * timeline. Set shows nothing itself, so it belongs before Play. The flag m_playing ties the rest
 * together: Play raises it, the timeline's completion lowers it, and onEnter reads it to decide
 * whether the toast starts hidden.
 */
#include "Common/Classes/Game/UI/Lobby/LobbyBookShelfAchievementPopup.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace {

constexpr const char* kPictureAtlas = "common/Atlas/ingame_set.plist";

}  // namespace

LobbyBookShelfAchievementPopup* LobbyBookShelfAchievementPopup::create() {
    auto* toast = new LobbyBookShelfAchievementPopup();
    if (!toast->init()) {
        delete toast;
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

LobbyBookShelfAchievementPopup* LobbyBookShelfAchievementPopup::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerClass<LobbyBookShelfAchievementPopup>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    // The cast also gives null when the layout's root is of another class, so that case is logged
    // and returned just like an unreadable file.
    auto* toast =
        dynamic_cast<LobbyBookShelfAchievementPopup*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (toast == nullptr) engine::logError("collection toast: %s could not be read", kLayoutFile);
    return toast;
}

LobbyBookShelfAchievementPopup::~LobbyBookShelfAchievementPopup() {
    // The callback installed by Play captures this, so it has to go before the object does; a
    // completion arriving later would write to freed memory.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tDesc);
    engine::safeRelease(_sLordImage);
    engine::safeRelease(_vGrade);
}

void LobbyBookShelfAchievementPopup::onEnter() {
    AlarmToast::onEnter();
    // A toast whose Play ran before it was added to the screen has the flag at 1 and must stay
    // visible here.
    if (m_playing == 0) setVisible(false);
}

void LobbyBookShelfAchievementPopup::Set(int lordId) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    // A missing table and a missing row both end as null. The picture and grade then keep what
    // they had, while the title and description are still written.
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordId) : nullptr;
    if (lord == nullptr) {
        engine::logWarning("collection toast: no lord %d", lordId);
    } else {
        // The lords' in-game pictures live in the match's atlas, which a lobby screen may not hold yet.
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        // The lord's own frame serves as the probe for the whole atlas: for the resource name
        // "abc" it is "ingame_char_abc.png". The check has to come before SetLordImage, which
        // needs the frame.
        if (!frames.hasSpriteFrame("ingame_char_" + lord->resourceName + ".png"))
            frames.addSpriteFramesWithFile(kPictureAtlas);
        SetLordImage(_sLordImage, lordId);
        if (_vGrade != nullptr) _vGrade->setString(std::to_string(lord->grade));
    }
    TextManager* texts = TextManager::Instance();
    if (_tTitle != nullptr) _tTitle->setString(texts->GetText("ui_bookshelf_achievement_title"));
    if (_tDesc != nullptr) _tDesc->setString(texts->GetText("ui_bookshelf_achievement_desc"));
}

void LobbyBookShelfAchievementPopup::Play() {
    // Leaving before the flag is raised matters, because without a running timeline no completion
    // would ever lower it again.
    if (m_animations == nullptr || !m_animations->hasSequence(kTimeline)) return;
    setVisible(true);
    m_playing = 1;
    // The callback is in place before the sequence starts, so its end cannot be missed. It ignores
    // the sequence name it is given.
    m_animations->setCompletedCallback([this](const std::string&) {
        m_playing = 0;
        setVisible(false);
    });
    m_animations->runSequence(kTimeline);
}

engine::Node* LobbyBookShelfAchievementPopup::GetMember(const std::string& name) const {
    // An undeclared name and a declared node the layout did not supply both give null.
    for (const auto& member : GetDeclaredMembers())
        if (member.first == name) return const_cast<engine::Node*>(member.second);
    return nullptr;
}

bool LobbyBookShelfAchievementPopup::assignMember(engine::Ref* target, const std::string& name,
                                                  engine::Node* node) {
    // These strings are the node names in the layout. GetDeclaredMembers repeats them, so a new
    // node needs an entry in both for GetMember to find it.
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tDesc", _tDesc);
    LAYOUT_BIND_MEMBER(this, "_sLordImage", _sLordImage);
    LAYOUT_BIND_MEMBER(this, "_vGrade", _vGrade);
    return false;
}

void LobbyBookShelfAchievementPopup::onLayoutLoaded(engine::Node*,
                                                    engine::LayoutAnimationManager* animations) {
    // The manager is kept without being retained, and it is null until the layout has loaded,
    // which is why Play and the destructor test it.
    m_animations = animations;
}

IBoundMemberList::Members LobbyBookShelfAchievementPopup::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle}, {"_tDesc", _tDesc}, {"_sLordImage", _sLordImage}, {"_vGrade", _vGrade}};
}
