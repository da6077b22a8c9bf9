/*
 * Shows one line of a winning condition as a single text or as two or three pieces side by side.
 * Load builds the item from its layout, and onLayoutLoaded hides all three arrangements. SetText
 * then reveals the one that fits the number of pieces and has SetTextposition place them by
 * language. The placing relies on that order: it reads the visible group and the width of the text
 * already set.
 */
#include "Common/Classes/Game/UI/PopUp/WinningCondition/WinningConditionItem.h"

#include "Common/Classes/Manager/TextManager.h"
#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutAnimationManager.h"
#include "Engine/Sprites/Label.h"

namespace {

void SetX(engine::Node* node, float x) {
    if (node != nullptr) node->setPositionX(x);
}

// A missing label counts as x 0, so the placing below still works when the layout lacks one.
float XOf(const engine::Node* node) {
    return node != nullptr ? node->getPositionX() : 0.0f;
}

}  // namespace

WinningConditionItem* WinningConditionItem::create() {
    auto* item = new WinningConditionItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

WinningConditionItem::WinningConditionItem() {
    m_members.Declare("_tDescription", _tDescription);
    m_members.Declare("_nTwoText", _nTwoText);
    m_members.Declare("_tTwoText_1", _tTwoText_1);
    m_members.Declare("_tTwoText_2", _tTwoText_2);
    m_members.Declare("_nThreeText", _nThreeText);
    m_members.Declare("_tthreeText_1", _tthreeText_1);
    m_members.Declare("_tthreeText_2", _tthreeText_2);
    m_members.Declare("_tthreeText_3", _tthreeText_3);
}

WinningConditionItem* WinningConditionItem::Load(engine::Node* owner) {
    engine::LayoutLoaderLibrary* library = engine::LayoutLoaderLibrary::create();
    // The reader creates the root through this registration, so it has to come before the file is
    // read; a root of another type makes the cast give null.
    library->registerClass<WinningConditionItem>(kLoaderName);
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    auto* item = dynamic_cast<WinningConditionItem*>(reader->readNodeGraphFromFile(kLayoutFile, owner));
    if (item == nullptr) engine::logError("WinningConditionItem: the line could not be read");
    return item;
}

bool WinningConditionItem::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    // Takes only members meant for this item and returns false for another target, leaving that
    // name unclaimed.
    return target == this && m_members.Assign(name, node);
}

void WinningConditionItem::onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) {
    // Other nodes of the layout are passed over: the animations kept for runAnimation must be the
    // item's own.
    if (node != this) return;
    m_animations = animations;
    for (engine::Node* hidden :
         {static_cast<engine::Node*>(_nThreeText), static_cast<engine::Node*>(_tDescription),
          static_cast<engine::Node*>(_nTwoText)})
        if (hidden != nullptr) hidden->setVisible(false);
}

// Two or three pieces use their own group; any other count falls to the single description, which
// shows the first piece, or an empty text when there is none. It reveals an arrangement but hides
// none, so it counts on onLayoutLoaded having hidden them.
void WinningConditionItem::SetText(const std::vector<std::string>& pieces) {
    if (pieces.size() == 2) {
        if (_nTwoText != nullptr) _nTwoText->setVisible(true);
        if (_tTwoText_1 != nullptr) _tTwoText_1->setString(pieces[0]);
        if (_tTwoText_2 != nullptr) _tTwoText_2->setString(pieces[1]);
        SetTextposition();
    } else if (pieces.size() == 3) {
        if (_nThreeText != nullptr) _nThreeText->setVisible(true);
        if (_tthreeText_1 != nullptr) {
            _tthreeText_1->setString(pieces[0]);
            _tthreeText_1->setColor(engine::Color3B(239, 68, 91));
            _tthreeText_1->setScale(1.2f);
        }
        if (_tthreeText_2 != nullptr) {
            _tthreeText_2->setString(pieces[1]);
            _tthreeText_2->setVisible(true);
        }
        if (_tthreeText_3 != nullptr) _tthreeText_3->setString(pieces[2]);
        // Called after the strings are set, because the middle piece's width decides where its
        // neighbours go.
        SetTextposition();
    } else if (_tDescription != nullptr) {
        _tDescription->setVisible(true);
        _tDescription->setString(pieces.empty() ? std::string() : pieces[0]);
    }
}

void WinningConditionItem::SetTextposition() {
    const int language = TextManager::Instance()->GetLocationCode();
    // The group's visibility stands in for the number of pieces, so SetText must show the group
    // before calling this.
    const bool three = _nThreeText != nullptr && _nThreeText->isVisible();
    // Sets the outer pieces 5 units beyond the middle one's half width. With the middle at x -10
    // and 60 wide, the first goes to -45 and the third to 25.
    auto common = [this]() {
        const float w2 = _tthreeText_2 != nullptr ? _tthreeText_2->getContentSize().width : 0.0f;
        SetX(_tthreeText_1, XOf(_tthreeText_2) - w2 / 2.0f - 5.0f);
        SetX(_tthreeText_3, XOf(_tthreeText_2) + w2 / 2.0f + 5.0f);
    };
    switch (language) {
        case NOTIONAL_KOR:
            // Two pieces keep their layout positions in this language.
            if (three) common();
            break;
        case NOTIONAL_CHN:
            if (three) {
                // The middle piece moves first, since common() measures from its x.
                SetX(_tthreeText_2, -10.0f);
                common();
            } else {
                SetX(_tTwoText_1, 10.0f);
                // Follows the first piece just moved: 10 + 5 puts the second at 15.
                SetX(_tTwoText_2, XOf(_tTwoText_1) + 5.0f);
            }
            break;
        case NOTIONAL_TWN:
            if (three) {
                common();
            } else {
                SetX(_tTwoText_1, -10.0f);
                SetX(_tTwoText_2, XOf(_tTwoText_1) + 4.0f);
            }
            break;
        case NOTIONAL_ENG:
            if (three) {
                // English runs the pieces the other way round, with the first rightmost and the
                // third leftmost, at fixed places that do not depend on text width. Slot 1 has its
                // own set: 141, -82 and -145.
                const bool first = m_slot == 1;
                SetX(_tthreeText_2, first ? -82.0f : 15.0f);
                SetX(_tthreeText_1, first ? 141.0f : 158.0f);
                SetX(_tthreeText_3, first ? -145.0f : -168.0f);
            } else {
                SetX(_tTwoText_2, -143.0f);
                SetX(_tTwoText_1, 143.0f);
            }
            break;
        case NOTIONAL_JPN:
            if (three) {
                // The middle piece of slot 2 stands further right, at 27, and common() carries its
                // neighbours along.
                SetX(_tthreeText_2, m_slot == 2 ? 27.0f : -10.0f);
                common();
            } else {
                SetX(_tTwoText_2, XOf(_tTwoText_1) + 4.0f);
            }
            break;
        default:
            break;
    }
}

void WinningConditionItem::runAnimation(const std::string& name) {
    // Does nothing until onLayoutLoaded has supplied the animations.
    if (m_animations != nullptr) m_animations->runSequence(name);
}
