#include "Common/Classes/Game/Logic/DiceEvent.h"

#include <cstdlib>

#include "Common/Classes/Game/Logic/GameObjectSet.h"
#include "Common/Classes/Game/Logic/Map/MapLogic.h"
#include "Common/Classes/Game/State/WritableGameDataAccessor.h"
#include "Common/Classes/Manager/TextManager.h"
#include "Common/Classes/Util/Formatting.h"
#include "Engine/Base/Log.h"

void DiceEvent::Initialize(std::shared_ptr<WritableGameDataAccessor> writer, const _GAMEOBJECT_SET* objects) {
    m_writer = std::move(writer);
    m_objects = objects;
}

void DiceEvent::Clear() {
    m_extraSteps = 0;
    m_tributePercent = 0;
    m_oneMore = false;
    m_state = kIdle;
    m_face = 0;
    m_card = 0;
    m_target = 0;
    m_value = -1;
    m_timer = 0.0f;
}

void DiceEvent::Obtain(int diceId, int face, int card, int targetSlot, int value) {
    const _FORTUNEDICE_DATA* row =
        m_objects != nullptr ? m_objects->Tables().GetFortuneDice(diceId) : nullptr;
    if (row == nullptr) engine::logWarning("dice event: dice item %d has no row", diceId);
    m_faces = row != nullptr ? *row : _FORTUNEDICE_DATA();
    if (row == nullptr) {
        for (int& kind : m_faces.faceKind)
            kind = kNoKind;
    }
    if (face < 0 || face > 6) {
        engine::logWarning("dice event: fortune face %d out of range", face);
        face = 0;
    }
    m_face = face;
    m_card = card;
    m_target = targetSlot;
    m_value = value;
    m_tributePercent = 0;
}

int DiceEvent::GetFaceKind() const {
    if (m_face < 1 || m_face > 6) return kNoKind;
    return m_faces.faceKind[m_face - 1];
}

bool DiceEvent::IsMisfortune() const {
    return m_face != 0 && GetFaceKind() == kMisfortune;
}

bool DiceEvent::IsGoodfortune() const {
    const int kind = GetFaceKind();
    return m_face != 0 && (kind == kGoodFortune || kind == kVolunteer);
}

const _FORTUNE_DATA* DiceEvent::CardRow() const {
    if (m_objects == nullptr) return nullptr;
    return IsMisfortune() ? m_objects->Tables().GetMisfortune(m_card)
                          : m_objects->Tables().GetGoodFortune(m_card);
}

int DiceEvent::GetCardEffect() const {
    const _FORTUNE_DATA* row = CardRow();
    return row != nullptr ? row->effect : -1;
}

bool DiceEvent::CheckEvent() {
    const int kind = GetFaceKind();
    if (kind < kMovement || kind > kPoison) return false;
    if (kind == kMovement) {
        m_extraSteps = m_faces.faceValue[m_face - 1];
        return false;
    }
    if (kind == kArtifice) {
        m_extraSteps = 0;
        if (m_objects == nullptr || m_objects->mapLogic == nullptr || m_writer == nullptr) return false;
        const int player = m_writer->GetPlayingData()->GetCurrentPlayerIndex();
        const IGamePieces& pieces = m_objects->Pieces();
        const int distance = m_objects->mapLogic->getShopDistance(
            pieces.getTileCoord(player), pieces.getPrevTileCoord(player), kArtificeShop);
        // A board without an artifice shop adds nothing (never a walk backwards).
        if (distance >= 0)
            m_extraSteps = distance - m_objects->Dice().GetDice1() - m_objects->Dice().GetDice2();
        return false;
    }
    if (kind == kOneMore) m_oneMore = true;
    return true;
}

std::string DiceEvent::ImageName() const {
    int number = m_card;
    if (IsMisfortune() && m_objects != nullptr) number += m_objects->Tables().GetGoodFortuneCount();
    return FormatPrintf("%s%02d.png", SCRIPT_FILE, number);
}

void DiceEvent::Occur(int player) {
    if (IsMisfortune() && m_value == -1) return;  // the lord ignored the misfortune
    m_state = kShowing;
    if (m_objects == nullptr || m_writer == nullptr) {
        m_state = kDone;
        return;
    }
    IInGameUI& ui = m_objects->UI();
    if (m_oneMore) {
        ui.showSpeechOnemore(player, TextManager::Instance()->GetText("alert_onmoretime"), kSpeechSeconds);
        m_state = kDone;
        return;
    }
    const GamePlayingData& match = *m_writer->GetPlayingData();
    if (GetFaceKind() == kPoison) {
        m_timer = 0.0f;
        for (int seat : match.GetGameStatus().GetTurnOrder()) {
            const GamePlayerData* record = match.GetPlayerData(seat);
            if (record == nullptr || record->IsBankruptcy() || seat == player) continue;
            m_writer->AddPlayerGeneralHP(seat, 0, m_value);
            m_objects->Pieces().PoisonPlayer(seat);
            m_objects->Effects().PlayDecreaseLife(m_objects->Pieces().getPosition(seat), m_value, 1.0f);
        }
        return;  // stays showing for one second
    }
    const _FORTUNE_DATA* row = CardRow();
    std::string text;
    if (row == nullptr) {
        engine::logWarning("dice event: fortune card %d has no row", m_card);
    } else {
        const int shown = std::abs(m_value);
        switch (row->effect) {
            case kMilitary:
                text = FormatString(row->name, shown);
                m_writer->AddPlayerMilitary(player, m_value, EMilitaryCause::Fortune);
                break;
            case kInterest:
                m_tributePercent = IsMisfortune() ? -row->values[0] : row->values[0];
                text = row->name;
                break;
            case kHp:
                text = FormatString(row->name, shown);
                m_writer->AddPlayerGeneralHP(player, 0, m_value);
                break;
            case kGeneralHp: {
                const GamePlayerData* record = match.GetPlayerData(player);
                const int slots = record != nullptr ? static_cast<int>(record->GetGeneralList().size()) : 0;
                if (m_target < 0 || m_target >= slots) {
                    engine::logWarning("dice event: general slot %d outside the %d generals of seat %d",
                                       m_target, slots, player);
                    break;
                }
                const int general = record->GetGeneralList()[static_cast<std::size_t>(m_target)];
                text = FormatString(row->name, m_objects->Tables().GetGeneralName(general), shown);
                m_writer->AddPlayerGeneralHP(player, general, m_value);
                break;
            }
            default:
                break;
        }
    }
    ui.showSpeechDiceEvent(player, text, ImageName(), kSpeechSeconds);
    m_state = kDone;
}

void DiceEvent::Update(float dt) {
    if (m_state != kShowing) return;
    m_timer += dt;
    if (m_timer >= kShowSeconds) {
        m_state = kDone;
        m_timer = 0.0f;
    }
}
