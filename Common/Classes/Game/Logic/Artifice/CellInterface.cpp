#include "Common/Classes/Game/Logic/Artifice/CellInterface.h"

#include "Common/Classes/Game/Communication/GameCommunicator.h"
#include "Common/Classes/Game/Logic/GameObjectSet.h"

void CellInterface::ChooseCell(int x, int y) {
    m_chosenX = x;
    m_chosenY = y;
    m_pending = true;
}

void CellInterface::Update(float /*dt*/) {
    if (m_armed && m_pending) {
        m_armed = false;
        m_pending = false;
        Decision(m_chosenX, m_chosenY);
    }
}

void CellInterface::Clear() {
    m_state = kIdle;
    m_user = 0;
    m_chosen = false;
    m_pending = false;
    m_isChoose = false;
    m_armed = true;
    m_chosenX = kNoCellCoord;
    m_chosenY = kNoCellCoord;
    m_limitTarget = 0;
}

void CellInterface::UpdateFromReplyData(EReply::Type /*kind*/, IReplyData* /*reply*/) {}

int CellInterface::WaitAction(bool local) {
    m_state = kWaiting;
    m_local = local;
    m_chosen = false;
    return HighlightTargetCell();
}

void CellInterface::CancelAction() {
    m_state = kCancelled;
    m_local = false;
    m_chosen = false;
}

void CellInterface::SendRest() {
    GameCommunicator* communicator =
        m_objects != nullptr ? m_objects->Session().GetGameCommunicator() : nullptr;
    if (communicator != nullptr) communicator->Rest(m_user);
}
