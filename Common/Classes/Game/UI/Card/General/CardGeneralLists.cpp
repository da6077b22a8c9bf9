/*
 * Gathers card data from the account and the static tables, and arranges card widgets inside
 * scroll views. The functions share no state of their own. OwnedCards yields copies that Sort can
 * reorder without touching the account, while the two Place functions take widgets already in
 * their final order and build a fresh ScrollLayer around them. ScrollSidewaysTo depends on the
 * structure PlaceSideways leaves behind, where each card sits in its own cell and the cell carries
 * the list position.
 */
#include "Common/Classes/Game/UI/Card/General/CardGeneralLists.h"

#include <algorithm>

#include "Common/Classes/Data/DataManager.h"
#include "Common/Classes/Data/Tables/CardTables.h"
#include "Common/Classes/Game/UI/Card/General/CardGeneral.h"
#include "Common/Classes/Game/UI/PopUp/ScrollLayer.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Util/SortCompare.h"
#include "Engine/Controls/ScrollView.h"

namespace CardGeneralLists {

// Fails in two degrees: with no lord card, lord table or lord row the result stays all zeros,
// whereas a missing cost table or row zeroes only rageCount. The cost row is keyed by the lord's
// grade, not by its id.
Lord EquippedLord(const Account& account) {
    Lord out;
    const auto card = account.GetLordCardInfo(static_cast<std::int32_t>(account.userInfo.deck.lord));
    const auto* lords = DataManager::Instance()->GetTable<LordData>("lord");
    const auto* costs = DataManager::Instance()->GetTable<ComposeCostData>("composecost");
    if (!card || lords == nullptr) return out;
    const _LORD_DATA* lord = lords->GetData(card->lordId);
    if (lord == nullptr) return out;
    out.lordId = card->lordId;
    out.level = card->level;
    out.grade = lord->grade;
    out.nation = lord->nation;
    const _COMPOSE_COST_DATA* cost = costs != nullptr ? costs->GetData(lord->grade) : nullptr;
    out.rageCount = cost != nullptr ? cost->rageSlotCount : 0;
    return out;
}

// Null entries are skipped, so the result can be shorter than the account's container.
std::vector<_InvenGeneralCardInfo> OwnedCards(const Account& account) {
    std::vector<_InvenGeneralCardInfo> cards;
    cards.reserve(account.generalCards.size());
    for (const auto& entry : account.generalCards)
        if (entry.second) cards.push_back(*entry.second);
    return cards;
}

std::uint32_t DeckEntry(const Account& account, int n) {
    const std::vector<std::uint32_t>& deck = account.userInfo.deck.generals;
    return n >= 0 && static_cast<std::size_t>(n) < deck.size() ? deck[static_cast<std::size_t>(n)] : 0;
}

bool IsDeckCard(const Account& account, int inventoryId) {
    // DeckEntry reports 0 for no card, so an id of 0 must not match such an entry; a negative id
    // would turn into a large unsigned value in the cast below.
    if (inventoryId <= 0) return false;
    for (std::uint32_t uid : account.userInfo.deck.generals)
        if (uid == static_cast<std::uint32_t>(inventoryId)) return true;
    return false;
}

int CardCapacity(const Account& account) {
    const auto* table = DataManager::Instance()->GetTable<ExpUserData>("exp_user");
    const _EXP_USER_DATA* row = table != nullptr ? table->GetData(account.userInfo.level) : nullptr;
    // A missing table or row counts as 0, so the result is then 50; a column value of 30 gives 80.
    return (row != nullptr ? row->values[8] : 0) + 50;
}

int NationOf(int generalId) {
    const auto* table = DataManager::Instance()->GetTable<GeneralData>("general");
    const _GENERAL_DATA* row = table != nullptr ? table->GetData(generalId) : nullptr;
    return row != nullptr ? row->nation : 0;
}

// Reorders in place, and ties keep the order handed in. Sorting an already sorted vector again
// therefore carries the earlier order into the ties; start from a new OwnedCards copy to get the
// account's order.
void Sort(std::vector<_InvenGeneralCardInfo>& cards, int sort) {
    switch (sort) {
        case 0:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeBClass);
            break;
        case 1:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeHp);
            break;
        case 2:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeStr);
            break;
        case 3:
            std::stable_sort(cards.begin(), cards.end(), SortGeneralChangeInt);
            break;
        default:
            break;
    }
}

