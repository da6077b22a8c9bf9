/*
 * Holds the maker of count-down widgets in one slot per engine context, which the setter and the
 * getter share.
 */
#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"
#include "Engine/Base/Context.h"

namespace {
CountDownWidget::Factory& FactorySlot() {
    static engine::ContextLocal<CountDownWidget::Factory> factories;
    return factories.get();
}
}  // namespace

void CountDownWidget::SetFactory(Factory factory) {
    FactorySlot() = std::move(factory);
}

const CountDownWidget::Factory& CountDownWidget::GetFactory() {
    return FactorySlot();
}
