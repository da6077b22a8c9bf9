/*
 * Plays effects on two layers and owns them while they run. Enter takes an effect from the reserve
 * or through Load and files it under m_nextId; the caller fills it, and Launch places it, arms it
 * and moves the counter on, so no second Enter may come between the two. Update drives the running
 * effects until PlayEnd or Remove takes them out. The layers must be set before anything is
 * played, and Destroy forgets them.
 */
#include "Common/Classes/Manager/EffectManager.h"

#include <algorithm>

#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"

namespace {

// The rows of kKinds must stand in the order of EEffectType::EStatus, because a kind indexes the
// table directly. A kind without a row would have a null loader.
struct KindRow {
    const char* name;
    EffectLoader* (*loader)();
};

// Each loader() returns its own pointer type and so does not fit the table's function pointer;
// this wrapper converts the result to the base type.
template <typename T>
EffectLoader* loaderOf() {
    return T::loader();
}

// Kinds 16 and 18 share one file (separate cache entries).
const KindRow kKinds[EEffectType::Count] = {
    {"InGameNumberCoin", &loaderOf<EffectWithLabelLoader>},
    {"InGameNumberShield", &loaderOf<EffectLoader>},
    {"InGameNumberSoldier", &loaderOf<EffectAcquireSoldierLoader>},
    {"InGameNumberHorse", &loaderOf<EffectLoader>},
    {"InGameNumberLifedown", &loaderOf<EffectLifeDownLoader>},
    {"InGameNumberLifeup", &loaderOf<EffectLifeUpLoader>},
    {"InGameIconArriveLibrary", &loaderOf<EffectLoader>},
    {"InGameIconArriveArtifice", &loaderOf<EffectLoader>},
    {"InGameNumberLock", &loaderOf<EffectLoader>},
    {"InGameNumberLockCount", &loaderOf<EffectWithLabelLoader>},
    {"InGameNumberWet", &loaderOf<EffectLoader>},
    {"InGameLightEffect", &loaderOf<EffectLoader>},
    {"MapCloseEffectIconW", &loaderOf<EffectCloseFortressLoader>},
    {"MapCloseEffectIconE", &loaderOf<EffectCloseFortressLoader>},
    {"MapCastleSoldierW", &loaderOf<EffectCastleSoldierLoader>},
    {"MapCastleSoldierE", &loaderOf<EffectCastleSoldierLoader>},
    {"InGameNumberSoldierMove", &loaderOf<EffectSoldierMoveLoader>},
    {"InGameAvatarHorseEffect", &loaderOf<EffectWithDirectionLoader>},
    {"InGameNumberSoldierMove", &loaderOf<EffectSoldierMoveLoader>},
    {"InGameNumberSoldierVolcano", &loaderOf<EffectWithLabelLoader>},
    {"InGameNumberSoldier", &loaderOf<EffectAcquireSoldierLoader>},
};

// The enum is based on int, so a cast value can be negative or too large; this test comes before
// each table access by kind.
bool validKind(EEffectType::EStatus kind) {
    return kind >= 0 && kind < EEffectType::Count;
}

// Subtracting this turns a window point into one measured from the window's centre: in a window of
// 1280 by 720, (640, 360) becomes (0, 0).
engine::Vec2 halfWindow() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return engine::Vec2(win.width / 2, win.height / 2);
}

}  // namespace

// Running Destroy a second time does no harm, since it leaves empty containers behind.
EffectManager::~EffectManager() {
    Destroy();
}

void EffectManager::Initialize() {
    // Ids count up from 0, so 0 is a valid id and failure has to be -1.
    m_nextId = 0;
}

std::string EffectManager::LayoutName(EEffectType::EStatus kind) {
    return validKind(kind) ? kKinds[kind].name : std::string();
}

// Kind 0 gives "common/ccbi/InGameNumberCoin.ccbi". Load checks the kind before it uses this path.
std::string EffectManager::LayoutFile(EEffectType::EStatus kind) {
    return "common/ccbi/" + LayoutName(kind) + ".ccbi";
}

// The two flying kinds move in centred screen coordinates, as WorldToScreen produces them, so they
// cannot be placed on the board layer.
bool EffectManager::OnScreenLayer(EEffectType::EStatus kind) {
    return kind == EEffectType::SoldierMove || kind == EEffectType::ArtificeMove;
}

engine::Node* EffectManager::OwnerOf(EEffectType::EStatus kind) const {
    return OnScreenLayer(kind) ? m_screenLayer : m_worldLayer;
}

