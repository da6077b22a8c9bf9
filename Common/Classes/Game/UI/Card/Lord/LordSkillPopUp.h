// The passive-skill popup of the change-lord page: a lord's skill icon, its level, a title and the
// skill's description, and an OK button that posts "PassivePopUp" with "1" (its owner then hides it).
// The description is the lord's text used as a format through the checked formatter: unique id 6 takes
// 10 and the passive value, every other lord the passive value alone; unique id 12 has one text per
// passive level.
//
// Layout "common/ccbi/LordSkillPopUp.ccbi", loader "LordSkillPopUp"; timeline "SkillPopup". GL thread only.
#pragma once

#include <string>

#include "Common/Classes/Game/UI/PopUp/BoundMembers.h"
#include "Engine/Layout/LayoutBinding.h"
#include "Engine/Scene/Layer.h"

struct _LORD_DATA;
namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

class LordSkillPopUp : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutNodeListener,
                       public IBoundMemberList {
public:
    static constexpr const char* kLayoutFile = "common/ccbi/LordSkillPopUp.ccbi";
    static constexpr const char* kLoaderName = "LordSkillPopUp";
    static constexpr const char* kNotification = "PassivePopUp";

    static LordSkillPopUp* create();
    // Reads the popup with owner as the file's owner (autoreleased, not attached); null when unreadable.
    static LordSkillPopUp* Create(engine::Node* owner);
    ~LordSkillPopUp() override;

    // Fills the popup for that lord and plays "SkillPopup".
    void SetPopUp(int lordDataId);
    void Play();

    // The text key of a lord's passive description, and the description itself.
    static std::string DescriptionKey(const _LORD_DATA& lord);
    static std::string Description(const _LORD_DATA& lord);
    // The passive's name: the lord's name text formatted with its passive level.
    static std::string SkillName(const _LORD_DATA& lord);

    void onBtn_ok(engine::Ref* sender, engine::ControlEvent event);
    engine::ControlButton* GetOkButton() const { return _btnOK; }
    engine::Node* GetMember(const std::string& name) const;

    // Modal while shown: touches outside its button do not reach the page.
    bool touchBegan(engine::Touch*) override { return isVisible(); }

    bool assignMember(engine::Ref* target, const std::string& name, engine::Node* node) override;
    engine::Control::Handler resolveControlHandler(engine::Ref* target, const std::string& name) override;
    void onLayoutLoaded(engine::Node* root, engine::LayoutAnimationManager* animations) override;
    Members GetDeclaredMembers() const override;

private:
    LordSkillPopUp() = default;

    engine::LayoutAnimationManager* m_animations = nullptr;
    engine::ControlButton* _btnOK = nullptr;
    engine::Sprite* _sPassive = nullptr;
    engine::Label* _tPassiveLevel = nullptr;
    engine::Label* _tDescription = nullptr;
    engine::Label* _tTitle = nullptr;
};
