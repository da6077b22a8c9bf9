// The store's Java bridge (the activity's store purchase family): prices, purchases and their
// confirmation. Each method calls its Java method on the registered object (see JavaBridge.h) and does
// nothing while the family has not registered. The store's answers come back through the purchase
// natives. Nothing in the current flow creates one; PurchaseManager uses it when it is given one.
// Any thread (PurchaseManager calls it on the GL thread).
#pragma once

#include <string>

class InAppPurchaseController {
public:
    virtual ~InAppPurchaseController() = default;

    // Java InitGooglePurchase "()V".
    virtual void InitMarketModule();
    // Java BuyProduct "(Ljava/lang/String;Ljava/lang/String;)V".
    virtual void MakePurchase(const std::string& productId, const std::string& payload);
    // Java ConfirmPurchase "(ILjava/lang/String;)V".
    virtual void ConfirmPurchase(int value, const std::string& text);
    // Java RequestPurchaseInfo "(ILjava/lang/String;)V": one product of count.
    virtual void CallJavaRequestPurchaseInfo(int count, const std::string& productId);
};
