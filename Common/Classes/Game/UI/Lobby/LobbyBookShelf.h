// The collection book: every lord and every general the tables list for the shelves, in shelf order, on
// two shelves of four-slot rows; the ones the player has collected are drawn fully opaque (a lord at its
// top level wears a crown). Tapping a figure opens the panel ("In") with its details: for a lord its
// passive skill, promotion slots and recommended dice (basic) or its stats at level 1 or at the top level
// (detail); for a general its normal and upgraded card at a chosen class and level. Choosing the other
// shelf while a figure is focused closes the panel ("Out") first. The shelf shown last is kept in the
// setting "bookshelf_category". While a timeline runs the tabs and the panel's buttons do nothing.
//
// The collected status is the lobby service's collect list, which the hub asks for before it opens the
// book. Layouts "common/ccbi/LobbyBookShelf.ccbi" (loader "LobbyBookShelf"), "LobbyBookShelfItem.ccbi",
// "LobbyBookShelfItemLord.ccbi" and "LobbyBookShelfItemGeneral.ccbi". GL thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/Scene/ContainerLayers.h"
#include "Common/Classes/Game/UI/PopUp/CallbackInterface.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

// The named nodes of a layout, retained, looked up by name.
class BookShelfMembers : public engine::LayoutMemberAssigner {
public:
    ~BookShelfMembers() override;
    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Node* GetMember(const std::string& name) const;
    template <class T>
    T* Get(const std::string& name) const {
        return dynamic_cast<T*>(GetMember(name));
    }
    // Logs every name of the list the layout did not hold.
    void ReportMissing(const char* layout, const std::vector<std::string>& names) const;

protected:
    virtual engine::Ref* MemberTarget() = 0;

private:
    std::map<std::string, engine::Node*> m_members;
};

// A lord standing in a slot.
class LobbyBookShelfItemLord : public engine::Layer,
                               public BookShelfMembers,
                               public engine::LayoutNodeListener {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyBookShelfItemLord.ccbi";
    static constexpr const char* kLoaderName = "LobbyBookShelfItemLord";
    static LobbyBookShelfItemLord* create();
    static LobbyBookShelfItemLord* Load(engine::Node* owner);

    void Set(const _LORD_DATA& lord);
    void SetFocus(bool focus);
    void SetMaxLevel(bool max);
    void SetCollect(bool collected);
    const _LORD_DATA& Lord() const { return m_lord; }

    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;

protected:
    engine::Ref* MemberTarget() override { return this; }

private:
    LobbyBookShelfItemLord() = default;
    _LORD_DATA m_lord;
};

// A general standing in a slot.
class LobbyBookShelfItemGeneral : public engine::Layer,
                                  public BookShelfMembers,
                                  public engine::LayoutNodeListener {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyBookShelfItemGeneral.ccbi";
    static constexpr const char* kLoaderName = "LobbyBookShelfItemGeneral";
    static LobbyBookShelfItemGeneral* create();
    static LobbyBookShelfItemGeneral* Load(engine::Node* owner);

    void Set(const _GENERAL_DATA& general);
    void SetFocus(bool focus);
    void SetCollect(bool collected);

    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;

protected:
    engine::Ref* MemberTarget() override { return this; }

private:
    LobbyBookShelfItemGeneral() = default;
};

// A shelf row of four slots; a slot pressed tells the owner the figure's index (code 29).
class LobbyBookShelfItem : public engine::Layer,
                           public BookShelfMembers,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutNodeListener {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyBookShelfItem.ccbi";
    static constexpr const char* kLoaderName = "LobbyBookShelfItem";
    static constexpr int kSlots = 4;
    static LobbyBookShelfItem* create();
    static LobbyBookShelfItem* Load(engine::Node* owner);
    ~LobbyBookShelfItem() override;

    // Keeps the figure in an empty slot 0 to 3 (nothing otherwise).
    void SetSlot(int index, engine::Node* figure);
    engine::Node* GetSlot(int index) const;
    void SetOwner(CallbackInterface* owner) { m_owner = owner; }
    void SetRowIndex(int row) { m_row = row; }
    int GetRowIndex() const { return m_row; }

    void onBtn_Slot(engine::Ref* sender, engine::ControlEvent event);

    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;

protected:
    engine::Ref* MemberTarget() override { return this; }

private:
    LobbyBookShelfItem() = default;
    CallbackInterface* m_owner = nullptr;
    int m_row = 0;
    engine::Node* m_figures[kSlots] = {};  // retained
};

