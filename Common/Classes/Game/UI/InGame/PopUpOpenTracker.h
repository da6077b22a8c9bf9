// Whether a match popup is open, from the "PopUp" codes: an even code opens a popup, its odd closing code
// (opening + 1) closes it, and "1" (a time-out close, or a close nobody posted) closes the popup opened
// last. The HUD's timers that clear a popup left without a close (the library, artifice and garden
// alerts, the HUD's own winning-condition popup) forget only that popup, so that they never clear the
// flag while another popup is still open.
// GL thread only.
#pragma once

#include <algorithm>
#include <vector>

class PopUpOpenTracker {
public:
    static constexpr int kTimeOutCode = 1;

    // Codes of 0 or less are no popup's.
    void Note(int code) {
        if (code <= 0) return;
        if (code % 2 == 0) {
            m_open.push_back(code);
        } else if (code == kTimeOutCode) {
            if (!m_open.empty()) m_open.pop_back();
        } else {
            Forget(code - 1);
        }
    }
    // Forgets the popup of that opening code (the latest one of that code).
    void Forget(int openCode) {
        auto it = std::find(m_open.rbegin(), m_open.rend(), openCode);
        if (it != m_open.rend()) m_open.erase(std::next(it).base());
    }
    void Clear() { m_open.clear(); }
    bool IsOpen() const { return !m_open.empty(); }
    const std::vector<int>& GetOpenCodes() const { return m_open; }

private:
    std::vector<int> m_open;
};
