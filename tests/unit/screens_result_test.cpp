#include "ScreensFixture.h"

#include "platform/services/Clipboard.h"
#include "platform/standins/DesktopLeaderboard.h"
#include "platform/standins/DesktopShareSheet.h"
#include "screens/RankingMng.h"
#include "screens/ResultMenu.h"
#include "screens/ResultMng.h"
#include "shell/UiMng.h"

#include <algorithm>

namespace qb::test {
namespace {

using ResultScreen = ScreensFixture;

// Keeps what it is given, or refuses it as a session without a clipboard owner would.
class RecordingClipboard final : public Clipboard {
  public:
    explicit RecordingClipboard(bool accepts = true) : accepts_(accepts) {}
    bool setText(const std::string& text) override {
        // Recorded before the answer is given, so a refusing clipboard still shows what it was
        // offered.
        texts.push_back(text);
        return accepts_;
    }
    std::vector<std::string> texts;

  private:
    bool accepts_;
};

// Looks at the object itself, then down through its children, and stops at the first hit. The
// whole text must match, not a part of it.
bool holdsText(const SceneObject& obj, const std::string& text) {
    if (obj.text && obj.text->text == text) {
        return true;
    }
    const auto& children = obj.children();
    return std::any_of(children.begin(), children.end(),
                       [&text](const auto& child) { return holdsText(*child, text); });
}

TEST_F(ResultScreen, BestTimeOnlyWhenStrictlyBetter) {
    struct Case {
        int mode;
        // 9999 is also what a mode without a stored best reads as, which the check of the other
        // mode below relies on.
        float stored;
        float time;
        bool newBest;
        std::int64_t reported; // whole milliseconds, never rounded up
        int shownBest;
    };
    // An equal time is no new best, and neither is 10000.5 against the initial 9999. Reported
    // times are cut to whole milliseconds: 12.3456 s is 12345.6 ms and goes out as 12345. The best
    // on screen is cut to whole seconds, so 29.999 shows 29.
    const std::vector<Case> cases = {
        {1, 9999.0F, 12.5F, true, 12500, 12},    {1, 12.5F, 12.5F, false, 0, 12},
        {1, 9999.0F, 10000.5F, false, 0, 9999},  {1, 30.0F, 29.999F, true, 29999, 29},
        {1, 9999.0F, 12.3456F, true, 12345, 12}, // 12345.6 ms
        {0, 9999.0F, 23.4567F, true, 23456, 23}, // 23456.7 ms
        {0, 9999.0F, 12.7F, true, 12700, 12},    // in single precision exactly 12700
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", time " << c.time);
        // Every case gets a fresh engine. The calls stay balanced: the first TearDown answers the
        // SetUp the framework has already run, and the framework's own TearDown answers the last
        // SetUp.
        TearDown();
        SetUp();
        settings.clear();
        toStartMenu();
        const std::string key = "recBestScr" + std::to_string(c.mode);
        // Swaps 0 and 1, so it fits the two solo modes only.
        const std::string other = "recBestScr" + std::to_string(1 - c.mode);
        settings.setFloat(key, c.stored);
        GmMng::StgNo = c.mode;
        GmMng::ScrTime = c.time;
        // One pair of card 3, which the result must enter in the collection as recClctCard3, with
        // or without a new best.
        GmMng::CardBox = {3, 3};
        auto board = std::make_shared<DesktopLeaderboard>();
        // Has to come before the scene is made: no frame runs between instantiate and the checks,
        // so the score is submitted while the scene is being set up.
        engine->provide<Leaderboard>(board);
        SceneObject* result = engine->instantiate("ResultScene");
        const auto* mng = result->getComponent<ResultMng>();
        EXPECT_EQ(mng->NewRec->enabled, c.newBest);
        EXPECT_FLOAT_EQ(settings.getFloat(key), c.newBest ? c.time : c.stored);
        // A new best in one mode must leave the other mode's record alone.
        EXPECT_FLOAT_EQ(settings.getFloat(other), 9999.0F);
        // ASSERT, because the first entry is read just below.
        ASSERT_EQ(board->submitted.size(), c.newBest ? 1U : 0U);
        if (c.newBest) {
            EXPECT_EQ(board->submitted[0].score, c.reported);
            // Each solo mode has a board of its own.
            EXPECT_EQ(board->submitted[0].leaderboardId, c.mode == 0 ? AppConfig::of(*engine).leaderboard_8
                                                                     : AppConfig::of(*engine).leaderboard_16);
        }
        const int best = c.shownBest;
        // Slot 0 holds the ones and slot 2 the hundreds, which stays blank below 100. A best of 12
        // gives the digit 2 and no hundreds; 9999 gives 9 in both, since 9999 / 100 % 10 is 9.
        EXPECT_EQ(mng->BestDigs[0]->image, UiMng::bestNums[static_cast<std::size_t>(best % 10)]);
        EXPECT_EQ(mng->BestDigs[2]->image,
                  best >= 100 ? UiMng::bestNums[static_cast<std::size_t>(best / 100 % 10)] : nullptr);
        EXPECT_EQ(settings.getInt("recClctCard3"), 1);
    }
}

// A two-digit count moves its digit holder right, so that the pair of digits stays centred.
TEST_F(ResultScreen, TwoDigitCountsShiftTheirHolder) {
    struct Case {
        int tavi;
        int tomu;
    };
    // Ten is the first count that shifts. The pairs put it on either side of a nine, so each
    // holder is seen to move without the other.
    const Case cases[] = {{10, 9}, {9, 10}, {0, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tavi << " : " << c.tomu);
        TearDown();
        SetUp();
        toStartMenu();
        GmMng::StgNo = 2;
        GmMng::TaviCnt = c.tavi;
        GmMng::TomuCnt = c.tomu;
        const auto* mng = engine->instantiate("ResultScene")->getComponent<ResultMng>();
        EXPECT_FLOAT_EQ(mng->TaviDigObj->localPosition.x, c.tavi >= 10 ? 0.08F : 0.0F);
        EXPECT_FLOAT_EQ(mng->TomuDigObj->localPosition.x, c.tomu >= 10 ? 0.08F : 0.0F);
        // Slot 1 is the tens digit. Each two-digit count used here lies between 10 and 18, so that
        // digit is a 1; a single-digit count leaves the slot empty.
        EXPECT_EQ(mng->TaviDigs[1]->image, c.tavi >= 10 ? UiMng::gameNums[1] : nullptr);
        EXPECT_EQ(mng->TomuDigs[1]->image, c.tomu >= 10 ? UiMng::gameNums[1] : nullptr);
    }
}

// With the sound switched off the result screen stays silent, and leaving it does not bring the music back.
TEST_F(ResultScreen, SoundSwitchGovernsTheJingleAndTheMusicAfterwards) {
    // Both ways out are tried with the sound on and off, as each of them has to deal with the
    // music on leaving.
    for (const bool soundOn : {true, false}) {
        for (const char* exit : {"BackBtn", "ClctBtn"}) {
            SCOPED_TRACE(testing::Message() << (soundOn ? "sound on, " : "sound off, ") << exit);
            TearDown();
            SetUp();
            settings.clear();
            toStartMenu();
            if (!soundOn) {
                tap("SoundBtn");
            }
            // The flag is stored the other way round: 0 means the music is on, 1 means it is off.
            ASSERT_EQ(settings.getInt("setBgmFlag"), soundOn ? 0 : 1);
            DataMng::mainBgm->setVolume(0.0F); // as the clear's fade leaves it
            // The start menu may already have played sounds, so the checks compare with these
            // counts instead of expecting fixed totals.
            const int bgmPlays = audio.playCount("bgm");
            const int jinglePlays = audio.playCount("jingle");
            GmMng::StgNo = 0;
            GmMng::ScrTime = 40.0F;
            SceneObject* result = engine->instantiate("ResultScene");
            // The jingle starts while the scene is being made; no frame has run yet.
            EXPECT_EQ(audio.playCount("jingle") - jinglePlays, soundOn ? 1 : 0);
            closeAds();
            tap(exit);
            step(0.2);
            // Leaving destroys the result object instead of hiding it. The old pointer is only
            // handed to isAlive and not read through.
            EXPECT_FALSE(engine->scene().isAlive(result));
            EXPECT_EQ(DataMng::mainBgm->isPlaying(), soundOn);
            EXPECT_EQ(audio.playCount("bgm") - bgmPlays, soundOn ? 1 : 0);
            if (soundOn) {
                // Starting the music again is not enough: the volume was at 0, so leaving must
                // also bring it back to full or nothing would be heard.
                EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), 1.0F);
            }
        }
    }
}