// Cells are spaced by the current card's width and the total uses the last one's, so the cards
// must share one size. Five cards 100 wide at scale 0.5 start at 0, 50, 100, 150 and 200 and fill
// 250; in a view 400 wide the container becomes 400.
void PlaceSideways(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, float scale) {
    if (view == nullptr) return;
    auto* container = ScrollLayer::create();
    engine::Size cell;
    for (std::size_t n = 0; n < cards.size(); ++n) {
        CardGeneral* card = cards[n];
        card->setScale(scale);
        const engine::Size size = card->GetCardSize();
        cell = engine::Size(size.width * scale, size.height * scale);
        engine::Node* row = engine::Node::create();
        row->setContentSize(cell);
        row->setPosition(engine::Vec2(static_cast<float>(n) * cell.width, 0.0f));
        card->setPosition(engine::Vec2(cell.width / 2.0f, cell.height / 2.0f));
        row->addChild(card);
        container->addChild(row);
    }
    const float width = std::max(static_cast<float>(cards.size()) * cell.width, view->getViewSize().width);
    container->setContentSize(engine::Size(width, cell.height));
    view->setContainer(container);
    container->setScrollView(view);
    container->RefreshButtonList();
    view->setContentOffset(engine::Vec2(0.0f, 0.0f));
}

// One cell size, taken from the last card, serves the whole grid, so the cards must be equally
// large.
void PlaceGrid(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, float sx, float sy,
               int columns, float gap) {
    if (view == nullptr || columns < 1) return;
    engine::Size size;
    for (CardGeneral* card : cards) {
        card->setScaleX(sx);
        card->setScaleY(sy);
        size = card->GetCardSize();
    }
    const float cw = (size.width + gap) * sx;
    const float ch = size.height * sy;
    const std::size_t perLine = static_cast<std::size_t>(columns);
    // Rounds up so that a partly filled line still counts: 17 cards in 8 columns give (17 + 7) / 8
    // = 3 lines, and no cards give 0.
    const int rows = static_cast<int>((cards.size() + perLine - 1) / perLine);
    auto* container = ScrollLayer::create();
    std::vector<engine::Node*> lines;
    for (int row = 0; row < rows; ++row) {
        engine::Node* line = engine::Node::create();
        line->setContentSize(engine::Size(cw * static_cast<float>(columns), ch));
        line->setPosition(engine::Vec2(0.0f, static_cast<float>(rows - row - 1) * ch));
        container->addChild(line);
        lines.push_back(line);
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const float column = static_cast<float>(i % perLine);
        cards[i]->setPosition(engine::Vec2(cw * column + size.width * sx / 2.0f, ch / 2.0f));
        lines[i / perLine]->addChild(cards[i]);
    }
    const float width = cards.empty() ? size.width * sx + gap : cw * static_cast<float>(columns);
    container->setContentSize(engine::Size(width, static_cast<float>(rows) * ch));
    view->setContainer(container);
    container->setScrollView(view);
    container->RefreshButtonList();
    view->setContentOffset(view->minContainerOffset());  // the first line in view
}

void ScrollSidewaysTo(engine::ScrollView* view, const std::vector<CardGeneral*>& cards, int inventoryId) {
    if (view == nullptr || view->getContainer() == nullptr) return;
    for (CardGeneral* card : cards) {
        // A card without a parent is in no list and has no cell to measure. The cell's position is
        // used because the card's own is just the centre within its cell.
        if (card->GetInventoryId() != inventoryId || card->getParent() == nullptr) continue;
        const float viewWidth = view->getViewSize().width;
        const float containerWidth = view->getContainer()->getContentSize().width;
        float x = -card->getParent()->getPosition().x;  // the card's cell first in view
        // With a view of 400 and a container of 1000, a cell at 800 gives x = -800, which would
        // leave only 200 filled, so x becomes -600. A cell at 300 keeps x = -300, since 700 still
        // covers the view.
        if (x + containerWidth < viewWidth)
            x = containerWidth - viewWidth >= 0.0f ? -(containerWidth - viewWidth) : 0.0f;
        view->setContentOffset(engine::Vec2(x, 0.0f));
        return;
    }
}

}  // namespace CardGeneralLists
