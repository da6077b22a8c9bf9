// One fortune die of the dice page's strip: its name, picture and caption, the equipped or owned label,
// the selection frame (with the caption) and, for a die neither owned nor selected, a dimming layer. A
// rented die shows the time its rental has left; when the rental runs out the widget forgets it at once.
// A touch is handed to the page that made the widget.
// Layout "common/ccbi/DicePopupItem.ccbi", loader "DiceItem". GL thread only.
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

class DiceItem : public engine::Layer,
                 public engine::LayoutMemberAssigner,
                 public engine::LayoutSelectorResolver,
                 public engine::LayoutNodeListener,
                 public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/DicePopupItem.ccbi";
    static constexpr const char* kLoaderName = "DiceItem";
    static constexpr int kDefaultDice = 1;
    static constexpr int kVipShopType = 13;

    static DiceItem* create();
    ~DiceItem() override;
    bool init() override;
    // Reads a widget; null when the file cannot be read. Its size is its "_layerSize".
    static DiceItem* Load(engine::Node* parent);

    // Shop row 0 stands for the default die; otherwise the row's die (its VIP item for a VIP row),
    // rented when the account rents it.
    void Set(int shopRow);
    void Equipe(bool equipped);
    void SetPossession(bool owned);
    void Select(bool selected);
    void setButtonEnable(bool enable);
    // The rental's time left; at zero the widget is no longer rented, not equipped, and hides the time.
    void SetRentalTime();
    void SetTouchHandler(std::function<void(DiceItem*)> handler) { m_onTouch = std::move(handler); }
    void onTouchItem(engine::Ref* sender, engine::ControlEvent event);

    int GetShopRow() const { return m_shopRow; }
    int GetDice() const { return m_dice; }
    bool IsOwned() const { return m_owned; }
    bool IsEquipped() const { return m_equipped; }
    bool IsSelected() const { return m_selected; }
    bool IsRented() const { return m_rented; }
    engine::ControlButton* GetButton() const { return _btnTouchItem; }
    engine::Node* GetMember(const std::string& name) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override;

private:
    DiceItem() = default;
    void RefreshLabels();

    int m_shopRow = 0;
    int m_dice = kDefaultDice;
    bool m_owned = false;
    bool m_equipped = false;
    bool m_selected = false;
    bool m_rented = false;
    std::function<void(DiceItem*)> m_onTouch;
    // Retained.
    engine::Label* _tDiceName = nullptr;
    engine::Sprite* _sFrameSelected = nullptr;
    engine::Sprite* _sDiceImage = nullptr;
    engine::Node* _nodeEquipedLabel = nullptr;
    engine::Label* _tEquipedLabel = nullptr;
    engine::Node* _nodePossesionLabel = nullptr;
    engine::Label* _tPossesionLabel = nullptr;
    engine::Node* _layerSize = nullptr;
    engine::Node* _nCaption = nullptr;
    engine::Label* _tDiceCaption = nullptr;
    engine::Node* _layerDisable = nullptr;
    engine::Node* _nEquipedTime = nullptr;
    engine::Label* _tEquipedTime = nullptr;
    engine::ControlButton* _btnTouchItem = nullptr;
};