TEST_F(ResultScreen, LeaderboardAnswersAreOnlyLogged) {
    toStartMenu();
    auto board = std::make_shared<DesktopLeaderboard>(std::set<std::string>{"known"});
    engine->provide<Leaderboard>(board);
    RankingMng::ReportScore(*engine, 4200, 2);
    // The report itself is logged at once, before any answer.
    EXPECT_TRUE(logged("スコア 4200 を次の Leaderboard に報告します。"));
    EXPECT_EQ(board->submitted.at(0).leaderboardId, "");
    EXPECT_FALSE(logged("スコア報告は失敗しました")); // the answer comes later
    step(0.5);
    EXPECT_TRUE(logged("スコア報告は失敗しました"));
}

// The expected texts are spelled out in full here, so that the later checks can compare with
// shareMessage() itself.
TEST_F(ResultScreen, ShareMessages) {
    EXPECT_EQ(ResultMenu::formatSeconds(75.5F), "75.50");
    EXPECT_EQ(ResultMenu::formatSeconds(1234.5F), "1,234.50");
    // Seconds are rounded to two places before the thousands are grouped: 999.999 becomes
    // 1,000.00, comma included. This differs from the leaderboard's milliseconds, which are cut.
    EXPECT_EQ(ResultMenu::formatSeconds(999.999F), "1,000.00");
    struct Case {
        int mode;
        float time;
        int tavi;
        int tomu;
        bool japanese;
        std::string message;
    };
    // Solo modes use the time and mode 2 uses the counts; the unused values are passed as 0. Equal
    // counts are a draw, 10 to 8 goes to the first player and 7 to 11 to the second. The row with
    // 1 and 17 is there for the English singular, "1 card".
    const std::vector<Case> cases = {
        {0, 75.5F, 0, 0, true,
         "クイベット【8まいモード】を75.50秒でクリアしたよ！ #フェノウ #Fennow #Quibbet"},
        {1, 12345.5F, 0, 0, true,
         "クイベット【16まいモード】を12,345.50秒でクリアしたよ！ #フェノウ #Fennow #Quibbet"},
        {2, 0, 9, 9, true, "クイベットで対戦したよ！先攻 9枚：後攻 9で引き分け！ #フェノウ #Fennow #Quibbet"},
        {2, 0, 10, 8, true,
         "クイベットで対戦したよ！先攻 10枚：後攻 8で先攻の勝ち！ #フェノウ #Fennow #Quibbet"},
        {2, 0, 7, 11, true,
         "クイベットで対戦したよ！先攻 7枚：後攻 11で後攻の勝ち！ #フェノウ #Fennow #Quibbet"},
        {0, 75.5F, 0, 0, false, "I cleared Quibbet [8-card mode] in 75.50 seconds! #Fennow #Quibbet"},
        {1, 12345.5F, 0, 0, false, "I cleared Quibbet [16-card mode] in 12,345.50 seconds! #Fennow #Quibbet"},
        {2, 0, 9, 9, false,
         "We played Quibbet together! First player 9 cards, second player 9: it's a draw! #Fennow #Quibbet"},
        {2, 0, 10, 8, false,
         "We played Quibbet together! First player 10 cards, second player 8: the first player wins! "
         "#Fennow #Quibbet"},
        {2, 0, 1, 17, false,
         "We played Quibbet together! First player 1 card, second player 17: the second player wins! "
         "#Fennow #Quibbet"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultMenu::shareMessage(c.mode, c.time, c.tavi, c.tomu, c.japanese), c.message);
    }
    // The share button hands on the message of the device's language.
    for (const std::string lang : {"ja", "en"}) {
        TearDown();
        SetUp();
        // Set before the start menu is reached, so the app runs in this language from the start.
        info.language = lang;
        toStartMenu();
        GmMng::StgNo = 2;
        GmMng::TaviCnt = 10;
        GmMng::TomuCnt = 8;
        engine->instantiate("ResultScene");
        // Provided after the scene exists but before the tap, which is early enough because the
        // sheet is first needed when the share goes out.
        auto sheet = std::make_shared<DesktopShareSheet>();
        engine->provide<ShareSheet>(sheet);
        closeAds();
        tap("ShareBtn");
        step(0.6);
        ASSERT_EQ(sheet->shared.size(), 1U) << lang;
        // The wording is settled by the table above, so this checks that the button passes the
        // right mode, counts and language.
        EXPECT_EQ(sheet->shared[0].message, ResultMenu::shareMessage(2, 0, 10, 8, lang == "ja")) << lang;
    }
}

