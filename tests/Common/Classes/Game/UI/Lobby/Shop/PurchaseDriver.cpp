// A small game process for the purchase kill test: the game's library with the bridge's stub VM as the
// platform, signed in to the loopback lobby server at the port it is given. At its start it delivers
// the pending purchases as the game's start does (PendingPurchases); then, when asked, it buys one cash
// product through the payment SDK path of the shop's product button (U8CashPurchase), the stub store
// paying. It prints one line per step on standard output:
//   ready                              signed in
//   recovered <delivered> <kept>       the pending purchases asked for
//   pending <count>                    the purchases left in the pending-purchase file
//   buying <order>                     the payment reported and its order known ("-" before)
//   bought <outcome>                   8 failed, 9 delivered, 10 paid with the goods to follow
//   cash <cash>                        the account's cash at the end
// and exits 0, or 2 with a line "error <what>" when something could not be done.
//
// Arguments: --port P --folder DIR --config FILE --ledger FILE --email E --password W [--buy PRODUCT]
#include <jni.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Common/Classes/Game/UI/Lobby/Shop/PendingPurchases.h"
#include "Common/Classes/Game/UI/Lobby/Shop/U8CashPurchase.h"
#include "Common/Classes/Manager/MessageManager.h"
#include "Common/Classes/Manager/PurchaseManager.h"
#include "Common/Classes/Manager/U8SDKManager.h"
#include "Common/Classes/Network/Account.h"
#include "Common/Classes/Network/ServiceSystem.h"
#include "Common/Classes/Platform/GLThreadTasks.h"
#include "Common/Classes/Util/DeploymentConfig.h"
#include "Engine/Base/Thread.h"
#include "Engine/Platform/FileUtils.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVEL_ASAN 1
#endif
#ifdef MORVEL_ASAN
// The VM handles SIGSEGV itself; its process-lifetime allocations are no leaks.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// The purchase's clock runs fast: its 1 s wait steps pass in five ticks.
constexpr float kPurchaseFrame = 0.2f;

