// The unification map: a picture of the land with 31 cell anchors, one region cell on each (the region
// whose row names that map position), lower cells drawn over higher ones and the focused one over all.
// It forwards the cells' taps to its target and runs the progress animation of one cell at a time.
//
// Layout "common/ccbi/LobbyDadivedMap.ccbi" (loader of the same name). GL thread only.
#pragma once

#include <map>
#include <vector>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

class LobbyDadivedItem;
namespace engine {
class Sprite;
}  // namespace engine

class LobbyDadivedMap : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutNodeListener,
                        public IBoundMemberList,
                        public CallbackInterface {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyDadivedMap.ccbi";
    static constexpr const char* kLoaderName = "LobbyDadivedMap";
    static constexpr int kCells = 31;

    static LobbyDadivedMap* create();
    static LobbyDadivedMap* Load(engine::Node* owner);
    ~LobbyDadivedMap() override;
    void onEnter() override;

    void SetCallbackTarget(CallbackInterface* target) { m_target = target; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    // The cell of a region; null for a region without a cell.
    LobbyDadivedItem* GetCellItem(int region) const;
    // The region's cell anchor in map coordinates (the origin for a region without a cell).
    engine::Vec2 GetCellPosition(int region) const;
    engine::Node* GetAnchor(int position) const;
    // Focuses (or marks) the region's cell and no other; region 0 focuses (marks) none.
    void SetFocus(int region);
    void SetRecommend(int region);
    void SetButtonEnable(bool on);
    // Every cell shows the account's stored value again.
    void UpdateProgressData();
    void SetProgressStart(int region);
    void Update(float dt);
    bool IsProgressDone(int region) const;
    void SetProgressStop() { m_running = nullptr; }
    bool IsComplete(int region) const;
    void MissionComplete(int region);

    void Callback(CallbackType type, engine::Ref* object) override;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref*, const std::string&) override { return {}; }
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LobbyDadivedMap();
    void InitializeCells();
    void RefreshZOrder(int region);

    MemberTable m_members;
    engine::Sprite* _sBackground = nullptr;
    engine::Node* _nCell[kCells] = {};
    engine::Sprite* _sDevTemp[kCells] = {};
    std::vector<LobbyDadivedItem*> m_cells;  // children of their anchors, in map-position order
    LobbyDadivedItem* m_running = nullptr;
    CallbackInterface* m_target = nullptr;
    std::map<int, int> m_positionOf;  // region id -> map position 1..31
};