class LobbyBookShelf : public engine::Layer,
                       public BookShelfMembers,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public CallbackInterface,
                       public IContainerScreen {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LobbyBookShelf.ccbi";
    static constexpr const char* kLoaderName = "LobbyBookShelf";
    static constexpr const char* kCategoryKey = "bookshelf_category";
    static constexpr CallbackType kFocusCallback = static_cast<CallbackType>(29);
    static constexpr float kRowHeight = 170.0f;
    static constexpr float kRowBase = 50.0f;
    static constexpr float kContentWidth = 630.0f;

    struct EShelfCategory {
        enum Type { Lord = 0, General = 1, None = 2 };
    };
    struct EShelfSubCategory {
        enum Type { Basic = 0, Detail = 1, None = 2 };
    };

    static LobbyBookShelf* create();
    ~LobbyBookShelf() override;

    void onEnter() override;
    void keyBackClicked() override;
    void Callback(CallbackType code, engine::Ref* object) override;

    void onTab_Category(engine::Ref* sender, engine::ControlEvent event);
    void onTab_Basic(engine::Ref* sender, engine::ControlEvent event);
    void onTab_Detail(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Back(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Max(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Min(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Next(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_Prev(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ClassS(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ClassA(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ClassB(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_ClassC(engine::Ref* sender, engine::ControlEvent event);
    void onBtn_PromoteGeneral(engine::Ref*, engine::ControlEvent) {}

    // The row positions (y) of a shelf of n figures, first row first, and its content height.
    static std::vector<float> RowPositions(int count);
    static float ContentHeight(int count);

    int GetTab() const { return m_tab; }
    int GetSubTab() const { return m_subTab; }
    int GetFocused() const { return m_focused; }
    int GetGeneralClass() const { return m_generalClass; }
    int GetGeneralLevel() const { return m_generalLevel; }
    bool IsBusy() const { return m_busy; }
    bool IsPanelOpen() const { return m_panelOpen; }
    const std::vector<_LORD_DATA>& GetLords() const { return m_lords; }
    const std::vector<_GENERAL_DATA>& GetGenerals() const { return m_generals; }
    const std::vector<LobbyBookShelfItemLord*>& GetLordFigures() const { return m_lordFigures; }
    const std::vector<LobbyBookShelfItemGeneral*>& GetGeneralFigures() const { return m_generalFigures; }

    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;

protected:
    engine::Ref* MemberTarget() override { return this; }

private:
    LobbyBookShelf() = default;

    void initScrollData();
    void setScrollView_Lord();
    void setScrollView_General();
    // Rows of four figures made by make(row, entry index), in the view.
    template <class Make>
    void buildShelf(engine::ScrollView* view, int count, Make make);
    void setTab(int tab);
    void focus(int index);
    void showDetail(int index, int sub);
    void setLordInfo_Basic(int index);
    void setLordInfo_Detail(int index);
    void setLordStat(int lordId, bool top);
    void setGeneralInfo(int index);
    void setGeneralLevel(int level);
    void chooseClass(int generalClass);
    void runAnimation(const std::string& name);
    void animationCallBack();
    void highlight(const char* member, bool on) const;
    void playSound(int effect) const;
    void goBack();

    engine::LayoutAnimationManager* m_animations = nullptr;
    std::vector<_LORD_DATA> m_lords;
    std::vector<_GENERAL_DATA> m_generals;
    std::vector<LobbyBookShelfItemLord*> m_lordFigures;        // held by their rows
    std::vector<LobbyBookShelfItemGeneral*> m_generalFigures;  // held by their rows
    int m_tab = EShelfCategory::None;
    int m_subTab = EShelfSubCategory::Basic;
    int m_pendingTab = EShelfCategory::None;
    int m_focused = -1;
    int m_generalClass = 1;
    int m_generalLevel = 1;
    bool m_panelOpen = false;
    bool m_busy = false;
    std::string m_running;
};
