// One cup of the cup page's strip: its name, picture and upgrade glow, the equipped or owned label, the
// selection frame and, for a cup neither owned nor selected, a dimming layer. A touch is handed to the
// page that made the widget.
// Layout "common/ccbi/CupPopupItem.ccbi", loader "CupItem". GL thread only.
#pragma once

#include <functional>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class CupItem : public engine::Layer,
                public engine::LayoutMemberAssigner,
                public engine::LayoutSelectorResolver,
                public engine::LayoutNodeListener,
                public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CupPopupItem.ccbi";
    static constexpr const char* kLoaderName = "CupItem";
    static constexpr int kDefaultCup = 1;

    static CupItem* create();
    ~CupItem() override;
    bool init() override;
    // Reads a widget; null when the file cannot be read. Its size is its "_layerSize".
    static CupItem* Load(engine::Node* parent);

    // Shop row 0 stands for the default cup; otherwise the row's cup (its VIP item for a VIP row).
    void Set(int shopRow, int grade);
    void Equipe(bool equipped);
    void SetPossession(bool owned);
    void Select(bool selected);
    void SetEnableButton(bool enable);
    void refreshCupGlow(int grade);
    void SetTouchHandler(std::function<void(CupItem*)> handler) { m_onTouch = std::move(handler); }
    void onTouchItem(engine::Ref* sender, engine::ControlEvent event);

    int GetShopRow() const { return m_shopRow; }
    int GetCup() const { return m_cup; }
    bool IsOwned() const { return m_owned; }
    bool IsEquipped() const { return m_equipped; }
    bool IsSelected() const { return m_selected; }
    engine::ControlButton* GetButton() const { return _btn; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    CupItem() = default;
    void RefreshLabels();

    int m_shopRow = 0;
    int m_cup = kDefaultCup;
    bool m_owned = false;
    bool m_equipped = false;
    bool m_selected = false;
    std::function<void(CupItem*)> m_onTouch;
    // Retained.
    engine::Label* _tCupName = nullptr;
    engine::Sprite* _sFrameSelected = nullptr;
    engine::Sprite* _sGlowImage = nullptr;
    engine::Node* _nEnchance = nullptr;
    engine::Sprite* _sCupImage = nullptr;
    engine::Label* _tEquipedLabel = nullptr;
    engine::Node* _nodeEquipedLabel = nullptr;
    engine::Label* _tPossesionLabel = nullptr;
    engine::Node* _nodePossesionLabel = nullptr;
    engine::Node* _layerSize = nullptr;
    engine::Node* _layerDisable = nullptr;
    engine::ControlButton* _btn = nullptr;
};
