/*
 * Announces a new rank by showing the old and new emblems side by side in a timed animation. Load
 * reads the layout, during which the nodes, the button handler and the animation manager are
 * attached, and SetPopUp must follow to choose the emblems and start the timeline. OK stays locked
 * until the timeline ends, or is unlocked at once if it cannot run. A press is then reported to
 * the owner, which decides what happens to the notice.
 */
#include "Common/Classes/Game/UI/PopUp/GameResult/GameResultRankUp.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/ResultTexts.h"
#include "Common/Classes/Util/LabelHelpers.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

GameResultRankUp* GameResultRankUp::create() {
    auto* notice = new GameResultRankUp();
    if (!notice->init()) {
        delete notice;
        return nullptr;
    }
    notice->autorelease();
    return notice;
}

// The loader registered here makes the reader build the root node through create. The cast gives
// null both when the file cannot be read and when its root is of another type, so callers must
// check the result.
GameResultRankUp* GameResultRankUp::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader(kLoaderName, []() -> engine::Node* { return GameResultRankUp::create(); });
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* notice = dynamic_cast<GameResultRankUp*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (notice == nullptr) engine::logError("GameResultRankUp: %s could not be read", kLayoutFile);
    return notice;
}

// Releases the seven nodes that assignMember binds. A member added there must be added here and in
// GetDeclaredMembers too, or its reference is not given back.
GameResultRankUp::~GameResultRankUp() {
    engine::safeRelease(_tTitle);
    engine::safeRelease(_tTitle_s);
    engine::safeRelease(_tLevelUp);
    engine::safeRelease(_tbonus);
    engine::safeRelease(_sBeforEmblem);
    engine::safeRelease(_sAfterEmblem);
    engine::safeRelease(_btnOK);
}

// The texts are set on entry, so the labels must be bound by then. Two labels, _tTitle and
// _tTitle_s, carry the same title and have to change together.
void GameResultRankUp::onEnter() {
    engine::Layer::onEnter();
    const std::string title = ResultTexts::Text("ui_unification_complete_title");
    ResultTexts::SetLabel(_tTitle, title);
    ResultTexts::SetLabel(_tTitle_s, title);
    ResultTexts::SetLabel(_tLevelUp, ResultTexts::Text("rankup_gradeup"));
    ResultTexts::SetLabel(_tbonus, ResultTexts::Text("rankup_reward_increase"));
    SetControlButtonLabel(_btnOK, ResultTexts::Text("ui_text_btnok").c_str());
}

void GameResultRankUp::onExit() {
    // The callback set in onLayoutLoaded captures this, so it must not outlive the notice's time
    // on the scene.
    if (m_animations != nullptr) m_animations->clearCompletedCallback();
    engine::Layer::onExit();
}

// Needs onLayoutLoaded to have run: without m_animations the timeline is skipped and OK is
// available immediately.
void GameResultRankUp::SetPopUp(int newGrade) {
    if (const auto* rewards = DataManager::Instance()->GetTable<RankRewardData>("rank_reward")) {
        const _RANK_REWARD_DATA* after = rewards->GetDataFromGrade(newGrade);
        // The old rank is taken as one grade lower: for newGrade 5 the emblems come from the rows
        // of grades 5 and 4. Either row may be missing, and that emblem then keeps its layout
        // image.
        const _RANK_REWARD_DATA* before = rewards->GetDataFromGrade(newGrade - 1);
        if (after != nullptr) SetEmblemImage(_sAfterEmblem, after->emblemId, true);
        if (before != nullptr) SetEmblemImage(_sBeforEmblem, before->emblemId, true);
    }
    // Locked before the timeline starts, so that neither the completion callback nor the fallback
    // below can be undone by a later lock.
    ResultTexts::SetEnabled(_btnOK, false);
    if (m_animations == nullptr || !m_animations->runSequence(kTimeline)) {
        engine::logWarning("GameResultRankUp: timeline %s cannot run", kTimeline);
        ResultTexts::SetEnabled(_btnOK, true);
    }
}

// Only the end of kTimeline unlocks OK; other sequences of the layout leave it alone.
void GameResultRankUp::onTimelineEnded(const std::string& name) {
    if (name == kTimeline) ResultTexts::SetEnabled(_btnOK, true);
}

// The notice does not remove itself here; it passes itself to the owner with the closed code.
// Without an owner the press has no effect.
void GameResultRankUp::onBtn_OK(engine::Ref*, engine::ControlEvent) {
    if (m_owner != nullptr) m_owner->Callback(CALLBACK_RANKUP_CLOSED, this);
}

bool GameResultRankUp::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    LAYOUT_BIND_MEMBER(this, "_tTitle", _tTitle);
    LAYOUT_BIND_MEMBER(this, "_tTitle_s", _tTitle_s);
    LAYOUT_BIND_MEMBER(this, "_tLevelUp", _tLevelUp);
    LAYOUT_BIND_MEMBER(this, "_tbonus", _tbonus);
    LAYOUT_BIND_MEMBER(this, "_sBeforEmblem", _sBeforEmblem);
    LAYOUT_BIND_MEMBER(this, "_sAfterEmblem", _sAfterEmblem);
    LAYOUT_BIND_MEMBER(this, "_btnOK", _btnOK);
    return false;
}

engine::Control::Handler GameResultRankUp::resolveControlHandler(engine::Ref* target,
                                                                 const std::string& name) {
    LAYOUT_BIND_HANDLER(this, "onBtn_OK", GameResultRankUp::onBtn_OK);
    return {};
}

// Keeps the manager for SetPopUp and onExit, and ignores calls about other nodes. A null manager
// is stored as well, which is why both of those test it.
void GameResultRankUp::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    if (node != this) return;
    m_animations = animations;
    if (animations != nullptr)
        animations->setCompletedCallback([this](const std::string& name) { onTimelineEnded(name); });
}

// Pairs each layout name with its current pointer; a null entry means that no node was bound under
// that name.
IBoundMemberList::Members GameResultRankUp::GetDeclaredMembers() const {
    return {{"_tTitle", _tTitle}, {"_tTitle_s", _tTitle_s},         {"_tLevelUp", _tLevelUp},
            {"_tbonus", _tbonus}, {"_sBeforEmblem", _sBeforEmblem}, {"_sAfterEmblem", _sAfterEmblem},
            {"_btnOK", _btnOK}};
}
