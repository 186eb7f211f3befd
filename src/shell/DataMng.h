// The owner of the card faces, the background music and the record defaults written at start-up.
#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace qb {

class AudioPlayer;
class SceneObject;
class SettingsStore;
struct Image;

// Owns the card faces, the background music and the record defaults written at start-up.
class DataMng final : public Component {
  public:
    // The two-sided board reads the identity list up to entry 34.
    static constexpr int minimumFaces = 35;
    // A solo mode's best time before its first clear, and the most a stored one can be.
    static constexpr float noBestTime = 9999.0F;

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static DataMng* mng;
    static std::string Area;
    static AudioPlayer* mainBgm;
    static SceneObject* mainBgmObj;
    static std::vector<const Image*> clctCards;
    static std::vector<int> cardNo;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    int cardCnt = 0;

    DataMng() = default;
    ~DataMng() override;
    DataMng(const DataMng&) = delete;
    DataMng& operator=(const DataMng&) = delete;
    DataMng(DataMng&&) = delete;
    DataMng& operator=(DataMng&&) = delete;

    void awake() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "DataMng"; }

    // The publisher checks are done: hand over to the ad start-up.
    void AdSetting();

    // A stored best time that no clear can leave (another type, not a number, zero or less, above the
    // default) would block every new record: it is put back to the default, and the log says so.
    static void repairBestTime(SettingsStore& store, int mode);

    static void resetStatics();

  private:
    void letGo();
    // What this instance published, if it did; compared with the class-wide members, never followed.
    const AudioPlayer* ownBgm_ = nullptr;
    const SceneObject* ownObj_ = nullptr;
};

} // namespace qb
