// The whole app over the real HTTP client against information servers that misbehave in every way a server
// can: wrong statuses, answers of the wrong shape, huge bodies, stalls, trickles, resets, redirects, bytes
// that are not HTTP, binary and control characters. Every one must end in a decision (the start button or
// one alert with its button) within the requests' time-outs, and the log must stay bounded and printable.
#include "GameFixture.h"
#include "ScriptedHttpServer.h"

#include "app/GameSetup.h"
#include "platform/curl/CurlHttpClient.h"
#include "publisher/Mibrac.h"
#include "shell/AppConfig.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace qb::test {
namespace {

using Reply = ScriptedHttpServer::Reply;
using Request = ScriptedHttpServer::Request;

// Seconds a request may take, set as publisherTimeOut in each case. It is far below the 60-second
// stall and the time a trickled answer needs, so those cases end by the time-out and not by an
// answer.
constexpr int timeOut = 3;
// No log line may be longer than this, whatever the server sent.
constexpr std::size_t longestLine = 4096;

// A request without a Mode field counts as the country check, so onMode with "country" catches
// just those.
std::string modeOf(const Request& r) {
    const auto it = r.form.find("Mode");
    return it == r.form.end() ? std::string("country") : it->second;
}

// The answers of a server that works.
Reply normal(const Request& r) {
    const std::string mode = modeOf(r);
    std::string body = "JP";
    if (mode == "CommonInfo") {
        body = R"([{"Kind":"iPadModel","Data":"iPad8"},{"Kind":"iPhoneSize","Data":"640,960"}])";
    } else if (mode == "Property") {
        body =
            R"([{"Bundle":"All","Maintenance":"False"},{"Bundle":"jp.quibbet.app","AndroidID":"jp.quibbet.app",
                   "AndroidVer":"1.0.0","ReviewVer":"1.0.0","AndroidKesta":"True","AndroidKestaVideo":"False",
                   "Maintenance":"False"}])";
    } else if (mode == "Nortification") {
        body = "null";
    }
    return Reply{ScriptedHttpServer::response(200, body)};
}

Reply status(int code, const std::string& body = "", const std::string& headers = "") {
    return Reply{ScriptedHttpServer::response(code, body, headers)};
}

// The bytes are the same on every run: 7, 138, 13 and so on. 131 is odd, so each run of 256 bytes
// holds every byte value once, NUL, line breaks and invalid UTF-8 included.
std::string binaryBytes(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += static_cast<char>((i * 131 + 7) % 256);
    }
    return s;
}

