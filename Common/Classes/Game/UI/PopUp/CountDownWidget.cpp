#include "Common/Classes/Game/UI/PopUp/CountDownWidget.h"

namespace {
CountDownWidget::Factory& FactorySlot() {
    static CountDownWidget::Factory factory;
    return factory;
}
}  // namespace

void CountDownWidget::SetFactory(Factory factory) {
    FactorySlot() = std::move(factory);
}

const CountDownWidget::Factory& CountDownWidget::GetFactory() {
    return FactorySlot();
}
