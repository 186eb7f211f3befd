// What the publisher's server sends reaches the log only as a short, printable excerpt, and an error answer
// counts for nothing, whatever its body says.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/core/FixedWallClock.h"
#include "shell/DataMng.h"

#include <algorithm>
#include <string>

namespace qb::test {
namespace {

class MibracServerAnswers : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        fake.answerNormally();
        http = &fake;
    }
    void start() {
        makeEngine();
        // At UTC+0 the time zone says nothing, so only the answer could set the country.
        engine->provide<WallClock>(std::make_shared<FixedWallClock>(3 * 3600));
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        step(1.0);
    }
    void restart() {
        engine.reset();
        resetGameStatics();
        log.clear();
    }
    FakeHttpClient fake;
};

TEST_F(MibracServerAnswers, ErrorPageIsNoCountryCode) {
    info.timeZoneOffsetSeconds = 0;
    DataMng::Area = "earlier";
    fake.answers["country"] = {false, "US", "HTTP 404"};
    start();
    EXPECT_EQ(DataMng::Area, "earlier");
    EXPECT_FALSE(logged("country_code"));
    EXPECT_TRUE(logged("LanguageSetting: earlier"));
}

TEST_F(MibracServerAnswers, LoggedBodiesAreShortAndPrintable) {
    // A whole page of a misconfigured server, with bytes that would drive a terminal.
    std::string page = "Error \x1b]0;pwned\x07\x1b[2J\r\n";
    page += std::string(1'200'000, 'x');
    struct Case {
        const char* key = nullptr;
        FakeHttpClient::Answer answer;
    };
    const Case cases[] = {
        {"CommonInfo", {true, page}},
        {"Property", {true, page}},
        {"Nortification", {true, page}},
        {"Property", {true, "<html>\x1b[31m" + std::string(500'000, 'y')}},
        {"CommonInfo",
         {true, R"([{"Kind":"iPadModel","Data":")" + std::string(100'000, 'z') + "\x1b[5m\"}]"}},
        {"Nortification", {false, "", "Failed to connect: \x1b[2J" + std::string(300'000, 'w')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        restart();
        fake.answerNormally();
        fake.answers[c.key] = c.answer;
        start();
        bool quoted = false;
        for (const std::string& line : log.lines()) {
            EXPECT_LE(line.size(), 300U) << line.substr(0, 80);
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) {
                return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
            })) << line.substr(0, 80);
            quoted = quoted || line.find("bytes in all") != std::string::npos;
        }
        EXPECT_TRUE(quoted);
    }
}

} // namespace
} // namespace qb::test
