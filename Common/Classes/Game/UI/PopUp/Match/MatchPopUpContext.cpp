/*
 * Gives popups one place to ask about the running match, whether or not there is one. Get() hands
 * out the installed context, or a fallback that answers null, empty, zero and "input allowed", so
 * callers always have an object to call. ObjectSetPopUpContext reads match and board through the
 * object set at each call and passes the session questions to its hooks.
 */
#include "Common/Classes/Game/UI/PopUp/Match/MatchPopUpContext.h"

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Engine/Base/Context.h"

namespace {

class NoMatchContext : public IMatchPopUpContext {
public:
    const GamePlayingData* GetPlayingData() const override { return nullptr; }
    std::vector<int> GetNearFortressList(int) const override { return {}; }
    int GetTutorialBattleStep() const override { return 0; }
    int GetSystemTutorialType() const override { return 0; }
    bool IsPopUpInputAllowed() const override { return true; }
    void ClearGinseng(int) override {}
    bool IsUserInformationOpen() const override { return m_open; }
    void SetUserInformationOpen(bool open) override { m_open = open; }

private:
    // Kept even without a match, so that a popup which sets the flag reads the same value back.
    bool m_open = false;
};

// The context that does nothing and the installed one, of each application.
struct Contexts {
    NoMatchContext none;
    IMatchPopUpContext* installed = nullptr;
};
Contexts& Current() {
    static engine::ContextLocal<Contexts> values;
    return values.get();
}

NoMatchContext& NoMatch() {
    return Current().none;
}

// Returns the pointer by reference because Install() assigns through it.
IMatchPopUpContext*& Slot() {
    return Current().installed;
}

}  // namespace

// The object set is held as a plain pointer and not owned, so it must outlive this context.
ObjectSetPopUpContext::ObjectSetPopUpContext(const _GAMEOBJECT_SET* objects, Hooks hooks)
    : m_objects(objects), m_hooks(std::move(hooks)) {}

const GamePlayingData* ObjectSetPopUpContext::GetPlayingData() const {
    if (m_objects == nullptr || m_objects->session == nullptr) return nullptr;
    return m_objects->session->GetPlayingData();
}

std::vector<int> ObjectSetPopUpContext::GetNearFortressList(int fortressId) const {
    if (m_objects == nullptr || m_objects->mapLogic == nullptr) return {};
    return m_objects->mapLogic->getNearFortressList(fortressId);
}

int ObjectSetPopUpContext::GetTutorialBattleStep() const {
    return m_hooks.tutorialBattleStep ? m_hooks.tutorialBattleStep() : 0;
}

int ObjectSetPopUpContext::GetSystemTutorialType() const {
    return m_hooks.systemTutorialType ? m_hooks.systemTutorialType() : 0;
}

bool ObjectSetPopUpContext::IsPopUpInputAllowed() const {
    return m_hooks.popUpInputAllowed ? m_hooks.popUpInputAllowed() : true;
}

void ObjectSetPopUpContext::ClearGinseng(int player) {
    if (m_hooks.clearGinseng) m_hooks.clearGinseng(player);
}

// Supply both information hooks or neither: reads and writes choose between hook and member
// separately, so with one hook alone a written value is not the one read back.
bool ObjectSetPopUpContext::IsUserInformationOpen() const {
    return m_hooks.userInformationOpen ? m_hooks.userInformationOpen() : m_userInformationOpen;
}

void ObjectSetPopUpContext::SetUserInformationOpen(bool open) {
    if (m_hooks.setUserInformationOpen) {
        m_hooks.setUserInformationOpen(open);
    } else {
        m_userInformationOpen = open;
    }
}

namespace MatchPopUpContext {

IMatchPopUpContext& Get() {
    return Slot() != nullptr ? *Slot() : NoMatch();
}

// Ownership stays with the caller, who must install something else before destroying the context.
// Installs can nest: putting B over A returns A, and installing that result again restores A.
IMatchPopUpContext* Install(IMatchPopUpContext* context) {
    IMatchPopUpContext* previous = Slot();
    Slot() = context;
    return previous;
}

}  // namespace MatchPopUpContext