class BrokenServer : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        http = &client;
    }

    // Frames at real-time pace until the app has decided, or `seconds` of wall time (a bound that only ends
    // a run that would never get there). Returns the panel it ended in ("StartButton" when it went on).
    std::string decide(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine->frame(frameStep);
            // Panels count only once Mibrac exists and has no query running; whatever is on screen
            // before that is not yet the decision.
            if (Mibrac::mng != nullptr && !Mibrac::mng->querying()) {
                if (active("StartButton")) {
                    return "StartButton";
                }
                // An alert counts only when its button is active as well, since a panel without
                // one gives the player no way on. If two were up, the earlier in this list would
                // be named.
                const std::pair<const char*, const char*> panels[] = {{"AlertNetwork", "RetryButton"},
                                                                      {"AlertUpdate", "StoreButton"},
                                                                      {"AlertMaintenance", "TwitterButton"},
                                                                      {"AlertNews", "CloseButton"}};
                for (const auto& [panel, button] : panels) {
                    if (active(panel) && active(button)) {
                        return panel;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return "no decision";
    }

    CurlHttpClient client;
};

TEST_F(BrokenServer, EveryFaultEndsInADecisionWithABoundedLog) {
    struct Case {
        const char* what;
        std::function<Reply(const Request&)> answer;
        const char* decision;
    };
    const auto onMode = [](const std::string& mode, std::function<Reply(const Request&)> broken) {
        // Only the named query goes wrong and the rest get normal answers, so the decision can be
        // put down to that one fault. Both values are captured by copy because the returned
        // function outlives this call.
        return [mode, broken](const Request& r) { return modeOf(r) == mode ? broken(r) : normal(r); };
    };
    // 8 << 20 is 8388608 bytes. The case below captures this string by reference, so it must
    // outlive the servers started in the loop.
    const std::string huge(8U << 20U, 'x');
    const Case cases[] = {
        {"a server that works", normal, "StartButton"},
        {"404 everywhere", [](const Request&) { return status(404, "<html>Not Found</html>"); },
         "AlertNetwork"},
        {"503 on the property query", onMode("Property", [](const Request&) { return status(503); }),
         "AlertNetwork"},
        {"204 with no body", onMode("CommonInfo", [](const Request&) { return status(204); }),
         "AlertNetwork"},
        {"an object instead of a list", onMode("Property", [](const Request&) { return status(200, "{}"); }),
         "AlertNetwork"},
        {"a list of numbers", onMode("CommonInfo", [](const Request&) { return status(200, "[1,2,3]"); }),
         "AlertNetwork"},
        {"a truth value that is neither",
         onMode("Property",
                [](const Request&) { return status(200, R"([{"Bundle":"All","Maintenance":"Yes"}])"); }),
         "AlertNetwork"},
        {"a body of 8 MiB", onMode("CommonInfo", [&huge](const Request&) { return status(200, huge); }),
         "AlertNetwork"},
        {"a 900 KB notification",
         onMode("Nortification",
                [](const Request&) {
                    // The two raw strings supply the quotes round the long text, so this is valid
                    // JSON with one entry; size alone must not turn news into a network alert.
                    return status(200, R"([{"DiscriptJP":")" + std::string(900000, 'n') +
                                           R"(","DiscriptEN":"x"}])");
                }),
         "AlertNews"},
        {"a 3 KB country code",
         onMode("country", [](const Request&) { return status(200, std::string(3000, 'J')); }),
         "StartButton"},
        {"a stall past the time-out",
         onMode("CommonInfo",
                [](const Request& r) {
                    Reply reply = normal(r);
                    reply.stallSeconds = 60.0;
                    return reply;
                }),
         "AlertNetwork"},
        {"a trickle of a byte a second",
         onMode("Property",
                [](const Request& r) {
                    Reply reply = normal(r);
                    // Bytes keep coming, about three before the time-out, so a limit that only
                    // watched for silence would not end this request; the limit has to cover the
                    // whole transfer.
                    reply.bytesPerSecond = 1.0;
                    return reply;
                }),
         "AlertNetwork"},
        {"a reset before any answer",
         onMode("CommonInfo",
                [](const Request&) {
                    return Reply{"", 0.0, 0.0, true};
                }),
         "AlertNetwork"},
        {"a reset in the middle of the body",
         onMode("Property",
                [](const Request& r) {
                    Reply reply = normal(r);
                    // Half of the whole answer, headers counted, goes out before the reset. What
                    // arrives is the start of a good answer and must not pass for a complete one.
                    reply.bytes.resize(reply.bytes.size() / 2);
                    reply.reset = true;
                    return reply;
                }),
         "AlertNetwork"},
        {"bytes that are not HTTP", [](const Request&) { return Reply{binaryBytes(5000)}; }, "AlertNetwork"},
        {"a binary body",
         onMode("CommonInfo", [](const Request&) { return status(200, binaryBytes(70000)); }),
         "AlertNetwork"},
        {"control characters",
         onMode("Property",
                [](const Request&) {
                    // Escape sequences that clear and colour a terminal, then bell, backspace, DEL
                    // and a C1 control in UTF-8. Logged raw, they and the 20000 line breaks would
                    // reach the log checks below.
                    return status(200,
                                  "\x1b[2J\x1b[31mError\r\n\x07\x08\x7f\xc2\x9b" + std::string(20000, '\n'));
                }),
         "AlertNetwork"},
        {"a redirect that stays on this server",
         [](const Request& r) {
             // A request for /a is sent to /moved/a, whose prefix then earns the normal answer.
             // Status 307 makes the client repeat the method and the form, so modeOf still finds
             // the Mode; a 302 may turn a POST into a GET and lose it.
             return r.path.rfind("/moved", 0) == 0 ? normal(r)
                                                   : status(307, "", "Location: /moved" + r.path + "\r\n");
         },
         "StartButton"},
        {"a redirect away from loopback over plain http",
         onMode(
             "CommonInfo",
             [](const Request&) { return status(302, "", "Location: http://info.example.invalid/x\r\n"); }),
         "AlertNetwork"},
        {"a redirect to itself",
         onMode("Property", [](const Request& r) { return status(307, "", "Location: " + r.path + "\r\n"); }),
         "AlertNetwork"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        resetGameStatics();
        log.clear();
        ScriptedHttpServer server(c.answer);
        ASSERT_GT(server.port(), 0);
        makeEngine();
        // The address and time-out go in before Main is instantiated, so the app's first query
        // already goes to this server.
        AppConfig::of(*engine).publisherServer = server.url();
        AppConfig::of(*engine).publisherTimeOut = timeOut;
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        // Four requests one after another, each given up at its time-out; then the alert or the consent
        // chain's few seconds. The bound is generous: it only ends a run that would never decide.
        EXPECT_EQ(decide(4.0 * timeOut + 60.0), c.decision);
        for (const std::string& line : log.lines()) {
            EXPECT_LE(line.size(), longestLine) << line.substr(0, 200);
            for (const char ch : line) {
                // char may be signed, and then the bytes of UTF-8 text, 0x80 and up, would be
                // negative and fail the test for < 0x20. Tab and line break count as control bytes
                // here too.
                const auto b = static_cast<unsigned char>(ch);
                ASSERT_FALSE(b < 0x20 || b == 0x7f)
                    << "a raw control byte " << static_cast<int>(b) << " in the log: " << line.substr(0, 200);
            }
        }
        server.stop();
    }
}

} // namespace
} // namespace qb::test
