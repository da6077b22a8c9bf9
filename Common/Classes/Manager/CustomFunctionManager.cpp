/*
 * Passes each request straight to the Java call of the same purpose and returns its result as it
 * comes; the language code alone is changed on the way.
 */
#include "Common/Classes/Manager/CustomFunctionManager.h"

#include "Common/Classes/Platform/JavaCalls.h"

std::string CustomFunctionManager::CMGetVersionName() {
    return CallJavaGetVersionName();
}

std::string CustomFunctionManager::CMGetUUID() {
    return CallJavaGetUUID();
}

std::string CustomFunctionManager::CMGetLanguage() {
    std::string language = CallJavaGetLanguage();
    for (char& c : language) {
        // Plain ASCII arithmetic: 'C' becomes 'c' and "zh-CN" becomes "zh-cn"; digits and hyphens
        // stay.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return language;
}

int CustomFunctionManager::CMGetDay() {
    return CallJavaGetDay();
}

void CustomFunctionManager::CMAppInstall(const std::string& url) {
    CallJaveAppInstall(url);
}

void CustomFunctionManager::CMAppInstallForU8SDK(const std::string& url) {
    CallJaveAppInstallForU8SDK(url);
}
