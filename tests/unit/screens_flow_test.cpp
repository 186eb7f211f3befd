#include "ScreensFixture.h"

namespace qb::test {
namespace {

using ScreensFlow = ScreensFixture;

TEST_F(ScreensFlow, PrintDeal) {
    info.kind = PlatformKind::Android;
    info.language = "ja";
    for (int mode : {0, 2}) {
        resetGameStatics();
        settings.~MemorySettingsStore();
        new (&settings) MemorySettingsStore();
        toStartMenu(3);
        tap("ModeBtn" + std::to_string(mode));
        frames(2);
        std::printf("DEAL %d:", mode);
        for (int c : GmMng::CardBox) std::printf(" %d", c);
        std::printf("\n");
    }
}

} // namespace
} // namespace qb::test
