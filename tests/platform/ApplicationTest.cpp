/*
 * Exercises the static Application calls and Ping against a headless engine and real loopback
 * sockets. The fixture builds an engine for each test over an in-memory preference store and a
 * recording backend, so the effect of a static call can be read back from one of them. The ping
 * tests start a Ping and, where a worker thread has to answer, step the engine until it finishes
 * or a bounded wait runs out. Two results are kept apart throughout: finished means the attempt is
 * over, done means an answer came.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

using namespace std::chrono_literals;

class ApplicationTest : public ::testing::Test {
protected:
    // The engine is handed pointers to the store and the backend. Members are destroyed in reverse
    // order of declaration, so both must stay above the engine to outlive it.
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
};

TEST_F(ApplicationTest, OnlyWebAndStoreLinksReachTheDevice) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://www.example.org", true},
        {"HTTPS://EXAMPLE.ORG/TERMS", true},
        {"market://details?id=com.vantorel", true},
        {"", false},
        {"www.example.org", false},
        {"https://", false},
        {"https:/example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"xhttps://example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nrm -rf", false},
        {"https://example.org/\t", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // One backend serves the whole loop; links opened by earlier cases would otherwise still
        // be in the list compared below.
        backend.ClearRecords();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened);
        // An accepted link must arrive exactly once and unaltered, capitals included. A refused
        // one must leave no record, which the return value alone would not show.
        const std::vector<std::string> expected =
            c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{};
        EXPECT_EQ(backend.openedUrls(), expected);
    }
}

TEST_F(ApplicationTest, QuitEndsTheRunThroughTheEngine) {
    struct Listener : Component {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    Listener& l = engine.CreateObject("l").AddComponent<Listener>();
    // No frame is stepped after these calls, so a count of 1 shows that the component is told
    // without waiting for one, and that a repeated request does not tell it again.
    Application::Quit();
    Application::Quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(l.quits, 1);
}

TEST_F(ApplicationTest, DeviceSettingsGoToTheBackend) {
    backend.SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // A second value rules out an answer remembered from the first query.
    backend.SetReachability(NetworkReachability::ReachableViaCarrier);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrier);
    Application::SetTargetFrameRate(60);
    Application::SetKeepScreenAwake(true);
    EXPECT_EQ(backend.targetFrameRate(), 60);
    EXPECT_TRUE(backend.keepScreenAwake());
}

// A loopback TCP socket on a port of the system's choosing, listening or merely bound (which
// refuses connections while keeping the port taken).
class LoopbackSocket {
public:
    // Does not throw or assert on failure: the descriptor is closed and port_ stays 0, so each
    // test decides through ok() whether to fail or to skip.
    LoopbackSocket(int family, bool listening, int backlog = 8) {
        fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0 || !Open(family, listening, backlog))
            Close();
    }
    ~LoopbackSocket() { Close(); }
    // A copy would own the same descriptor, and the second destructor would close a number that
    // may since have been reused.
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }

private:
    // The zeroed address leaves the port at 0, which makes bind pick a free one; only getsockname,
    // called after it, can tell which.
    bool Open(int family, bool listening, int backlog) {
        sockaddr_storage addr{};
        socklen_t len = 0;
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof(sockaddr_in);
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            len = sizeof(sockaddr_in6);
        }
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0)
            return false;
        if (listening && ::listen(fd_, backlog) != 0)
            return false;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return false;
        // Written last and in host byte order: ok() takes a positive port as proof that every
        // earlier step succeeded.
        port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                        : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
        return true;
    }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        // After a failed constructor the destructor calls Close again; the reset turns that second
        // call into a no-op.
        fd_ = -1;
    }
    int fd_ = -1;
    int port_ = 0;
};

// The ping runs on a worker thread: wait for it with a bound, stepping frames meanwhile as the
// game would.
bool AwaitPing(Engine& engine, const Ping& ping) {
    // 300 rounds of up to 10 ms bound the wait at about 3 seconds plus the time spent in the
    // steps. The state is read once more after the loop, since the ping may finish in the last
    // round.
    for (int i = 0; i < 300 && !ping.finished(); ++i) {
        engine.Step();
        ping.WaitFinished(10ms);
    }
    return ping.finished();
}

TEST_F(ApplicationTest, PingAnswersFromAListeningPortAndFromAClosedOne) {
    LoopbackSocket listening(AF_INET, true);
    // Nothing listens here, so the kernel refuses the connection. A refusal still proves that the
    // host is up, and the ping counts it as an answer.
    LoopbackSocket closed(AF_INET, false);
    ASSERT_TRUE(listening.ok());
    ASSERT_TRUE(closed.ok());
    struct Case {
        const char* name;
        std::string address;
        int port;
    };
    const Case cases[] = {
        {"listening", "127.0.0.1", listening.port()},
        {"refused: the host is there", "127.0.0.1", closed.port()},
        {"port in the address", "127.0.0.1:" + std::to_string(listening.port()), 1},
        {"localhost", "localhost", listening.port()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ping ping(c.address, c.port);
        EXPECT_EQ(ping.address(), c.address);
        ASSERT_TRUE(AwaitPing(engine, ping));
        EXPECT_TRUE(ping.isDone());
        // Zero is a valid time, as loopback can answer within less than one unit; -1 is what a
        // ping without an answer reports.
        EXPECT_GE(ping.time(), 0);
    }
}

// A listener whose queue of unaccepted connections is full drops further attempts unanswered.
TEST_F(ApplicationTest, PingWithoutAnAnswerFinishesButIsNeverDone) {
    // Even with a backlog of 0 Linux queues one connection. The filler below takes that place and
    // is never accepted, so its connect succeeds while the ping's gets neither an acceptance nor a
    // refusal.
    LoopbackSocket busy(AF_INET, true, 0);
    ASSERT_TRUE(busy.ok());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(busy.port()));
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(filler, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    Ping ping("127.0.0.1", busy.port());
    // Holds only while the ping's own time-out is shorter than the 3 seconds or so that AwaitPing
    // allows.
    EXPECT_TRUE(AwaitPing(engine, ping)) << "the time-out ends the attempt";
    EXPECT_FALSE(ping.isDone()) << "so that a caller waiting for an answer keeps waiting";
    EXPECT_EQ(ping.time(), -1);
    ::close(filler);
}

TEST_F(ApplicationTest, PingOverIpv6Loopback) {
    LoopbackSocket listening(AF_INET6, true);
    if (!listening.ok())
        GTEST_SKIP() << "no IPv6 loopback here";
    // Brackets separate the colons of the address from the one before the port; the bare form
    // takes its port from the argument.
    for (const std::string& address :
         {std::string("::1"), "[::1]:" + std::to_string(listening.port())}) {
        SCOPED_TRACE(address);
        Ping ping(address, listening.port());
        ASSERT_TRUE(AwaitPing(engine, ping));
        EXPECT_TRUE(ping.isDone());
    }
}

TEST_F(ApplicationTest, PingOfAnythingButALiteralFailsAtOnceWithoutAnswer) {
    // A host name is refused even when well formed, and a port inside the address must be a number
    // from 1 to 65535.
    const char* addresses[] = {
        "",     "example.org", "1.2.3",  "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:x",
        "[::1", "[::1]x",      "::1::2", "127.0.0.1 ",  "localhost:80",    "256.0.0.1"};
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        Ping ping(address);
        // Checked right after construction, without AwaitPing, because stepping and waiting would
        // hide a rejection that came late.
        EXPECT_TRUE(ping.finished()) << "no worker is started for it";
        EXPECT_FALSE(ping.isDone());
        EXPECT_EQ(ping.time(), -1);
    }
    // The address is good, so only the port can be the cause. Cut to 16 bits, 70000 would become
    // 4464 and pass as a valid port, hence the range must be checked before any narrowing.
    Ping badPort("127.0.0.1", 70000);
    EXPECT_TRUE(badPort.finished());
    EXPECT_FALSE(badPort.isDone());
}

}  // namespace
}  // namespace ac
