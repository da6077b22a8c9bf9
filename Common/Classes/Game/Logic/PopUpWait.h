// A popup a match object waits on. A popup posts its opening number on "PopUp" when it opens and that
// number plus one when it closes: the wait ends on the held popup's own close number, or when the popup
// went away without one (closed or removed); another popup's close number never ends it. The owner
// observes "PopUp" while it holds a popup and hands each payload to Hear.
//
// GL thread only.
#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include "Common/Classes/Game/Logic/MatchPopUps.h"
#include "Engine/Base/Value.h"

// Whether a "PopUp" payload (a number in a String) is the close number of the popup that opened with
// openCode.
inline bool IsCloseNumberOf(const engine::Ref* payload, int openCode) {
    const auto* text = dynamic_cast<const engine::String*>(payload);
    if (text == nullptr) return false;
    char* end = nullptr;
    const long value = std::strtol(text->getCString(), &end, 10);
    return end != text->getCString() && value == static_cast<long>(openCode) + 1;
}

template <class PopUp = IMatchPopUp>
class PopUpWait {
public:
    // Waits on the popup (null holds none).
    void Hold(std::shared_ptr<PopUp> popUp) {
        m_popUp = std::move(popUp);
        m_waiting = m_popUp != nullptr && m_popUp->IsOpen();
    }
    // True when the payload is the held popup's close number, which ends the wait.
    bool Hear(const engine::Ref* payload) {
        if (m_popUp == nullptr || !IsCloseNumberOf(payload, m_popUp->GetPopUpCode())) return false;
        m_waiting = false;
        return true;
    }
    // A popup is held and its wait is over.
    bool IsOver() const { return m_popUp != nullptr && (!m_waiting || !m_popUp->IsOpen()); }
    // A popup is held and its close number has not come.
    bool IsWaiting() const { return m_waiting; }
    // Drops the popup; with closeIfOpen a popup still open is closed and removed without its close number.
    void Release(bool closeIfOpen) {
        m_waiting = false;
        if (closeIfOpen && m_popUp != nullptr && m_popUp->IsOpen()) m_popUp->doCloseWithoutNoti();
        m_popUp.reset();
    }
    const std::shared_ptr<PopUp>& Get() const { return m_popUp; }

private:
    std::shared_ptr<PopUp> m_popUp;
    bool m_waiting = false;
};