// Builds a new effect on each call, but reads the layout file once per kind. The result is
// autoreleased, has not been filed as running, and must be retained by the caller.
Effect* EffectManager::Load(EEffectType::EStatus kind) {
    ENGINE_ASSERT_GL_THREAD();
    if (!validKind(kind)) {
        engine::logError("effects: no kind %d", static_cast<int>(kind));
        return nullptr;
    }
    engine::Node* owner = OwnerOf(kind);
    if (owner == nullptr) {
        engine::logError("effects: kind %d has no layer to go on", static_cast<int>(kind));
        return nullptr;
    }
    auto cached = m_layouts.find(kind);
    if (cached == m_layouts.end()) {
        // Counts attempts, failed ones included. A failed read is not cached, so the next call for
        // this kind tries the file again.
        ++m_layoutReads;
        std::string error;
        std::shared_ptr<const engine::LayoutDocument> document =
            engine::LayoutReader::loadDocument(LayoutFile(kind), &error);
        if (!document) {
            engine::logError("effects: the layout %s cannot be read (%s)", LayoutFile(kind).c_str(),
                             error.c_str());
            return nullptr;
        }
        cached = m_layouts.emplace(kind, std::move(document)).first;
    }
    // A new library for each load, because the same class name "Effect" must lead to a different
    // loader depending on the kind.
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    library->registerLoader("Effect", kKinds[kind].loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    engine::Node* root = reader->readNodeGraphFromDocument(
        cached->second, owner, engine::Director::getInstance().getWinSize(), LayoutFile(kind));
    // Covers both a missing root and a root of another class, as the cast gives null for either.
    auto* effect = dynamic_cast<Effect*>(root);
    if (effect == nullptr) {
        engine::logError("effects: the layout %s holds no effect", LayoutFile(kind).c_str());
        return nullptr;
    }
    effect->SetKind(kind);
    return effect;
}

// Returns an effect that is already in m_running with one reference held for it. The counter is
// not advanced here, so Launch must follow before the next Enter or the entry would be
// overwritten.
Effect* EffectManager::Enter(EEffectType::EStatus kind) {
    Effect* effect = nullptr;
    // Reuse is for NumberSoldier alone; SalarySoldier has the same layout but is loaded anew each
    // time.
    if (kind == EEffectType::NumberSoldier && !m_reserve.empty()) {
        // The first idle one brings its reference; any other entry of the same effect drops its own.
        effect = m_reserve.front();
        m_reserve.pop_front();
        for (auto it = m_reserve.begin(); it != m_reserve.end();) {
            if (*it == effect) {
                effect->release();
                it = m_reserve.erase(it);
            } else {
                ++it;
            }
        }
    } else {
        effect = Load(kind);
        if (effect == nullptr) return nullptr;
        // The reference that Remove releases later. A reserved effect needs no retain, since
        // PlayEnd already took one for it.
        effect->retain();
    }
    m_running[m_nextId] = effect;
    effect->SetRunningId(m_nextId);
    effect->SetKind(kind);
    return effect;
}

int EffectManager::Launch(Effect* effect, const engine::Vec2& position, float delay) {
    effect->setPosition(position);
    // Adding to the layer can run onEnter, where some classes write their text, so values they
    // read there must be set before Launch.
    OwnerOf(effect->GetKind())->addChild(effect, kEffectZOrder);
    effect->Play(delay);
    // Returns the id Enter used and then frees the counter for the next effect.
    return m_nextId++;
}

int EffectManager::Play(EEffectType::EStatus kind, const engine::Vec2& position, float delay) {
    Effect* effect = Enter(kind);
    if (effect == nullptr) return -1;
    return Launch(effect, position, delay);
}

int EffectManager::PlayWithLabel(EEffectType::EStatus kind, const char* text, const engine::Vec2& position) {
    Effect* effect = Enter(kind);
    if (effect == nullptr) return -1;
    // A kind whose class has no label plays without the text.
    if (auto* labelled = dynamic_cast<EffectWithLabel*>(effect)) labelled->SetLabel(text);
    return Launch(effect, position, 0.0f);
}

int EffectManager::PlayDecreaseLife(const engine::Vec2& position, int n, float delay) {
    const int id = Play(EEffectType::NumberLifeDown, position, delay);
    // Filling after Play works here because EffectLifeDown writes its label at once and reads
    // nothing in onEnter. If Play failed, id is -1, GetRunning gives null and the setter is
    // skipped.
    if (auto* effect = dynamic_cast<EffectLifeDown*>(GetRunning(id))) effect->SetDown(n);
    return id;
}

int EffectManager::PlayRecoveryLife(const engine::Vec2& position, int n) {
    const int id = Play(EEffectType::NumberLifeUp, position, 0.0f);
    if (auto* effect = dynamic_cast<EffectLifeUp*>(GetRunning(id))) effect->SetBonus(n);
    return id;
}

int EffectManager::PlayAvatarFootEffect(const engine::Vec2& position, PATH_DIRECTION_TYPE direction) {
    const int id = Play(EEffectType::AvatarHorseEffect, position, 0.0f);
    if (auto* effect = dynamic_cast<EffectWithDirection*>(GetRunning(id))) effect->SetDirection(direction);
    return id;
}

// Shows the number at the board point and sends one to five soldiers flying to target, a window
// point. The returned id is that of the number; the flyers have the ids after it.
int EffectManager::PlayAcquireSoldier(const engine::Vec2& position, int n, int bonus,
                                      const engine::Vec2& target) {
    if (n < 1) return -1;
    Effect* effect = Enter(EEffectType::NumberSoldier);
    if (effect == nullptr) return -1;
    if (auto* soldier = dynamic_cast<EffectAcquireSoldier*>(effect)) soldier->SetNumber(n, bonus);
    const int id = Launch(effect, position, 0.0f);

    // One flyer more for each full thousand, up to five: 999 gives 1, 1000 gives 2, 3500 gives 4,
    // and 4000 or more gives 5.
    const int count = std::clamp(n / 1000 + 1, 1, 5);
    for (int i = 0; i < count; ++i) {
        Effect* sub = Load(EEffectType::SoldierMove);
        // Without a flyer the number still plays, and its id is still returned.
        if (sub == nullptr) break;
        sub->retain();
        // The same filing as in Enter and Launch, written out here; the counter moves on at the
        // end of each round so that every flyer has its own id.
        m_running[m_nextId] = sub;
        sub->SetRunningId(m_nextId);
        if (auto* move = dynamic_cast<EffectSoldierMove*>(sub))
            move->SetPoints(effect->getPosition(), target - halfWindow());
        // No position is set: Play hides the flyer, and Start places it before it moves.
        m_screenLayer->addChild(sub, kEffectZOrder);
        // The flyers leave a tenth of a second apart: 0, 0.1, 0.2 and so on, up to 0.4 for the
        // fifth.
        sub->Play(0.1f * static_cast<float>(i));
        ++m_nextId;
    }
    return id;
}

int EffectManager::PlaySalarySoldier(const engine::Vec2& position, int n) {
    Effect* effect = Enter(EEffectType::SalarySoldier);
    if (effect == nullptr) return -1;
    if (auto* soldier = dynamic_cast<EffectAcquireSoldier*>(effect)) soldier->SetNumberWithIcon(n);
    return Launch(effect, position, 0.0f);
}

int EffectManager::PlayVolcanoDamage(const engine::Vec2& position, int n, float delay) {
    Effect* effect = Enter(EEffectType::SoldierVolcano);
    if (effect == nullptr) return -1;
    // The temporary string lives until the call is over, so SetLabel can read its characters.
    if (auto* labelled = dynamic_cast<EffectWithLabel*>(effect))
        labelled->SetLabel(IntToManString(n).c_str());
    return Launch(effect, position, delay);
}

int EffectManager::PlayCloseFortress(const engine::Vec2& position, int side, int n) {
    // Side 1 picks the E layout and any other value the W layout; PlayCastleSoldier follows the
    // same rule.
    Effect* effect = Enter(side == 1 ? EEffectType::CloseFortressE : EEffectType::CloseFortressW);
    if (effect == nullptr) return -1;
    if (auto* close = dynamic_cast<EffectCloseFortress*>(effect)) close->SetNumber(n);
    return Launch(effect, position, 0.0f);
}

// A close-fortress effect blocks this one for as long as it is in m_running, its waiting time
// included.
int EffectManager::PlayCastleSoldier(const engine::Vec2& position, int side, int n, int colour) {
    // 0 would be a valid running id: held back, the call says so with -1.
    if (IsKindRunning(EEffectType::CloseFortressW) || IsKindRunning(EEffectType::CloseFortressE)) return -1;
    Effect* effect = Enter(side == 1 ? EEffectType::CastleSoldierE : EEffectType::CastleSoldierW);
    if (effect == nullptr) return -1;
    if (auto* castle = dynamic_cast<EffectCastleSoldier*>(effect)) castle->SetSoldier(n, colour);
    return Launch(effect, position, 0.0f);
}

int EffectManager::PlayAcquireArtifice(const engine::Vec2& from, const engine::Vec2& to) {
    Effect* effect = Enter(EEffectType::ArtificeMove);
    if (effect == nullptr) return -1;
    if (auto* move = dynamic_cast<EffectSoldierMove*>(effect)) move->SetPoints(from, to - halfWindow());
    // from is a board point although this kind goes on the screen layer. The effect is hidden
    // until Start converts the point and sets the real position.
    return Launch(effect, from, 0.0f);
}

void EffectManager::PlayEnd(Effect* effect) {
    ENGINE_ASSERT_GL_THREAD();
    if (effect == nullptr) return;
    // Only a running effect is kept, so a late or repeated end cannot fill the reserve.
    if (effect->GetKind() == EEffectType::NumberSoldier && GetRunning(effect->GetRunningId()) == effect) {
        // This reference belongs to the reserve. It must be taken before Remove, which releases
        // the running one, and the running check above would fail once the entry is gone.
        effect->retain();
        m_reserve.push_back(effect);
    }
    Remove(effect);
}

void EffectManager::Remove(Effect* effect) {
    ENGINE_ASSERT_GL_THREAD();
    if (effect == nullptr) return;
    auto it = m_running.find(effect->GetRunningId());
    // The pointer is compared as well as the id: an ended effect keeps its old number, and after
    // Destroy the numbers start again at 0, so the id alone could hit another effect.
    if (it == m_running.end() || it->second != effect) return;
    // Erased before the node leaves its parent, so code that runs during removal no longer finds
    // it as running; the release comes last because the effect is used until then.
    m_running.erase(it);
    effect->removeFromParentAndCleanup(true);
    effect->release();
}

void EffectManager::Update(float dt) {
    ENGINE_ASSERT_GL_THREAD();
    // Over a copy: an effect's update may end effects.
    const std::vector<int> ids = GetRunningIds();
    for (int id : ids) {
        // Looked up again, since an earlier update in this loop may have ended it. Effects
        // launched during the loop are not in the copy and get their first update next time.
        auto it = m_running.find(id);
        if (it != m_running.end()) it->second->Update(dt);
    }
}

void EffectManager::Destroy() {
    ENGINE_ASSERT_GL_THREAD();
    std::map<int, Effect*> running;
    // Both containers are emptied by swapping before anything is released, so a call back into the
    // manager during the teardown finds no half-released entries.
    running.swap(m_running);
    for (auto& entry : running) {
        // An effect may have lost its parent already, for example when its layer was cleared
        // first.
        if (entry.second->getParent() != nullptr) entry.second->removeFromParentAndCleanup(true);
        entry.second->release();
    }
    std::list<Effect*> reserve;
    reserve.swap(m_reserve);
    for (Effect* effect : reserve)
        effect->release();
    m_layouts.clear();
    m_nextId = 0;
    // The layers are dropped without a release, as the manager holds no reference to them here;
    // they must be set again before the next play.
    m_worldLayer = nullptr;
    m_screenLayer = nullptr;
}

engine::Vec2 EffectManager::WorldToScreen(const engine::Vec2& world) const {
    // Without a board layer the point is taken as a window point already.
    const engine::Vec2 window = m_worldLayer != nullptr ? m_worldLayer->convertToWorldSpace(world) : world;
    return window - halfWindow();
}

// Gives a plain pointer without a new reference; it may become invalid once the effect ends.
Effect* EffectManager::GetRunning(int id) const {
    auto it = m_running.find(id);
    return it != m_running.end() ? it->second : nullptr;
}

// The map is sorted by id, so effects are updated in the order they were launched.
std::vector<int> EffectManager::GetRunningIds() const {
    std::vector<int> ids;
    ids.reserve(m_running.size());
    for (const auto& entry : m_running)
        ids.push_back(entry.first);
    return ids;
}

// Includes effects still waiting for their delay, but not idle ones in the reserve.
bool EffectManager::IsKindRunning(EEffectType::EStatus kind) const {
    return std::any_of(m_running.begin(), m_running.end(),
                       [kind](const auto& entry) { return entry.second->GetKind() == kind; });
}
