/*
 * Shared helpers of the friend screens for texts, widget states and pictures. The label,
 * visibility and button setters skip a null widget, so callers can pass layout members without
 * testing them. The picture functions go from an id or code to a table row and from there to an
 * image, each with its own outcome when something is not found.
 */
#include "Common/Classes/Game/UI/Lobby/Friend/SocialTexts.h"

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/TableRows.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Data/Tables/LobbyTables.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Controls/ControlButton.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"
#include "Engine/Sprites/SpriteFrame.h"

namespace SocialTexts {

namespace {

using TableRows::Table;

}  // namespace

std::string Text(const char* key) {
    return TextManager::Instance()->GetText(key);
}

// A key without a text is returned itself, so the label shows something instead of staying blank.
std::string TextOrKey(const std::string& key) {
    const std::string text = Text(key.c_str());
    return text.empty() ? key : text;
}

void SetLabel(engine::Label* label, const std::string& text) {
    if (label != nullptr) label->setString(text);
}

void SetVisible(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

void SetEnabled(engine::ControlButton* button, bool enabled) {
    if (button != nullptr) button->setEnabled(enabled);
}

bool SetFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) return false;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // An unknown frame leaves the sprite as it was, and the false result lets the caller hide it.
    if (!cache.hasSpriteFrame(name)) return false;
    const engine::Vec2 anchor = sprite->getAnchorPoint();
    const float scaleX = sprite->getScaleX();
    const float scaleY = sprite->getScaleY();
    sprite->setDisplayFrame(cache.getSpriteFrameByName(name));
    // Anchor and scale are put back after the swap, so the layout's placement holds whatever the
    // new frame brings.
    sprite->setAnchorPoint(anchor);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    return true;
}

void SetLordPicture(engine::Sprite* picture, engine::Sprite* grade, int lordId, float width) {
    const auto* lords = Table<LordData>("lord");
    const _LORD_DATA* lord = lords != nullptr ? lords->GetData(lordId) : nullptr;
    // An unknown lord leaves both sprites unchanged.
    if (lord == nullptr) return;
    engine::SpriteFrame* frame = SetGeneralSprite(lord->resourceName);
    if (picture != nullptr && frame != nullptr) {
        engine::Rect rect = frame->getRect();
        // A band wider than the frame would show its neighbours in the texture: the frame's own width then.
        if (width < rect.size.width) {
            // Cuts a centred band: a frame 300 wide at x 100 with width 210 gives x 145 and width
            // 210.
            rect.origin.x += (rect.size.width - width) / 2.0f;
            rect.size.width = width;
        }
        picture->initWithTexture(frame->getTexture(), rect, frame->isRotated());
    }
    if (grade != nullptr) {
        const bool shown = SetFrame(grade, "lobby_playerbar_star_" + std::to_string(lord->grade) + ".png");
        grade->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        // A grade without a frame is hidden, so no stars of an earlier lord remain.
        grade->setVisible(shown);
    }
}

// An unknown country still reaches SetNationalFlagImage, with an empty code.
void SetFlag(engine::Sprite* flag, const std::string& countryCode) {
    const auto* countries = Table<CountryData>("countrycode");
    const _COUNTRY_DATA* country = countries != nullptr ? countries->GetData(countryCode) : nullptr;
    SetNationalFlagImage(flag, country != nullptr ? country->flagCode : std::string());
}

}  // namespace SocialTexts