TEST_F(ResultScreen, ShareOnEachPlatform) {
    struct Case {
        PlatformKind kind;
        std::string image; // in the app's folder
    };
    // The picture goes to the persistent folder on Android and to the cache folder on iPhone.
    // Other platforms share without one.
    const std::vector<Case> cases = {{PlatformKind::Android, "/files/screenshotR.png"},
                                     {PlatformKind::IPhone, "/Library/Caches/screenshotR.png"},
                                     {PlatformKind::Other, ""}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const std::string app = tempDir + "/app";
        const std::string image = c.image.empty() ? "" : app + c.image;
        info.kind = c.kind;
        // Other platforms are given folders too, so their missing picture comes from the platform
        // kind and not from an empty path.
        info.persistentDataPath = app + (c.kind == PlatformKind::IPhone ? "/Documents" : "/files");
        info.temporaryCachePath = app + (c.kind == PlatformKind::IPhone ? "/Library/Caches" : "/cache");
        // The log checks below must see this case's lines only.
        log.clear();
        toStartMenu();
        GmMng::StgNo = 0;
        GmMng::ScrTime = 75.5F;
        engine->instantiate("ResultScene");
        auto sheet = std::make_shared<DesktopShareSheet>();
        engine->provide<ShareSheet>(sheet);
        auto clipboard = std::make_shared<RecordingClipboard>();
        engine->provide<Clipboard>(clipboard);
        closeAds();
        tap("ShareBtn");
        EXPECT_TRUE(active("InstGameObj"));
        // Brackets the wait between tap and sheet: nothing has been shared after 0.4 s, and after
        // 0.6 s exactly one share has. The "sharing" picture is up in the meantime.
        step(0.4);
        EXPECT_TRUE(sheet->shared.empty());
        step(0.2);
        ASSERT_EQ(sheet->shared.size(), 1U) << platformName(c.kind);
        EXPECT_EQ(sheet->shared[0].imagePath, image);
        EXPECT_EQ(sheet->shared[0].link, AppConfig::of(*engine).shareLink);
        // The message goes to the clipboard as well as to the sheet, and only once.
        EXPECT_EQ(clipboard->texts,
                  std::vector<std::string>{ResultMenu::shareMessage(0, 75.5F, 0, 0, false)});
        // The capture went to the same file the sheet is given (no renderer here, so it is only logged).
        EXPECT_EQ(logged("cannot capture " + image), !image.empty());
        // The log names what went out, without the folder.
        EXPECT_TRUE(logged("Share sheet (desktop stand-in) opened: message \"" +
                           ResultMenu::shareMessage(0, 75.5F, 0, 0, false) + "\", picture " +
                           (image.empty() ? "none" : "screenshotR.png")));
        EXPECT_EQ(find("SharePicture"), nullptr); // nothing was written, so nothing to show
        tap(DesktopShareSheet::closeName);
        step(0.1);
        EXPECT_FALSE(active(DesktopShareSheet::dialogName));
    }
}

