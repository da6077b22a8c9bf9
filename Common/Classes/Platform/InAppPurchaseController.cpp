/*
 * Forwards store requests to the Java object registered for the StorePurchase family. The calls
 * return nothing, so the caller is not told whether Java ran.
 */
#include "Common/Classes/Platform/InAppPurchaseController.h"

#include "Common/Classes/Platform/JavaBridge.h"

using JavaBridge::Call;
using JavaBridge::Family;

void InAppPurchaseController::InitMarketModule() {
    Call<void>(Family::StorePurchase, "InitGooglePurchase", "()V");
}

// Both arguments are texts, so swapping them would still compile and match the signature.
void InAppPurchaseController::MakePurchase(const std::string& productId, const std::string& payload) {
    Call<void>(Family::StorePurchase, "BuyProduct", "(Ljava/lang/String;Ljava/lang/String;)V", productId,
               payload);
}

void InAppPurchaseController::ConfirmPurchase(int value, const std::string& text) {
    Call<void>(Family::StorePurchase, "ConfirmPurchase", "(ILjava/lang/String;)V", value, text);
}

// "I" comes first in the signature, so count must stay ahead of productId.
void InAppPurchaseController::CallJavaRequestPurchaseInfo(int count, const std::string& productId) {
    Call<void>(Family::StorePurchase, "RequestPurchaseInfo", "(ILjava/lang/String;)V", count, productId);
}
