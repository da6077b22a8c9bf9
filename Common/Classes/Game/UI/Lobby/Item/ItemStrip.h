// The item pages' strip: the items side by side in one container, each overlapping the one before it by
// a share of an item's width, shown in the page's scroll view (or on the page when its layout has none);
// and the scroll that brings one item to the strip's left edge without scrolling past either end.
// GL thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Controls/ScrollView.h"
#include "Engine/Scene/Node.h"

namespace item_strip {

// Lays the items (all of one size) in content at a step of `step` times their width and gives content the
// strip's size; the scroll view takes content as its container, or the page takes it as a child.
template <class Item>
void LayOut(const std::vector<Item*>& items, float step, engine::Node* content, engine::ScrollView* scroll,
            engine::Node* page) {
    const engine::Size size = items.empty() ? engine::Size(0, 0) : items.front()->getContentSize();
    for (std::size_t n = 0; n < items.size(); ++n) {
        Item* item = items[n];
        item->setIgnoreAnchorPointForPosition(false);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setPosition(
            engine::Vec2(size.width / 2 + static_cast<float>(n) * step * size.width, size.height / 2));
        content->addChild(item);
    }
    content->setContentSize(engine::Size(
        static_cast<float>(items.size()) * size.width * step + size.width * (1.0f - step), size.height));
    if (scroll != nullptr) {
        scroll->setContainer(content);
        scroll->setContentSize(content->getContentSize());
    } else {
        page->addChild(content);
    }
}

// Scrolls the strip so that the item stands at its left edge, kept within the strip's two ends.
inline void Focus(engine::ScrollView* scroll, const engine::Node* content, const engine::Node* item) {
    if (item == nullptr || scroll == nullptr || content == nullptr) return;
    float x = item->getContentSize().width / 2 - item->getPosition().x;
    const float contentWidth = content->getContentSize().width;
    const float viewWidth = scroll->getViewSize().width;
    if (x + contentWidth < viewWidth) x = -(contentWidth - viewWidth);
    if (x > 0) x = 0;
    scroll->setContentOffset(engine::Vec2(x, 0));
}

}  // namespace item_strip
