#pragma once
// The auto-play bot's trip between two runs (a development helper, like the bot itself): in
// the "Shop" scene it spends the record's brains on weapon upgrades by pressing the weapon
// cards' buy buttons, one press at a player's pace, then the shop's back button; in the
// "MainMenu" it presses the play button, and the run that follows is the bot's. It lives on
// a persistent object and reports what it bought in the headless run summary.
//
// Which upgrade: among the cards whose weapon the player has (unlocked), below its top level
// and within the brains, the lowest level first (a weapon behind the others is where one
// upgrade helps most), then the cheapest, then the Pistol (every run starts with it).
// Main thread only.
#include "engine/Object.h"
#include "engine/Summary.h"

#include <array>

namespace game {

class BuyUpgradeButton;

class BotShopper : public engine::Component, public engine::ISummaryProvider {
public:
    // Frames between two presses (a player's tap, and time for the card to redraw).
    int framesPerPress = 12;

    // --- what it did (the summary's "shop") ---
    int brainsBefore = -1;
    int brainsSpent = 0;
    int upgrades = 0;
    // Upgrades bought per WeaponTypes value.
    std::array<int, 12> bought{};
    // It pressed the shop's back button, and the main menu's play button.
    bool leftShop = false;
    bool startedRun = false;

    // Makes the one shopper of the process (a persistent object), or returns it.
    static BotShopper* Ensure(engine::Engine& e);
    static BotShopper* Get() { return instance_; }

    void Update() override;
    void OnDestroy() override;
    void AddToSummary(nlohmann::json& summary) const override;

    // The card it would press now, or nullptr when nothing more is worth buying.
    BuyUpgradeButton* Choose() const;

private:
    void InShop();
    void InMainMenu();
    static inline BotShopper* instance_ = nullptr;
    int wait_ = 0;
    // The level the last pressed card's weapon had before the press (a press that buys
    // nothing ends the visit instead of pressing again).
    int pressedType_ = -1;
    int pressedLevel_ = 0;
};

} // namespace game
