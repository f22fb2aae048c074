#pragma once
// The "DailyGift" scene: a calendar of fifteen days, one claim per calendar day, doubled by a
// rewarded advert; after a claim, a brains, diamonds or chest gift of the next day can be taken
// at once by another advert.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class DailyGiftItem;

class DailyGiftController : public engine::Component {
public:
    static constexpr int MaxDays = 15;
    static constexpr const char* RewardedPlacement = "RewDailyGift";
    static DailyGiftController* Instance;

    std::vector<DailyGiftItem*> items; // the fifteen days in order
    int _actualDay = 0;
    engine::ClipRef sndCoins;
    engine::AudioSource* Audio = nullptr;

    // A claim is due: the last claim (none, or a stored date that cannot be read) was before
    // today. A stored date in the future counts as today, so a clock set back costs one day at
    // most.
    static bool IsDailyGiftAvaliable();
    // Until the next midnight; zero with a log line while the gift is available.
    static int64_t TimeLeftForNext();

    void Awake() override;
    void OnDestroy() override;
    // Lays out the calendar and the claim panel.
    void Start() override;
    void Consume(int multiplyBy);
    void ConsumeDouble() { Consume(2); }
    // The next day's gift now (after a rewarded advert), then every panel hidden.
    void ConsumeNext();

private:
    void Play();
};

} // namespace game
