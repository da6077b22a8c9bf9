#include "Common/Classes/Game/UI/Login/LoginForms.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Base/Log.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Scale9Sprite.h"
#include "Engine/Sprites/Sprite.h"

namespace {

const _LORD_DATA* LordRow(int n) {
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    if (lords == nullptr || n < 1 || static_cast<std::size_t>(n) > lords->GetContainer().size())
        return nullptr;
    return lords->GetData(n);
}

}  // namespace

namespace LoginForms {

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

engine::EditBox* MakeEditBox(const engine::Node* placeholder, const EditBoxStyle& style,
                             engine::EditBoxDelegate* delegate) {
    if (placeholder == nullptr) {
        engine::logWarning("login: no place for an edit box");
        return nullptr;
    }
    engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(style.frame);
    if (background != nullptr) background->setOpacity(style.backgroundOpacity);
    engine::EditBox* box = engine::EditBox::create(placeholder->getContentSize(), background);
    if (box == nullptr) return nullptr;
    box->setScale(style.scale);
    box->setPosition(placeholder->getPosition());
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setFont(style.font, style.fontSize);
    box->setFontColor(style.fontColor);
    if (style.placeholderKey != nullptr) box->setPlaceHolder(Text(style.placeholderKey));
    box->setPlaceholderFontColor(style.placeholderColor);
    box->setMaxLength(style.maxLength);
    box->setReturnType(style.returnType);
    box->setInputFlag(style.inputFlag);
    box->setInputMode(style.inputMode);
    box->setDelegate(delegate);
    return box;
}

bool FillStartingLord(int n, engine::Sprite* portrait, engine::Label* name) {
    const _LORD_DATA* row = LordRow(n);
    if (row == nullptr) return false;
    if (portrait != nullptr) SetGeneralImage(portrait, 2, row->resourceName);
    if (name != nullptr) name->setString(row->name);
    return true;
}

bool FillStartingLordCard(int n, engine::Sprite* portrait, engine::Label* name, engine::Sprite* background,
                          engine::Sprite* frame) {
    const _LORD_DATA* row = LordRow(n);
    if (row == nullptr) return false;
    FillStartingLord(n, portrait, name);
    if (name != nullptr) name->setColor(GetGradeColor(row->grade));
    const std::string grade = std::to_string(row->grade);
    if (background != nullptr) background->setSpriteFrame("card_bg_" + grade + ".png");
    if (frame != nullptr) frame->setSpriteFrame("card_frame_" + grade + ".png");
    return true;
}

bool FillDeckGeneral(int n, int k, engine::Sprite* portrait, engine::Label* name) {
    const _LORD_DATA* row = LordRow(n);
    if (row == nullptr || k < 0 || k >= 5 || row->defaultGeneral[k] == 0) return false;
    const auto* generals = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* general = generals != nullptr ? generals->GetData(row->defaultGeneral[k]) : nullptr;
    if (general == nullptr) return false;
    if (portrait != nullptr) SetGeneralImage(portrait, 2, general->resourceName);
    if (name != nullptr) name->setString(general->name);
    return true;
}

}  // namespace LoginForms
