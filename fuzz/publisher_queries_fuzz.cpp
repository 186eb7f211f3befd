// The start-up queries as a whole, with every answer from the fuzzer: status, transport failure, time-out
// and body. Whatever the server says, the app must come to a decision (one alert, or the start button)
// within the requests' time-outs, never show two alerts at once, and log no line of unbounded size.
#include "FuzzApp.h"
#include "FuzzInput.h"

#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "publisher/Mibrac.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qb;

// Answers requests in order from the fuzzer's list; past its end every request fails as refused.
class ScriptedHttpClient final : public HttpClient {
  public:
    struct Answer {
        enum class Kind { Ok, Status, Refused, TimeOut } kind = Kind::Refused;
        long status = 200;
        std::string body;
    };

    std::deque<Answer> answers;
    double now = 0.0;

    std::shared_ptr<HttpOperation> get(const std::string& /*url*/, int timeoutSeconds) override {
        return queue(timeoutSeconds);
    }
    std::shared_ptr<HttpOperation> post(const std::string& /*url*/, const HttpFields& /*fields*/,
                                        int timeoutSeconds) override {
        return queue(timeoutSeconds);
    }
    void poll() override {
        std::vector<Pending> still;
        std::vector<Pending> due;
        for (auto& p : pending_) {
            (p.dueAt <= now ? due : still).push_back(std::move(p));
        }
        pending_ = std::move(still);
        for (auto& p : due) {
            HttpOperation& op = *p.op;
            switch (p.answer.kind) {
            case Answer::Kind::Ok:
            case Answer::Kind::Status:
                op.status = p.answer.status;
                op.ok = op.status >= 200 && op.status < 300;
                op.error = op.ok ? std::string() : "HTTP " + std::to_string(op.status);
                op.body = std::move(p.answer.body);
                break;
            case Answer::Kind::Refused:
                op.error = "Connection refused";
                break;
            case Answer::Kind::TimeOut:
                op.error = "Timeout was reached";
                break;
            }
            op.done = true;
        }
    }
    [[nodiscard]] bool busy() const override { return !pending_.empty(); }

  private:
    struct Pending {
        std::shared_ptr<HttpOperation> op;
        Answer answer;
        double dueAt;
    };
    std::shared_ptr<HttpOperation> queue(int timeoutSeconds) {
        Answer a;
        if (!answers.empty()) {
            a = std::move(answers.front());
            answers.pop_front();
        }
        auto op = std::make_shared<HttpOperation>();
        // A stalled server holds the request until the client's time-out; everything else comes next frame.
        const double wait = a.kind == Answer::Kind::TimeOut ? static_cast<double>(timeoutSeconds) : 0.0;
        pending_.push_back(Pending{op, std::move(a), now + wait});
        return op;
    }
    std::vector<Pending> pending_;
};

constexpr std::array<const char*, 4> alertPanels = {"AlertNetwork", "AlertUpdate", "AlertMaintenance",
                                                    "AlertNews"};
// The button of each panel, in the order above.
constexpr std::array<const char*, 4> alertButtons = {"RetryButton", "StoreButton", "TwitterButton",
                                                     "CloseButton"};
constexpr std::size_t maxLogLine = std::size_t{8} * 1024;

ScriptedHttpClient::Answer answerOf(const std::string& part) {
    ScriptedHttpClient::Answer a;
    const auto control = part.empty() ? 0U : static_cast<unsigned char>(part[0]);
    a.body = part.size() > 1 ? part.substr(1) : std::string();
    switch (control % 8U) {
    case 4:
        a.kind = ScriptedHttpClient::Answer::Kind::Status;
        // 1xx to 5xx, plus a few that no server should send.
        a.status = static_cast<long>(control) * 3 - 100;
        break;
    case 5:
        a.kind = ScriptedHttpClient::Answer::Kind::Refused;
        break;
    case 6:
        a.kind = ScriptedHttpClient::Answer::Kind::TimeOut;
        break;
    default:
        a.kind = ScriptedHttpClient::Answer::Kind::Ok;
        break;
    }
    return a;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::FuzzInput(data, size).split(std::string_view("\0|", 2), 16);
    const std::string& header = parts[0];
    const auto at = [&](std::size_t i) {
        return i < header.size() ? static_cast<unsigned char>(header[i]) : 0U;
    };
    const PlatformKind kind = at(0) % 3 == 0   ? PlatformKind::Android
                              : at(0) % 3 == 1 ? PlatformKind::IPhone
                                               : PlatformKind::Other;
    const std::string language = at(1) % 2 == 0 ? "ja" : "en";
    ScriptedHttpClient http;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        http.answers.push_back(answerOf(parts[i]));
    }

    LogCapture log;
    fuzz::FuzzApp app(&http, kind, language);
    Engine& engine = app.engine();
    std::size_t logChecked = 0;
    const auto frame = [&] {
        // Long steps: what is fuzzed is what the answers lead to, not the animations on the way.
        const float dt = Engine::maxFrameStep;
        http.now = engine.time() + dt;
        engine.frame(dt);
        int shown = 0;
        for (const char* panel : alertPanels) {
            shown += app.active(panel) ? 1 : 0;
        }
        if (shown > 1) {
            fuzz::fail("two alerts at once");
        }
        for (; logChecked < log.lines().size(); ++logChecked) {
            if (log.lines()[logChecked].size() > maxLogLine) {
                fuzz::fail("a log line of " + std::to_string(log.lines()[logChecked].size()) + " bytes");
            }
        }
    };
    // Each round: the queries run to a decision, then the alert's own button is tapped (a retry asks
    // again, with the next answers).
    for (int round = 0; round < 3; ++round) {
        // Four requests, each at most its time-out, then the alert's or the consent chain's few seconds.
        const double limit = engine.time() + 4.0 * Mibrac::mng->timeOut + 30.0;
        int decided = -1;
        while (decided < 0) {
            if (engine.time() > limit) {
                fuzz::fail("no decision within the requests' time-outs");
            }
            frame();
            if (Mibrac::mng->querying()) {
                continue;
            }
            if (app.active("StartButton")) {
                decided = static_cast<int>(alertPanels.size());
            }
            for (std::size_t i = 0; i < alertPanels.size(); ++i) {
                if (app.active(alertPanels[i]) && app.active(alertButtons[i])) {
                    decided = static_cast<int>(i);
                }
            }
        }
        if (decided == static_cast<int>(alertPanels.size())) {
            break;
        }
        const bool tapLink = at(2 + static_cast<std::size_t>(round)) % 2 == 1;
        if (decided == 3 && tapLink && app.tap("CheckButton")) {
            frame();
        }
        app.tap(alertButtons[static_cast<std::size_t>(decided)]);
        // Update and maintenance hold the app where it is: their buttons only open a page.
        if (decided == 1 || decided == 2) {
            break;
        }
    }
    return 0;
}
