// The inquiry form: e-mail account and address, title, free text and a category from a drop-down (fault
// report, payment, other). The form sends nothing itself: OK asks its target to close it (CallbackType
// 19). The multi-line text is an edit box of the content area's size (the engine's one input field).
//
// Layout "common/ccbi/CustomerServicePopup.ccbi", loader "CustomerServicePopup". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Common/Classes/Game/UI/PopUp/UIPageBase.h"
#include "Engine/Controls/EditBox.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

enum CUSTOMER_CENTER_CATEGORY {
    CUSTOMER_CENTER_BUG = 0,
    CUSTOMER_CENTER_PAYMENT = 1,
    CUSTOMER_CENTER_ETC = 2
};

class CustomerServicePopup : public UIPageBase, public engine::EditBoxDelegate, public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/CustomerServicePopup.ccbi";
    static constexpr const char* kLoaderName = "CustomerServicePopup";
    static constexpr CallbackType kClose = static_cast<CallbackType>(19);
    static constexpr int kContentTag = 100;
    static constexpr int kCategories = 3;

    static CustomerServicePopup* create();
    static CustomerServicePopup* Load(engine::Node* parent);
    ~CustomerServicePopup() override;
    void onEnter() override;

    void onBtn_OK(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_SelectCategory(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Category(engine::Ref* sender, engine::ControlEvent event);
    // The category's text on the drop-down (empty for an unknown one); the category is kept.
    void setCategory(int category);
    void setEnableButton(bool) {}

    void editBoxReturn(engine::EditBox*) override {}

    int GetCategory() const { return m_category; }
    engine::EditBox* GetField(int k) const { return k >= 0 && k < 4 ? m_fields[k] : nullptr; }
    engine::Node* GetMember(const std::string& name) const;
    std::string GetText(const std::string& member) const;

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node*, engine::LayoutAnimationManager*) override {}
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    CustomerServicePopup();
    void MakeFields();

    int m_category = CUSTOMER_CENTER_BUG;
    engine::EditBox* m_fields[4] = {};  // retained: e-mail account, e-mail address, title, content
    MemberTable m_members;
    engine::ControlButton* _btnOK = nullptr;
    engine::Node* _layerEmailAccount = nullptr;
    engine::Label* _tResultEmailAccount = nullptr;
    engine::Label* _tStaticEmail = nullptr;
    engine::Node* _layerTitle = nullptr;
    engine::Label* _tResultTitle = nullptr;
    engine::Label* _tStaticTitle = nullptr;
    engine::Node* _layerEmailAddress = nullptr;
    engine::Label* _tResultEmailAddress = nullptr;
    engine::Label* _tStaticAtSymbol = nullptr;
    engine::Label* _tStaticCategory = nullptr;
    engine::Node* _layerContent = nullptr;
    engine::Label* _tResultContent = nullptr;
    engine::ControlButton* _btnSelectCategory = nullptr;
    engine::Sprite* _sTriangle = nullptr;
    engine::Label* _tDefaultCategory = nullptr;
    engine::ControlButton* m_categoryButtons[kCategories] = {};
    engine::Node* m_categoryNodes[kCategories] = {};
    engine::Node* _nEditEmail1 = nullptr;
    engine::Node* _nEditEmail2 = nullptr;
    engine::Node* _nEditTitle = nullptr;
    engine::Node* _nEditContent = nullptr;
};
