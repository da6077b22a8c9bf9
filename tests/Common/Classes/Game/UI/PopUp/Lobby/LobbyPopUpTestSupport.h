// What the tests of the lobby's popups share: a random source that hands out a script of draws, a table
// bound in place of a shipped one, and the check that a screen binds every member and lies inside the
// 800 x 480 screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Base/Log.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

namespace lobby_popup_test {

// Hands out the scripted draws in order, then 0; counts the draws taken.
class ScriptedDraws : public IRandomSource {
public:
    explicit ScriptedDraws(std::vector<long> draws) : m_draws(draws.begin(), draws.end()) {}
    long Lrand48() override {
        ++taken;
        if (m_draws.empty()) return 0;
        const long draw = m_draws.front();
        m_draws.pop_front();
        return draw;
    }
    void Srand48(long) override {}
    std::time_t Time() override { return 0; }
    int GetTimeOfDay(timeval* out) override {
        if (out != nullptr) *out = timeval{};
        return 0;
    }
    int taken = 0;

private:
    std::deque<long> m_draws;
};

// A typed table whose rows are the test's, bound under the shipped table's name.
template <class Table>
class ScriptedTable : public Table {
public:
    explicit ScriptedTable(tagDataTable rows) : m_rows(std::move(rows)) {}
    void ConstructFrom(const tagDataTable&) override { Table::ConstructFrom(m_rows); }

private:
    tagDataTable m_rows;
};

template <class Table>
void BindRows(const std::string& name, std::vector<std::vector<std::string>> rows) {
    tagDataTable table;
    for (auto& row : rows)
        table.rows.push_back(tagValueSet{std::move(row)});
    ASSERT_TRUE(DataManager::Instance()->BindData(name, std::make_shared<ScriptedTable<Table>>(table)));
}

// The drawn nodes (sprites, panels, labels with text, buttons) whose rectangle leaves the screen.
inline void Outside(const engine::Node* node, std::vector<std::string>& out) {
    if (!node->isVisible()) return;
    const bool drawn = dynamic_cast<const engine::Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::Scale9Sprite*>(node) != nullptr ||
                       dynamic_cast<const engine::ControlButton*>(node) != nullptr ||
                       (dynamic_cast<const engine::Label*>(node) != nullptr &&
                        !static_cast<const engine::Label*>(node)->getString().empty());
    if (drawn && dynamic_cast<const engine::ControlButton*>(node->getParent()) == nullptr) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.0f, 0.0f));
        const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
        if (left < -0.5f || bottom < -0.5f || right > 800.5f || top > 480.5f)
            out.push_back(node->getName() + " at (" + std::to_string(left) + ", " + std::to_string(bottom) +
                          ")-(" + std::to_string(right) + ", " + std::to_string(top) + ")");
    }
    for (const engine::Node* child : node->getChildren())
        Outside(child, out);
}

// Every declared member bound, no binding failure logged, nothing shown outside the screen.
inline void ExpectWhole(const std::string& name, engine::Node* screen) {
    SCOPED_TRACE(name);
    ASSERT_NE(screen, nullptr) << "read from its shipped layout";
    EXPECT_TRUE(engine::assertionLog().empty()) << "a member nobody took: " << engine::assertionLog().front();
    auto* members = dynamic_cast<IBoundMemberList*>(screen);
    ASSERT_NE(members, nullptr);
    EXPECT_FALSE(members->GetDeclaredMembers().empty());
    for (const std::string& missing : members->GetUnboundMembers())
        ADD_FAILURE() << "unbound: " << missing;
    std::vector<std::string> outside;
    Outside(screen, outside);
    for (const std::string& node : outside)
        ADD_FAILURE() << "outside the screen: " << node;
}

}  // namespace lobby_popup_test
