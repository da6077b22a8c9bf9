// One entry of the waiting room's cup or fortune-dice chooser: the item's picture and name, and the
// selection marks while it is the one equipped. A press tells the owner (49 for a cup, 50 for a dice)
// with the entry itself.
//
// Layout "common/ccbi/GameRoomUIItem.ccbi", loader "GameRoomUIItem"; its size is its button's.
// GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/Models/LayoutModel.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class GameRoomUIItem : public LayoutModel {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/GameRoomUIItem.ccbi";
    static constexpr const char* kLoaderName = "GameRoomUIItem";
    static constexpr int kDice = 5;
    static constexpr int kCup = 6;
    static constexpr int kNone = 14;
    static constexpr int kCupChosen = 49;
    static constexpr int kDiceChosen = 50;

    static GameRoomUIItem* create();
    // Reads the layout with parent as the file's owner; null when it cannot be read.
    static GameRoomUIItem* Load(engine::Ref* parent);
    ~GameRoomUIItem() override;

    // Shows the cup (kind 6) or fortune dice (kind 5) of that id, marked when it is the one equipped.
    void SetPopUp(int kind, int id);
    // The name of the "cup" (kind 6) or "fortunedice" (kind 5) row of that id; "" for none.
    static std::string NameOf(int kind, int id);
    // The marks again, against the equipment now.
    void RefreshSelect();
    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    void onBtn_Item(engine::Ref* sender, engine::ControlEvent event);

    int GetKind() const { return m_kind; }
    int GetItemId() const { return m_id; }
    bool IsMarked() const;
    engine::Size GetItemSize() const;
    engine::ControlButton* GetButton() const { return _btnItem; }
    engine::Label* GetName() const { return _tItemName; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;

private:
    GameRoomUIItem() = default;

    CallbackInterface* m_owner = nullptr;  // the room, which outlives its entries
    int m_kind = kNone;
    int m_id = 0;
    engine::Node* _sEffect = nullptr;
    engine::Node* _sCheckIcon = nullptr;
    engine::Sprite* _sCup = nullptr;
    engine::Sprite* _sDice = nullptr;
    engine::Label* _tItemName = nullptr;
    engine::ControlButton* _btnItem = nullptr;
};
