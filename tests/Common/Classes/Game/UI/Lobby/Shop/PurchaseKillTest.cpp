// No purchase is lost: a game process (PurchaseDriver) buys a cash product through the payment SDK path
// while this test kills it (SIGKILL) at a seeded random moment of the purchase, again and again; each
// next process starts by delivering the pending purchases, as the game's start does. The loopback lobby
// server counts the deliveries of each order; the stub store keeps a ledger of the orders it took money
// for, and the payment provider (this test) reports each of them to the server, some at once and some
// only after the next start. In the end every order the store was paid for is delivered exactly once,
// every other order never, the pending-purchase file is empty and the game's cash is the server's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/LobbyServer.h"
#include "Support/TestAccounts.h"

extern char** environ;

namespace {

constexpr std::uint32_t kUid = 4646;
constexpr int kKills = 100;
constexpr int kGoldProduct = 2;

// The complete lines of the store's ledger.
std::set<std::string> ReadLedger(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> orders;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        orders.insert(text.substr(at, end - at));
    return orders;
}

// One game process with its standard output read line by line.
class Game {
public:
    Game(const std::vector<std::string>& args, const std::string& errors) {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<char*> argv;
        std::vector<std::string> storage = args;
        for (std::string& a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        m_fd = pipeFds[0];
    }
    ~Game() {
        Kill();
        if (m_fd >= 0) close(m_fd);
    }
    bool Started() const { return m_pid > 0; }
    // The next line, or "" at the end or after the limit.
    std::string Line(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t newline = m_buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = m_buffer.substr(0, newline);
                m_buffer.erase(0, newline + 1);
                lines.push_back(line);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (m_fd < 0) return "";
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count()))) <= 0) {
                if (left.count() <= 0) return "";
                continue;
            }
            char chunk[512];
            const ssize_t n = read(m_fd, chunk, sizeof chunk);
            if (n <= 0) {
                close(m_fd);
                m_fd = -1;
                continue;
            }
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The next line that starts with the word.
    std::string LineOf(const std::string& word) {
        for (std::string line = Line(); !line.empty(); line = Line())
            if (line.rfind(word, 0) == 0) return line;
        return "";
    }
    void Kill() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        Wait();
    }
    int Wait() {
        if (m_pid <= 0) return m_status;
        waitpid(m_pid, &m_status, 0);
        m_pid = -1;
        return m_status;
    }
    bool Said(const std::string& word) const {
        for (const std::string& line : lines)
            if (line.rfind(word, 0) == 0) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_status = -1;
    std::string m_buffer;
};

class PurchaseKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvel-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ledger_ = folder_ + "/ledger.txt";
        testsupport::TestAccount account = testsupport::MakeSampleAccount(kUid, "Kiri");
        email_ = account.email;
        password_ = account.password;
        book_->Add(account);
        // Every killed game holds a connection until it times out.
        server_.Transport().SetPeerLimit(256);
        ASSERT_TRUE(server_.Start());
        server_.SetPaymentProvider(
            [this](const std::string& order) { return ReadLedger(ledger_).count(order) > 0; });
    }
    void TearDown() override {
        StopProvider();
        server_.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::vector<std::string> Args(bool buy) const {
        const char* source = std::getenv("MORVEL_SOURCE_DIR");
        std::vector<std::string> args = {
            MORVEL_PURCHASE_DRIVER,
            "--port",
            std::to_string(server_.Port()),
            "--folder",
            folder_ + "/game",
            "--config",
            std::string(source != nullptr ? source : ".") + "/config/deployment.json",
            "--ledger",
            ledger_,
            "--email",
            email_,
            "--password",
            password_};
        if (buy) {
            args.push_back("--buy");
            args.push_back(std::to_string(kGoldProduct));
        }
        return args;
    }

    // The payment provider: reports each new order of the ledger to the server, at once or (when the
    // seeded draw says so) only when Late() is called.
    void StartProvider(std::uint32_t seed) {
        running_ = true;
        provider_ = std::thread([this, seed] {
            std::mt19937 draw(seed);
            while (running_) {
                for (const std::string& order : ReadLedger(ledger_)) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (seen_.count(order) != 0) continue;
                    seen_.insert(order);
                    if (draw() % 2 == 0) {
                        server_.NotifyPaid(order);
                    } else {
                        late_.insert(order);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void StopProvider() {
        running_ = false;
        if (provider_.joinable()) provider_.join();
    }
    // The late reports, sent now.
    int Late() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& order : late_)
            server_.NotifyPaid(order);
        const int n = static_cast<int>(late_.size());
        late_.clear();
        return n;
    }

    std::shared_ptr<testsupport::TestAccountBook> book_ = std::make_shared<testsupport::TestAccountBook>();
    testsupport::LobbyTestServer server_{book_};
    std::string folder_;
    std::string ledger_;
    std::string email_;
    std::string password_;
    std::atomic<bool> running_{false};
    std::thread provider_;
    std::mutex mutex_;
    std::set<std::string> seen_;
    std::set<std::string> late_;
};

TEST_F(PurchaseKillTest, AKilledPurchaseIsEitherNotMadeOrDeliveredExactlyOnce) {
    const std::uint32_t startCash = book_->FindByUid(kUid)->user.cash;
    std::filesystem::create_directories(folder_ + "/game");
    const std::string errors = folder_ + "/errors.txt";
    StartProvider(46);
    // How long a whole purchase takes here (the report, the store's answer, the push wait) on this
    // machine and build: one purchase left to finish.
    std::chrono::microseconds purchase{0};
    {
        Game game(Args(true), errors);
        ASSERT_TRUE(game.Started());
        ASSERT_FALSE(game.LineOf("recovered").empty());
        const auto begun = std::chrono::steady_clock::now();
        ASSERT_FALSE(game.LineOf("bought").empty());
        purchase =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
        EXPECT_EQ(game.Wait(), 0);
    }
    std::mt19937 draw(4646);
    // The kill moment, after the game has signed in and delivered what was pending: anywhere in the time
    // a purchase takes, and a little after.
    const int longest = static_cast<int>(std::max<long long>(20000, purchase.count() * 3 / 2));
    std::uniform_int_distribution<int> delayUs(0, longest);
    int recoveredDeliveries = 0;
    int killedBeforeOrder = 0;
    int killedWhilePaying = 0;
    int finished = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Game game(Args(true), errors);
        ASSERT_TRUE(game.Started());
        const std::string recovered = game.LineOf("recovered");
        ASSERT_FALSE(recovered.empty())
            << "the game did not start: " << (game.lines.empty() ? "" : game.lines.back());
        int delivered = 0;
        int kept = 0;
        std::istringstream(recovered.substr(10)) >> delivered >> kept;
        recoveredDeliveries += delivered;
        EXPECT_EQ(kept, 0) << "every pending purchase is paid, so the server delivers it";
        Late();  // reports that come after the next start find their orders delivered already
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(draw)));
        game.Kill();
        // What the game had said before it died (the lines already written).
        while (!game.Line(std::chrono::milliseconds(0)).empty()) {
        }
        if (game.Said("bought")) {
            ++finished;
        } else if (game.Said("buying")) {
            ++killedWhilePaying;
        } else {
            ++killedBeforeOrder;
        }
    }
    // The last start delivers what is pending, with the provider quiet meanwhile: the game's cash is then
    // the server's. The provider's last reports come in afterwards.
    StopProvider();
    {
        Game game(Args(false), errors);
        ASSERT_TRUE(game.Started());
        const std::string recovered = game.LineOf("recovered");
        ASSERT_FALSE(recovered.empty());
        int delivered = 0;
        std::istringstream(recovered.substr(10)) >> delivered;
        recoveredDeliveries += delivered;
        EXPECT_EQ(game.LineOf("pending"), "pending 0") << "nothing is left pending";
        EXPECT_EQ(game.LineOf("cash"), "cash " + std::to_string(book_->FindByUid(kUid)->user.cash));
        EXPECT_EQ(game.Wait(), 0);
    }
    Late();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::set<std::string> ledger = ReadLedger(ledger_);
    int paid = 0;
    int delivered = 0;
    for (const auto& order : server_.Orders()) {
        SCOPED_TRACE(order.order);
        if (ledger.count(order.order) != 0) {
            ++paid;
            EXPECT_EQ(order.deliveries, 1) << "a paid order is delivered exactly once";
        } else {
            EXPECT_EQ(order.deliveries, 0) << "an order never paid is never delivered";
        }
        delivered += order.deliveries;
    }
    EXPECT_EQ(book_->FindByUid(kUid)->user.cash,
              startCash + delivered * testsupport::LobbyTestServer::kCashOfOrder);
    std::printf(
        "kills %d within %d us: before the order %d, while paying %d, finished %d; orders paid %d, "
        "delivered at a start %d; %.1f s\n",
        kKills, longest, killedBeforeOrder, killedWhilePaying, finished, paid, recoveredDeliveries, seconds);
    // The moments vary: kills before and during payments, purchases the next start delivered.
    EXPECT_GE(killedBeforeOrder, 3);
    EXPECT_GE(killedWhilePaying, 10);
    EXPECT_GE(recoveredDeliveries, 1);
    EXPECT_GE(finished, 1);
    EXPECT_GE(paid, 10);
}

}  // namespace
