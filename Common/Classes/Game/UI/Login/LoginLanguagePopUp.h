// The first-run language choice: a dropdown of the five text languages. The start-up layer builds it
// while no language is stored and polls IsDone(); the popup itself stores nothing.
//
// The dropdown head ("onSelect") opens and closes the list (the arrow turns 180 degrees) until a language
// is done; a language button ("onLanguage", its tag the NOTIONALCODE) shows that language's name at once,
// closes the list, and one second later the popup is done (a second press within that second chooses
// again and starts the second again).
//
// Layout "common/ccbi/LoginLanguagePopUp.ccbi", loader "LoginLanguagePopUp": "_tChangeLanguage",
// "_tLanguageTip", "_tDefaultLanguage", "_sTriangle", and "_nLanguage_d" / "_btnLanguage_d" for d = 1..5.
// GL thread only.
#pragma once

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Common/Classes/Game/UI/PopUp/GameResult/MemberTable.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class LoginLanguagePopUp : public engine::Layer,
                           public engine::LayoutMemberAssigner,
                           public engine::LayoutSelectorResolver,
                           public engine::LayoutNodeListener,
                           public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LoginLanguagePopUp.ccbi";
    static constexpr const char* kLoaderName = "LoginLanguagePopUp";
    static constexpr int kLanguages = 5;
    static constexpr int kNone = 5;  // NOTIONALCODE: not chosen
    static constexpr float kDoneDelay = 1.0f;

    static LoginLanguagePopUp* create();
    static LoginLanguagePopUp* Load(engine::Node* owner);
    ~LoginLanguagePopUp() override;
    bool init() override;
    void onEnter() override;

    void SetPopUp(int code);
    void HideNode();
    void LanguageCallback(float dt);

    void onSelect(engine::Ref* sender, engine::ControlEvent event);
    void onLanguage(engine::Ref* sender, engine::ControlEvent event);

    int GetChosenLanguage() const { return m_chosen; }
    bool IsListOpen() const { return m_listOpen; }
    bool IsDone() const { return m_done; }
    engine::Label* GetDefaultLanguageLabel() const { return _tDefaultLanguage; }
    engine::Node* GetLanguageRow(int d) const {
        return d >= 1 && d <= kLanguages ? _nLanguage[d - 1] : nullptr;
    }
    engine::ControlButton* GetLanguageButton(int d) const {
        return d >= 1 && d <= kLanguages ? _btnLanguage[d - 1] : nullptr;
    }
    engine::Sprite* GetTriangle() const { return _sTriangle; }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* node, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override { return m_members.Declared(); }

private:
    LoginLanguagePopUp();
    void SetText();
    static std::string LanguageName(int code);

    MemberTable m_members;
    engine::Label* _tChangeLanguage = nullptr;
    engine::Label* _tLanguageTip = nullptr;
    engine::Label* _tDefaultLanguage = nullptr;
    engine::Sprite* _sTriangle = nullptr;
    engine::Node* _nLanguage[kLanguages] = {};
    engine::ControlButton* _btnLanguage[kLanguages] = {};
    int m_chosen = kNone;
    bool m_listOpen = false;
    bool m_done = false;
};
