#include "Common/Classes/Game/Match/ResultScreenTapper.h"

#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/PopUpBase.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/TouchDispatcher.h"
#include "Engine/Sprites/Label.h"

namespace {

bool IsShown(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n->getParent() == nullptr) return n->isRunning();
    }
    return false;
}

struct Candidate {
    const IBoundMemberList* screen = nullptr;
    const engine::Node* node = nullptr;
    engine::ControlButton* button = nullptr;
    std::string member;
};

// The wanted button of a screen, or none.
bool WantedButton(const IBoundMemberList& screen, Candidate* out) {
    const IBoundMemberList::Members members = screen.GetDeclaredMembers();
    for (const std::string& name : ResultScreenTapper::ButtonNames()) {
        for (const auto& member : members) {
            if (member.first != name || member.second == nullptr) continue;
            auto* button = dynamic_cast<engine::ControlButton*>(const_cast<engine::Node*>(member.second));
            if (button == nullptr || !button->isEnabled() || !IsShown(button)) continue;
            out->screen = &screen;
            out->button = button;
            out->member = name;
            return true;
        }
    }
    return false;
}

// The node as a screen that lists its members, or null. Whether a node is one depends on its class alone:
// the question is put to the language's cast once per class, not for each of the thousand nodes of the
// board every frame.
const IBoundMemberList* AsScreen(const engine::Node* node) {
    static std::unordered_map<const std::type_info*, bool> screens;
    const std::type_info* type = &typeid(*node);
    const auto known = screens.find(type);
    if (known != screens.end() && !known->second) return nullptr;
    const auto* screen = dynamic_cast<const IBoundMemberList*>(node);
    if (known == screens.end()) screens.emplace(type, screen != nullptr);
    return screen;
}

void Search(const engine::Node* node, Candidate* found) {
    if (node == nullptr || !node->isVisible()) return;
    if (const auto* screen = AsScreen(node)) {
        Candidate candidate;
        if (WantedButton(*screen, &candidate)) {
            candidate.node = node;
            *found = candidate;
        }
    }
    for (const engine::Node* child : node->getChildren())
        Search(child, found);
}

int KindOf(const engine::Node* node) {
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (const auto* popup = dynamic_cast<const PopUpBase*>(n)) return popup->GetPopUpKind();
    }
    return 0;
}

}  // namespace

ResultScreenTapper::~ResultScreenTapper() {
    engine::safeRelease(m_waiting);
}

const std::vector<std::string>& ResultScreenTapper::ButtonNames() {
    static const std::vector<std::string> names = {
        "_btnOK",                 // notices, the rank-up, the older result
        "_okButton",              // the cube reward
        "_btnSingleOK",           // the scenario result
        "_btnSelect",             // a bowl of the reward casino
        "_btnFinishWithOnemore",  // the casino once a bowl is open, declining the paid second bowl
        "_btnFinish",             // the casino after a second bowl
        "_btnReturnLobby",
        "_cancelButton",         // a scenario's question at its end (retry, more rounds): declined
        "_confirmButtonCenter",  // a one-button question at the end
    };
    return names;
}

void ResultScreenTapper::Reset() {
    engine::safeRelease(m_waiting);
    m_frames = 0;
}

void ResultScreenTapper::Update(engine::Node* root) {
    Candidate found;
    Search(root, &found);
    if (found.button == nullptr) {
        Reset();
        return;
    }
    if (found.button != m_waiting) {
        engine::safeAssign(m_waiting, found.button);
        m_frames = 0;
    }
    if (++m_frames < kReactionFrames) return;

    if (m_report) {
        std::vector<std::pair<std::string, std::string>> labels;
        for (const auto& member : found.screen->GetDeclaredMembers()) {
            const auto* label = dynamic_cast<const engine::Label*>(member.second);
            if (label == nullptr || !IsShown(label) || label->getString().empty()) continue;
            labels.emplace_back(member.first, label->getString());
        }
        m_report(KindOf(found.node), found.member, labels);
    }
    engine::ControlButton* button = found.button;
    button->retain();
    const engine::Size size = button->getContentSize();
    const engine::Vec2 design =
        button->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    const engine::Vec2 window = engine::Director::getInstance().convertToUI(design);
    engine::TouchDispatcher& touches = engine::TouchDispatcher::getInstance();
    touches.handleTouches(engine::TouchPhase::Began, {engine::TouchPoint{0, window}});
    touches.handleTouches(engine::TouchPhase::Ended, {engine::TouchPoint{0, window}});
    button->release();
    ++m_taps;
    Reset();
}

std::string ResultScreenTapper::Line(int kind, const std::string& member,
                                     const std::vector<std::pair<std::string, std::string>>& labels) {
    std::ostringstream text;
    text << "screen";
    if (kind != 0) text << " " << kind;
    text << ":";
    for (const auto& label : labels)
        text << " " << label.first << "=\"" << label.second << "\"";
    text << " -> " << member;
    return text.str();
}
