/*
 * Places one region cell on each map position that the conquest table names, and passes focus,
 * recommendation, progress and button calls on to those cells. Two numberings meet here: positions
 * run from 1 to kCells and index the anchors, while regions are conquest row ids, and m_positionOf
 * leads from region to position. InitializeCells builds both the cells and that lookup when the
 * map enters the stage, so region calls find nothing before then. For a replay, SetProgressStart
 * picks the running cell, Update drives it each frame, and IsProgressDone and then IsComplete
 * report the outcome. Taps travel the other way, from the cell through Callback to the map's
 * target.
 */
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedMap.h"

#include <string>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Game/UI/Lobby/Dadived/LobbyDadivedItem.h"
#include "Common/Classes/Game/UI/Lobby/LobbyServices.h"
#include "Common/Classes/Game/UI/Login/ScreenLoad.h"
#include "Common/Classes/Network/Account.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Sprites/Sprite.h"

LobbyDadivedMap::LobbyDadivedMap() {
    m_members.Add("_sBackground", _sBackground);
    for (int i = 0; i < kCells; ++i) {
        // Layout names count from 1 and the arrays from 0, so _nCell1 is bound to _nCell[0].
        m_members.Add("_nCell" + std::to_string(i + 1), _nCell[i]);
        m_members.Add("_sDevTemp" + std::to_string(i + 1), _sDevTemp[i]);
    }
}

LobbyDadivedMap* LobbyDadivedMap::create() {
    return CreateScreen(new LobbyDadivedMap());
}

LobbyDadivedMap* LobbyDadivedMap::Load(engine::Node* owner) {
    return ReadScreen<LobbyDadivedMap>(kLoaderName, kLayoutFile, owner);
}

LobbyDadivedMap::~LobbyDadivedMap() {
    m_members.ReleaseAll();
}

bool LobbyDadivedMap::assignMember(engine::Ref* target, const std::string& name, engine::Node* node) {
    return target == this && m_members.Bind(name, node);
}

// Each entry rebuilds the cells, so a cell pointer obtained earlier must not be used after the map
// has entered the stage again.
void LobbyDadivedMap::onEnter() {
    engine::Layer::onEnter();
    InitializeCells();
}

engine::Node* LobbyDadivedMap::GetAnchor(int position) const {
    return position >= 1 && position <= kCells ? _nCell[position - 1] : nullptr;
}

void LobbyDadivedMap::InitializeCells() {
    for (LobbyDadivedItem* cell : m_cells)
        cell->removeFromParent();
    m_cells.clear();
    m_positionOf.clear();
    // The running cell was among those just removed, so Update must not reach it any more.
    m_running = nullptr;
    const auto* table = DataManager::Instance()->GetTable<ConquestData>("conquest");
    const Account& account = LobbyServices::Get()->GetAccount();
    const float height = getContentSize().height;
    for (int i = 1; i <= kCells; ++i) {
        engine::Node* anchor = _nCell[i - 1];
        // Hidden before the checks below, so the sprite also disappears at positions that get no
        // cell.
        if (_sDevTemp[i - 1] != nullptr) _sDevTemp[i - 1]->setVisible(false);
        // A map position that no row names has no cell.
        const int region = table != nullptr ? table->GetIndexFromUiIndex(i) : 0;
        if (anchor == nullptr || region == 0) continue;
        LobbyDadivedItem* cell = LobbyDadivedItem::Load(anchor);
        if (cell == nullptr) continue;
        anchor->addChild(cell);
        // Anchors lower on the map are drawn in front: with a height of 2000, y 300 gives order
        // 1700 and y 1500 gives 500.
        anchor->setZOrder(static_cast<int>(height - anchor->getPosition().y));
        const _UnificationProgressInfo* entry = nullptr;
        for (const _UnificationProgressInfo& each : account.unificationProgressList) {
            if (each.words[0] == region) {
                entry = &each;
                break;
            }
        }
        // The first entry for the region supplies the start value in words[1] and the target in
        // words[2]. With no entry, or a target below 1, the account's value serves as both, so
        // there is nothing to animate.
        if (entry != nullptr && entry->words[2] >= 1) {
            cell->Set(region, entry->words[1], entry->words[2]);
        } else {
            const int value = account.GetUnificationData(region);
            cell->Set(region, value, value);
        }
        m_positionOf[region] = i;
        cell->SetCallbackTarget(this);
        m_cells.push_back(cell);
    }
}