TEST_F(ResultScreen, ShareDialogShowsAWrittenPicture) {
    const std::string dir = tempDir + "/share-picture";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/screenshotR.png";
    // Just a PNG header: the dialog needs the picture's size, the renderer its pixels.
    const unsigned char head[] = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
                                  'R',  0,   0,   0x02, 0xD0, 0,    0,    0x05, 0x00, 8, 6, 0,  0,   0};
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the dialog opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
    toStartMenu();
    DesktopShareSheet sheet;
    sheet.share(engine->scene(), "msg", "link", file);
    SceneObject* picture = find("SharePicture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image->image, nullptr);
    EXPECT_EQ(picture->image->image->path, file);
    // The dialog scales the picture to a height of 1.3 in the scene; height times scale is checked
    // because neither is fixed alone.
    EXPECT_NEAR(picture->image->image->worldHeight() * picture->localScale.y, 1.3F, 1e-4F);
    // A second share gets a picture of its own: the file may have been rewritten in between.
    const Image* first = picture->image->image;
    sheet.share(engine->scene(), "msg", "link", file);
    frames(1);
    EXPECT_NE(find("SharePicture")->image->image->id, first->id);
}

TEST_F(ResultScreen, ShareDialogSaysWhetherTheMessageReachedTheClipboard) {
    struct Case {
        const char* what;
        std::shared_ptr<RecordingClipboard> clipboard; // null: the host has none
        const char* note;
    };
    // Refused and missing must read the same to the player: in both cases the message is not on
    // the clipboard.
    const std::vector<Case> cases = {
        {"taken", std::make_shared<RecordingClipboard>(true), DesktopShareSheet::copiedNote},
        {"refused", std::make_shared<RecordingClipboard>(false), DesktopShareSheet::notCopiedNote},
        {"none", nullptr, DesktopShareSheet::notCopiedNote}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        toStartMenu();
        // The engine is new for each case, so skipping this really leaves it without the clipboard
        // of the case before.
        if (c.clipboard) {
            engine->provide<Clipboard>(c.clipboard);
        }
        DesktopShareSheet sheet;
        sheet.share(engine->scene(), "msg", "link", "");
        const SceneObject* dialog = find(DesktopShareSheet::dialogName);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(holdsText(*dialog, c.note));
        if (c.clipboard) {
            // One entry even when refused: the dialog offers the message once and does not try
            // again.
            EXPECT_EQ(c.clipboard->texts, std::vector<std::string>{"msg"});
        }
    }
}

TEST_F(ResultScreen, LeavingDuringTheShareWaitSharesNothing) {
    toStartMenu();
    GmMng::StgNo = 2;
    engine->instantiate("ResultScene");
    auto sheet = std::make_shared<DesktopShareSheet>();
    engine->provide<ShareSheet>(sheet);
    closeAds();
    tap("ShareBtn");
    // Tapped with no time in between, so the share is still waiting when its screen goes.
    tap("BackBtn");
    // Longer than the 0.6 s after which a share would have gone out, so an empty list means it was
    // dropped and not just late.
    step(1.0);
    EXPECT_TRUE(sheet->shared.empty());
    // Leaving this way must still bring the music back, as it does without a share.
    EXPECT_TRUE(DataMng::mainBgm->isPlaying());
}

} // namespace
} // namespace qb::test