int Fail(const std::string& what) {
    std::printf("error %s\n", what.c_str());
    std::fflush(stdout);
    return 2;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The services' tick until the condition holds; false after the limit.
bool Pump(const std::function<bool()>& until, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        GLThreadTasks::RunPending();
        ServiceSystem::Instance()->Update(kFrame);
        if (until()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

JNIEnv* MakeVm(const std::string& ledger, std::string& error) {
    void* lib = dlopen(MORVEL_LIBJVM_PATH, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        error = "libjvm";
        return nullptr;
    }
    using CreateVM = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVM>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        error = "JNI_CreateJavaVM";
        return nullptr;
    }
    std::vector<std::string> texts = {std::string("-Djava.class.path=") + MORVEL_BRIDGE_CLASSPATH,
                                      "-Dmorvel.store.ledger=" + ledger,
                                      "-Dmorvel.store.delayMs=5",
                                      "-Xrs",
                                      "-Xshare:auto",
                                      "-XX:TieredStopAtLevel=1",
                                      "-XX:+UseSerialGC",
                                      "-XX:ActiveProcessorCount=1",
                                      "-XX:-UsePerfData"};
    std::vector<JavaVMOption> options(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        options[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        error = "the VM";
        return nullptr;
    }
    jclass loader = env->FindClass("morvel/test/Loader");
    jmethodID load = loader ? env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V") : nullptr;
    jstring path = env->NewStringUTF(MORVEL_GAME_LIBRARY);
    if (load) env->CallStaticVoidMethod(loader, load, path);
    if (!load || env->ExceptionCheck()) {
        env->ExceptionClear();
        error = "the game's library in the VM";
        return nullptr;
    }
    return env;
}

// The stub activity registered as the U8 family, its store answering "paid".
bool RegisterStore(JNIEnv* env) {
    jclass activity = env->FindClass("com/zelto/morvel/MainActivity");
    jclass calls = env->FindClass("morvel/test/Calls");
    if (!activity || !calls) return false;
    jmethodID init = env->GetMethodID(activity, "<init>", "()V");
    jmethodID u8Init = env->GetMethodID(activity, "nativeU8Init", "()V");
    jmethodID answer = env->GetStaticMethodID(calls, "answer", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!init || !u8Init || !answer) return false;
    jobject object = env->NewObject(activity, init);
    env->CallVoidMethod(object, u8Init);
    jstring key = env->NewStringUTF("MainActivity.U8Purchase");
    jstring value = env->NewStringUTF("paid");
    env->CallStaticVoidMethod(calls, answer, key, value);
    return !env->ExceptionCheck();
}

// Counts the replies delivered to the services.
class Delivered : public IMessageObjerver {
public:
    void OnNotificed(ENetworkNoti::Type type, const void* data) override {
        if (type != ENetworkNoti::Payload || data == nullptr) return;
        ++counts[ServerProtocol::GetCommand(*static_cast<const ServerProtocol::_payload*>(data))];
    }
    std::map<ServerProtocol::command_t, int> counts;
};

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> arg;
    for (int i = 1; i + 1 < argc; i += 2)
        arg[argv[i]] = argv[i + 1];
    for (const char* needed : {"--port", "--folder", "--config", "--ledger", "--email", "--password"})
        if (arg.count(needed) == 0) return Fail(std::string("missing ") + needed);

    engine::markGLThread();
    std::string folder = arg["--folder"];
    if (folder.back() != '/') folder += '/';
    engine::FileUtils::getInstance().setWritablePath(folder);
    DeploymentConfig config;
    if (!DeploymentConfig::LoadFile(arg["--config"], config, nullptr)) return Fail("config");
    DeploymentConfig::Install(config);

    std::string error;
    JNIEnv* env = MakeVm(arg["--ledger"], error);
    if (env == nullptr) return Fail(error);
    U8SDKManager::Instance();
    PurchaseManager::Instance();
    if (!RegisterStore(env)) return Fail("the store");
    GLThreadTasks::RunPending();

    if (!MessageManager::Instance()->Initialize(false)) return Fail("network");
    MessageManager::Instance()->GetNetworkManager().RemoveHttpClient(MessageManager::HTTP_SERVER);
    ServiceSystem::Instance()->Initialize();
    Delivered delivered;
    MessageManager::Instance()->RegisterObjerver(&delivered);
    MessageManager::Instance()->ConnectToLobbyServer("127.0.0.1", std::atoi(arg["--port"].c_str()));
    if (!Pump([] { return MessageManager::Instance()->IsConnectedLobbyServer(); })) return Fail("connect");
    Account& account = ServiceSystem::Instance()->GetAccount();
    account.Login(arg["--email"], arg["--password"], "eng", "CN");
    if (!Pump([&] { return account.command == AccountType::kDoneCommand; }) || account.status != 1)
        return Fail("login");
    // The login's lists follow its answer; the rented dice come last.
    if (!Pump([&] { return delivered.counts[237] >= 1 && account.userInfo.loggedIn; })) return Fail("lists");
    Say("ready");

    PendingPurchases pending;
    if (pending.Start() && !Pump([&] { return !pending.Update(kFrame); }, std::chrono::seconds(20)))
        return Fail("pending purchases");
    Say("recovered " + std::to_string(pending.Delivered()) + " " + std::to_string(pending.Kept()));
    IgnoredPurchaseMap left;
    PurchaseManager::Instance()->LoadIgnoredReciptInfo(left);
    Say("pending " + std::to_string(left.size()));

    if (arg.count("--buy") != 0) {
        U8CashPurchase purchase;
        U8CashPurchase::Product product;
        product.itemNumber = std::atoi(arg["--buy"].c_str());
        product.name = "Gold";
        product.description = "A pile of gold";
        product.price = 30;
        purchase.Start(product);
        U8CashPurchase::Outcome outcome = U8CashPurchase::RUNNING;
        bool announced = false;
        if (!Pump([&] {
                outcome = purchase.Update(kPurchaseFrame);
                if (!announced && !purchase.Order().empty()) {
                    announced = true;
                    Say("buying " + purchase.Order());
                }
                return outcome != U8CashPurchase::RUNNING;
            }))
            return Fail("purchase");
        Say("bought " + std::to_string(outcome));
    }
    Say("cash " + std::to_string(account.userInfo.cash));
    std::fflush(stdout);
    std::_Exit(0);  // the VM and the services go with the process
}