LobbyDadivedItem* LobbyDadivedMap::GetCellItem(int region) const {
    const auto found = m_positionOf.find(region);
    if (found == m_positionOf.end()) return nullptr;
    for (LobbyDadivedItem* cell : m_cells)
        if (cell->GetRegion() == region) return cell;
    return nullptr;
}

// The position is the anchor's, in the coordinates of the anchor's parent. An unknown region gives
// (0, 0), which a caller cannot tell from a real position there.
engine::Vec2 LobbyDadivedMap::GetCellPosition(int region) const {
    const auto found = m_positionOf.find(region);
    engine::Node* anchor = found != m_positionOf.end() ? GetAnchor(found->second) : nullptr;
    return anchor != nullptr ? anchor->getPosition() : engine::Vec2(0.0f, 0.0f);
}

void LobbyDadivedMap::RefreshZOrder(int region) {
    const float height = getContentSize().height;
    const auto found = m_positionOf.find(region);
    const int focused = found != m_positionOf.end() ? found->second : 0;
    for (int i = 1; i <= kCells; ++i) {
        engine::Node* anchor = _nCell[i - 1];
        if (anchor == nullptr) continue;
        // The focused anchor gets the full height as its order, which no anchor with a y of 0 or
        // more exceeds. The others return to the order set at creation, which also undoes the
        // previous focus.
        anchor->setZOrder(i == focused ? static_cast<int>(height)
                                       : static_cast<int>(height - anchor->getPosition().y));
    }
}

// A region without a cell, such as 0, clears the focus everywhere. Every cell restarts its
// timeline, not just the one that gains or loses the focus.
void LobbyDadivedMap::SetFocus(int region) {
    RefreshZOrder(region);
    for (LobbyDadivedItem* cell : m_cells)
        cell->SetFocus(cell->GetRegion() == region);
}

void LobbyDadivedMap::SetRecommend(int region) {
    for (LobbyDadivedItem* cell : m_cells)
        cell->SetRecommend(cell->GetRegion() == region);
}

void LobbyDadivedMap::SetButtonEnable(bool on) {
    for (LobbyDadivedItem* cell : m_cells)
        cell->SetButtonEnable(on);
}

// Walks region ids rather than positions. Start and target become the same account value, so a
// progress animation started afterwards ends on its first update.
void LobbyDadivedMap::UpdateProgressData() {
    const Account& account = LobbyServices::Get()->GetAccount();
    for (int region = 1; region <= kCells; ++region) {
        LobbyDadivedItem* cell = GetCellItem(region);
        if (cell == nullptr) continue;
        const int value = account.GetUnificationData(region);
        cell->Set(region, value, value);
    }
}

// Only one cell is driven at a time. Starting another before the first is done leaves the first
// one halfway and still marked as animating, so wait for IsProgressDone.
void LobbyDadivedMap::SetProgressStart(int region) {
    m_running = GetCellItem(region);
    if (m_running != nullptr) m_running->StartProgress();
}

void LobbyDadivedMap::Update(float dt) {
    if (m_running != nullptr) m_running->Update(dt);
}

bool LobbyDadivedMap::IsProgressDone(int region) const {
    const LobbyDadivedItem* cell = GetCellItem(region);
    // A region without a cell counts as done, so a caller waiting on it is not held up forever.
    return cell == nullptr || !cell->IsAnimating();
}

// The cell keeps its start value while it animates: going from 10 to 40 with a goal of 40, this
// stays false until the last step. Ask only after IsProgressDone.
bool LobbyDadivedMap::IsComplete(int region) const {
    const LobbyDadivedItem* cell = GetCellItem(region);
    return cell != nullptr && cell->GetProgress() == cell->GetGoal();
}

void LobbyDadivedMap::MissionComplete(int region) {
    if (LobbyDadivedItem* cell = GetCellItem(region)) cell->MissionComplete();
}

// Passes on taps only, with the tapped cell as the object, so the target can read the region from
// it.
void LobbyDadivedMap::Callback(CallbackType type, engine::Ref* object) {
    if (type == LobbyDadivedItem::kTapped && m_target != nullptr) m_target->Callback(type, object);
}
