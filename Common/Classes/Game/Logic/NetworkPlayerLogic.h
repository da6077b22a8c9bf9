// The controller of a remote seat in an online match: it never decides; it shows what the game server
// reports and waits for the replies that carry the seat's choices. Its casino runs in a popup that the
// local player does not see, ended by that popup's own close number.
//
// GL thread only.
#pragma once

#include <memory>

#include "Common/Classes/Game/Logic/PlayerLogic.h"

class ICasinoPopUp;

namespace engine {
class Ref;
}

class NetworkPlayerLogic : public PlayerLogic {
public:
    NetworkPlayerLogic(_GAMEOBJECT_SET* objects, ArtificeEvent& hand);
    ~NetworkPlayerLogic() override;

    void Clear() override;
    void Progress(const Action& action) override;
    void Update(float dt) override;
    bool UpdateCommunicationData(EReply::Type kind, IReplyData* reply) override;

    // "PopUp" observer: the casino popup's own close number marks it answered.
    void DoNotification(engine::Ref* payload);

    const std::shared_ptr<ICasinoPopUp>& GetCasinoPopUp() const { return m_casino; }
    bool IsPopUpAnswered() const { return m_answered; }

private:
    void ReleaseCasino();

    std::shared_ptr<ICasinoPopUp> m_casino;
    bool m_answered = false;
    bool m_cardWaiting = false;  // a card used at once waits for the outcome of its user's choice
};
