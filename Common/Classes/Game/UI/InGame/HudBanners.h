// The small layout-driven widgets of the match HUD:
//   AlertGuideUI            the one-line guide banner ("common/ccbi/AlertGuide.ccbi", loader "AlertGuide"),
//                           one per match;
//   InGameIndicator         the wait indicator with one picture per kind of wait
//                           ("common/ccbi/InGameIndicator.ccbi", loader "InGameIndicator"), owned by the HUD;
//   InGameSoldierCountUI    the round counter on the board ("common/ccbi/InGameSoldierCount.ccbi", loader
//                           "InGameSoldierCountUI"), made for the board through HudBoardPresentation;
//   InGameUIMainPlayerTurn  the colour glow on a seat panel's turn lights
//                           ("common/ccbi/Z_IngameUiMainPlayerTurn.ccbi", loader "InGameUIMainPlayerTurn").
// Each is read from its file by Load(owner) (null, logged, when the file cannot be read); a member the file
// lacks stays null and every use checks it.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Engine/Base/Geometry.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AlertGuideUI : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/AlertGuide.ccbi";
    static constexpr const char* kLoaderName = "AlertGuide";
    static constexpr const char* kTimeline = "Animation";

    static AlertGuideUI* create();
    static AlertGuideUI* Load(engine::Ref* owner);
    ~AlertGuideUI() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // The text, the timeline "Animation", visible.
    void Show(const std::string& text);
    void Hide() { setVisible(false); }

    engine::Label* GetGuideLabel() const { return _tGuideDesc; }

private:
    AlertGuideUI() = default;
    engine::Label* _tGuideDesc = nullptr;
};

class InGameIndicator : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/InGameIndicator.ccbi";
    static constexpr const char* kLoaderName = "InGameIndicator";
    // INGAME_INDICATOR_TYPE.
    enum Type { kWaitDice = 0, kWaitManagement = 1, kWaitBattle = 2, kWaitArtifice = 3 };

    static InGameIndicator* create();
    static InGameIndicator* Load(engine::Ref* owner);
    ~InGameIndicator() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // The root shown, the four pictures hidden, then the type's picture shown (none for another value).
    void Show(int type);

    engine::Node* GetWaitNode() const { return _nWait; }
    // The picture of a type (0-3), or null.
    engine::Sprite* GetPicture(int type) const;

private:
    InGameIndicator() = default;
    engine::Node* _nWait = nullptr;
    engine::Sprite* _sWaitDice = nullptr;
    engine::Sprite* _sWaitManagement = nullptr;
    engine::Sprite* _sWaitBattle = nullptr;
    engine::Sprite* _sWaitArtifice = nullptr;
};

class InGameSoldierCountUI : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/InGameSoldierCount.ccbi";
    static constexpr const char* kLoaderName = "InGameSoldierCountUI";
    struct NodeSize {
        enum Type { Large = 0, Small = 1 };
    };

    static InGameSoldierCountUI* create();
    static InGameSoldierCountUI* Load(engine::Ref* owner);
    ~InGameSoldierCountUI() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // Stores the size, hides both frames and shows the one of the size.
    void initSoldierCount(NodeSize::Type size);
    // The round number on the frame of the size.
    void setSoldierTurn(int round);

    NodeSize::Type GetSize() const { return m_size; }
    engine::Node* GetFrame(int size) const;
    engine::Label* GetTurnLabel(int size) const;

private:
    InGameSoldierCountUI() = default;
    engine::Node* _node[2] = {};
    engine::Label* _vTurn[2] = {};
    NodeSize::Type m_size = NodeSize::Large;
    int m_roundShown[2] = {};  // the round each frame's label shows
    bool m_roundSet[2] = {};   // whether it shows one yet
};

class InGameUIMainPlayerTurn : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/Z_IngameUiMainPlayerTurn.ccbi";
    static constexpr const char* kLoaderName = "InGameUIMainPlayerTurn";

    static InGameUIMainPlayerTurn* create();
    static InGameUIMainPlayerTurn* Load(engine::Ref* owner);
    ~InGameUIMainPlayerTurn() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;

    // Tints the glow.
    void Set(const engine::Color3B& colour);
    engine::Sprite* GetColorSprite() const { return _sColor; }

private:
    InGameUIMainPlayerTurn() = default;
    engine::Sprite* _sColor = nullptr;
};
