/*
 * Shows how a player's generals gained or lost from one change value, then closes on a timer. The
 * sign of the change picks the picture type, the number's sign and the description, and the timer
 * ends in closeAlert. SetPopUp_GardenResult starts that timer itself, so it is called once the
 * popup is ready to be seen.
 */
#include "Common/Classes/Game/UI/PopUp/Alert/AlertPopUp_GardenResult.h"

#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Util/SpriteImage.h"
#include "Engine/Sprites/Label.h"
#include "Engine/Sprites/Sprite.h"

AlertPopUp_GardenResult* AlertPopUp_GardenResult::create() {
    auto* popup = new AlertPopUp_GardenResult();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

AlertPopUp_GardenResult::AlertPopUp_GardenResult() : ArtificeAlertBase(kKind, kOpenCode) {
    DeclareNumbered("_sImageGeneralImage_", m_generals, 0);
    Declare("_vAddValue", _vAddValue);
    Declare("_tDesc", _tDesc);
}

void AlertPopUp_GardenResult::SetPopUp_GardenResult(int player, int change, float seconds) {
    const bool poison = change < 0;
    if (const GamePlayerData* record = Player(player)) {
        const std::vector<int>& generals = record->GetGeneralList();
        for (std::size_t i = 0; i < generals.size() && i < m_generals.size(); ++i) {
            const _GENERAL_DATA* row = GeneralRow(generals[i]);
            if (row == nullptr) continue;
            if (poison) {
                SetGeneralFaceImage(m_generals[i], 1, row->resourceName);
            } else {
                SetGeneralImage(m_generals[i], 2, row->resourceName);
            }
        }
    }
    if (poison) {
        // The change is negated because the sign is already in the format: -3 gives "-3" here and
        // passes 3 to the description. Zero is not poison, so it takes the other branch and reads
        // "+0".
        SetLabel(_vAddValue, FormatPrintf("-%d", -change));
        SetLabel(_tDesc, TextFormat("ui_game_poison_desc", -change));
    } else {
        SetLabel(_vAddValue, FormatPrintf("+%d", change));
        SetLabel(_tDesc, TextFormat("ui_game_garden_desc", change));
    }
    scheduleOnce(&AlertPopUp_GardenResult::closeAlert, seconds);
}

void AlertPopUp_GardenResult::closeAlert(float) {
    AlertCallBack();
}
