/*
 * Plays the turn-order show as six steps, 0 to 5, on a timer. SetPopUp counts the players, has
 * SetPlayer build the cards and starts step 0; from then on Update polls the cards and moves on
 * one step when all of them report an ended timeline. UpdateAni maps the step number to the
 * timelines it starts, while Update itself treats steps 1 and 5 specially. Who goes first is
 * handed in as m_firstPlayer; nothing here decides it.
 */
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnPopUp.h"

#include <algorithm>

#include "Common/Classes/Game/State/GamePlayingData.h"
#include "Common/Classes/Game/State/MatchRandom.h"
#include "Common/Classes/Game/UI/PopUp/DecideTurn/DecideTurnItem.h"
#include "Common/Classes/Manager/SoundManager.h"

namespace {
constexpr int kSoundFirstSign = 9;
}  // namespace

DecideTurnPopUp* DecideTurnPopUp::create() {
    auto* popup = new DecideTurnPopUp();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

DecideTurnPopUp::DecideTurnPopUp() : MatchPopUpBase(kKind, kOpenCode) {
    Declare("_nPlayer2", _nPlayer2);
    Declare("_nPlayer3", _nPlayer3);
    Declare("_nPlayer4", _nPlayer4);
    DeclareNumbered("_nPlayer_2_", m_places2, 1);
    DeclareNumbered("_nPlayer_3_", m_places3, 1);
    DeclareNumbered("_nPlayer_4_", m_places4, 1);
}

bool DecideTurnPopUp::init() {
    SetPayload(kOpenCode);
    return PopUpBase::init();
}

void DecideTurnPopUp::onEnter() {
    MatchPopUpBase::onEnter();
    schedule(&DecideTurnPopUp::Update, kUpdateInterval);
}

void DecideTurnPopUp::onExit() {
    unschedule(&DecideTurnPopUp::Update);
    MatchPopUpBase::onExit();
}

void DecideTurnPopUp::SetPopUp(int firstPlayer, int) {
    m_step = 0;
    m_firstPlayer = firstPlayer;
    const GamePlayingData* match = Match();
    // Zero without a match, which keeps the loops in SetPlayer from using the null match pointer.
    m_playerCount = match != nullptr ? static_cast<int>(match->GetGameStatus().GetTurnOrder().size()) : 0;
    m_cards.clear();
    SetPlayer();
    UpdateAni();
}

void DecideTurnPopUp::SetPlayer() {
    m_graphMaximum = 0;
    const GamePlayingData* match = Match();
    // A first pass finds the largest full stat of all players before a card is loaded, so that the
    // graphs share one scale: with top stats of 80 and 125, both cards are given 125.
    for (int i = 0; i < m_playerCount; ++i) {
        const GamePlayerData* record = match->GetPlayerDataFromOrder(i);
        if (record == nullptr) continue;
        const DecideTurnItem::Stats stats = DecideTurnItem::StatsOf(record->GetPlayerIndex());
        for (int value : stats.full)
            m_graphMaximum = std::max(m_graphMaximum, value);
    }
    engine::Node* group = nullptr;
    engine::Node* const* places = nullptr;
    if (m_playerCount == 2) {
        group = _nPlayer2;
        places = m_places2.data();
    } else if (m_playerCount == 3) {
        group = _nPlayer3;
        places = m_places3.data();
    } else if (m_playerCount == 4) {
        group = _nPlayer4;
        places = m_places4.data();
    }
    for (int i = 0; i < m_playerCount; ++i) {
        DecideTurnItem* card = DecideTurnItem::Load(i, m_graphMaximum, this);
        if (card == nullptr) continue;
        if (group != nullptr) {
            // The index is the turn-order position, so a card that failed to load leaves its own
            // place empty and does not shift the others.
            if (places[i] != nullptr) card->setPosition(places[i]->getPosition());
            card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            card->setIgnoreAnchorPointForPosition(false);
            group->addChild(card);
        } else {
            // Another count has no places: the card is kept alive by this popup alone.
            addChild(card);
            card->setVisible(false);
        }
        m_cards.push_back(card);
    }
}

void DecideTurnPopUp::SetAnimation(const std::string& name, bool byResult) {
    for (DecideTurnItem* card : m_cards) {
        if (!byResult) {
            card->runAnimation(name);
        } else {
            card->runAnimation(name + (card->GetPlayerIndex() == m_firstPlayer ? "1" : "234"));
        }
    }
}

std::pair<int, int> DecideTurnPopUp::RpsSigns(int r) {
    // The second sign is the next one in the circle 1, 2, 3, 1: a draw of 2 gives {2, 3} and a
    // draw of 3 gives {3, 1}.
    return {r, r == 3 ? 1 : r + 1};
}

void DecideTurnPopUp::SetResultForRPS() {
    // The draw varies only the pictures, not the winner. A random 7 gives 7 % 3 + 1 = 2, so the
    // first player's card shows UI_game_turn_2.png and the others UI_game_turn_3.png.
    const int r = static_cast<int>(MatchRandom::Lrand48() % 3) + 1;
    const std::pair<int, int> signs = RpsSigns(r);
    for (DecideTurnItem* card : m_cards) {
        const bool first = card->GetPlayerIndex() == m_firstPlayer;
        card->SetOrderResult("UI_game_turn_" + std::to_string(first ? signs.first : signs.second) + ".png");
    }
    SoundManager::Instance()->PlayEffectSound(kSoundFirstSign);
}

void DecideTurnPopUp::UpdateAni() {
    switch (m_step) {
        case 0:
            SetAnimation("TurnIntro", false);
            break;
        case 1:
            RunAnimation("FadeIn");
            SetAnimation("TurnIntroStatus", false);
            break;
        case 2:
            SetAnimation("TurnVS", false);
            break;
        case 3:
            SetAnimation("TurnVSResult", false);
            SetResultForRPS();
            break;
        case 4:
            SetAnimation("TurnResult", true);
            break;
        case 5:
            SetAnimation("TurnOutro", false);
            break;
        default:
            break;
    }
}

// A true result also clears the cards' flags, so the next step waits for new timelines. The flags
// are cleared only when all have ended; clearing them earlier would forget a card that finished
// first. With no cards the result is true at once, and Update takes a step on each tick.
bool DecideTurnPopUp::AllIsAniEnd() {
    for (DecideTurnItem* card : m_cards)
        if (!card->IsEnded()) return false;
    for (DecideTurnItem* card : m_cards)
        card->ClearEnded();
    return true;
}

void DecideTurnPopUp::Update(float) {
    if (m_closed || !AllIsAniEnd()) return;
    if (m_step == 5) {
        m_closed = true;
        unschedule(&DecideTurnPopUp::Update);
        CloseWithCode();
        return;
    }
    // The popup's own fade is not waited for; only the cards' timelines hold up the sequence.
    if (m_step == 1) RunAnimation("FadeOut");
    ++m_step;
    UpdateAni();
}
