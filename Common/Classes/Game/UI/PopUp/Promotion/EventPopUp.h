// The popup of a promotion pack: the picture pack (kind 1, a picture per language), the starter pack
// (kind 2: a die, a cup, material and gold) or the general pack (kind 3: materials and gold), with a
// close button and a "not today" check box. It only records what the player did (buy, close, the box
// ticked); the promotion driver (PromotionPopUpLayer) reads the flags and acts on them. The back key
// closes it like its close button, except while a system message is shown.
// Layout "common/ccbi/EventPopUp.ccbi", loader "EventPopUp". GL thread only.
#pragma once

#include <map>
#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class EventPopUp : public engine::Layer,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutSelectorResolver,
                   public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/EventPopUp.ccbi";
    static constexpr const char* kLoaderName = "EventPopUp";
    // Modal over the page it covers: every touch is taken at kTouchPriority, the buttons come first (as a
    // notice dialog's do, so that a question over the popup still takes its answer).
    static constexpr int kTouchPriority = -127;
    static constexpr int kButtonTouchPriority = -128;

    static EventPopUp* create();
    // Reads the popup; not added anywhere; null when the file cannot be read.
    static EventPopUp* Load(engine::Node* parent);
    ~EventPopUp() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    // Modal: every touch is taken (the buttons come first).
    bool touchBegan(engine::Touch*) override { return true; }

    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    bool IsBuy() const { return m_buy; }
    void ClearBuy() { m_buy = false; }
    bool IsNotToday() const { return m_notToday; }
    bool IsClose() const { return m_close; }
    // The popup's buttons on or off together (off while a question stands over it).
    void SetButtonsEnabled(bool enabled);
    // The pack's price from the platform's price list by its product key ("" when it is not listed).
    static std::string PriceText(int kind);
    // The pack picture's file of a language (0 Korean, 1 simplified Chinese, 2 traditional Chinese,
    // 3 English, 4 Japanese); "" for another language or a missing row.
    static std::string PictureFile(int language);

    void onBtn_OK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_CheckBox(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Image(engine::Ref* sender, engine::ControlEvent event);

    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;
    engine::ControlButton* GetButton(const std::string& member) const;
    engine::Node* GetPicture() const { return m_picture; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    Members GetDeclaredMembers() const override;

private:
    EventPopUp();
    void FillStarter(const std::string& price);
    void FillGeneral(const std::string& price);
    void FillPicture();
    void SetLabel(const std::string& member, const std::string& text);

    int m_kind = 1;
    bool m_buy = false;
    bool m_notToday = false;
    bool m_close = false;
    engine::Node* m_picture = nullptr;             // a child of "_nRoot" while shown
    std::map<std::string, engine::Node*> m_nodes;  // the bound nodes, retained
};
