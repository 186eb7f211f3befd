// The start menu's manager, which shows the best times and keeps the music switch.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace qb {

struct ImageSlot;

// The start menu's manager: best times and the music switch. Lives for the whole run.
class StartMng final : public Component {
  public:
    StartMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~StartMng() override;
    StartMng(const StartMng&) = delete;
    StartMng& operator=(const StartMng&) = delete;
    StartMng(StartMng&&) = delete;
    StartMng& operator=(StartMng&&) = delete;

    static StartMng* mng; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    std::vector<ImageSlot*> BestDigs0;
    std::vector<ImageSlot*> BestDigs1;
    ImageSlot* SoundBtn = nullptr;

    void fields(FieldBinder& b) override;
    void start() override;
    void onDestroy() override;
    bool invoke(const std::string& operation) override;
    [[nodiscard]] const char* typeName() const override { return "StartMng"; }

    void BestCtr();
    void SoundCtr();
};

} // namespace qb
