/*
 * Builds a popup on a canvas of its own and fills it once from the local store and the settings,
 * either with achievement badges or with the rows of one leaderboard. Open closes an overlay still
 * showing, registers the new one in current and counts what it draws in the public counters. The
 * contents are a snapshot, so a later unlock or score shows only after opening again. Pressing
 * outside, the close button, Escape and the pad's B button all end in Close.
 */
#include "game/services/GamesServiceOverlay.h"

#include "engine/Input.h"
#include "engine/ui/Widgets.h"
#include "game/services/GamesServiceSettings.h"
#include "game/services/LocalGamesService.h"

#include <cstdio>

namespace game {

namespace ui = engine::ui;
using engine::Vector2;

namespace {

constexpr int SortingOrder = 900;

// Shortens whole thousands to fit a badge: 5000 gives "5K" and 1000000 gives "1000K", while 1500
// stays "1500" because dropping its remainder would show a wrong target.
std::string Number(int64_t v) {
    char b[32];
    if (v >= 1000 && v % 1000 == 0)
        std::snprintf(b, sizeof b, "%lldK", static_cast<long long>(v / 1000));
    else
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(v));
    return b;
}

// One achievement badge: a lit star with the target when unlocked, a dim disc otherwise.
void Badge(engine::Engine& e, engine::Transform* row, float x, const std::string& label,
           bool unlocked) {
    ui::Image* disc = ui::CreateImage(e, row, "Badge", ui::Anchor::Left, {x, 0}, {112, 44},
                                      unlocked ? ui::Theme::Yellow : ui::Theme::NightLight);
    disc->cornerRadius = 22;
    disc->outlineWidth = 4;
    disc->outlineColor = ui::Theme::Ink;
    if (unlocked) {
        disc->gradientBottom = {0.95f, 0.75f, 0.4f, 1};
        ui::Image* star = ui::CreateImage(e, disc->transform(), "Star", ui::Anchor::Left, {6, 0},
                                          {32, 32}, ui::Theme::Orange, ui::ImageShape::Star);
        star->outlineWidth = 3;
        star->outlineColor = ui::Theme::Ink;
    }
    // The unlocked label is 64 wide instead of 96 because the star takes the left end of the disc:
    // 6 + 32 = 38 of 112, which leaves 74 less the right margin of 8.
    ui::Text* t = ui::CreateText(e, disc->transform(), "Target", ui::Anchor::Right, {-8, 0},
                                 {unlocked ? 64.0f : 96.0f, 40}, label, 24, ui::Fonts::Digits,
                                 unlocked ? ui::Theme::Ink : ui::Theme::Grey);
    t->minFontSize = 14;
}

// Writes only the title of a tiered kind; its badges go in a separate rect that starts at x 410,
// past the title's end at 44 + 360 = 404.
void Row(engine::Engine& e, engine::Transform* card, float y, const std::string& title) {
    ui::Text* name = ui::CreateText(e, card, "Name", ui::Anchor::TopLeft, {44, y}, {360, 46}, title,
                                    26, ui::Fonts::Hud, ui::Theme::TextLight, 3);
    name->alignment = ui::TextAlign::Left;
    name->minFontSize = 16;
}

} // namespace

GamesServiceOverlay* GamesServiceOverlay::Current() {
    return current;
}

GamesServiceOverlay* GamesServiceOverlay::Open(engine::Engine& e, Screen screen,
                                               const LocalGamesService& store,
                                               const GamesServiceSettings& s) {
    // Closed before current is overwritten, otherwise two popups would be up and Current would
    // know just the newer one.
    if (current)
        current->Close();
    ui::Canvas* canvas = ui::CreateCanvas(e, "GamesServiceOverlay", SortingOrder);
    canvas->navigation = true;
    canvas->fit = ui::CanvasFit::Screen;
    canvas->gameObject()->DontDestroyOnLoad();
    auto* self = canvas->gameObject()->AddComponent<GamesServiceOverlay>();
    self->screen = screen;
    current = self;

    const bool achievements = screen == Screen::Achievements;
    const Vector2 size = achievements ? Vector2{1180, 610} : Vector2{760, 600};
    self->popup = ui::CreatePopup(e, canvas->transform(), "GamesServicePopup", size,
                                  achievements ? "ACHIEVEMENTS" : "LEADERBOARD");
    self->popup->onPressOutside.Add([self] { self->Close(); });
    engine::Transform* card = self->popup->transform()->Find("Card");

    if (achievements) {
        // Eight rows step by 46 + 6 = 52: the last is at 66 + 7 * 52 = 430, and y leaves the loop
        // at 482, where the two single achievements go on.
        float y = 66;
        const float rowH = 46;
        for (size_t i = 0; i < GamesServiceSettings::TieredNames.size(); ++i) {
            Row(e, card, y, s.titles[i]);
            engine::Transform* row =
                ui::CreateRect(e, card, "Tiers", ui::Anchor::TopLeft, {410, y}, {750, rowH})
                    ->transform();
            // Ids and targets are walked by the same k, which relies on the settings loader having
            // refused arrays of different lengths. The Android ids are the ones looked up, so the
            // store must have been filled with those.
            const std::vector<std::string>& ids = GamesServiceSettings::Ids(s.androidKeys, i);
            for (size_t k = 0; k < ids.size(); ++k) {
                const bool on = store.IsUnlocked(ids[k]);
                // Badges are 112 wide and 120 apart, so six end at 5 * 120 + 112 = 712 inside the
                // row's 750; a seventh would end at 832.
                Badge(e, row, static_cast<float>(k) * 120.0f, Number(s.targets[i][k]), on);
                self->unlockedShown += on ? 1 : 0;
                ++self->achievementsShown;
            }
            y += rowH + 6;
        }
        // The order matters: j picks the id here and the title at 8 + j, so recovery must pair
        // with titles[8] and airstrike with titles[9].
        const std::string* singles[] = {&s.androidKeys.NearDeathRecoveryKey,
                                        &s.androidKeys.NearDeathAirstrikeKey};
        for (size_t j = 0; j < 2; ++j) {
            const float x = j == 0 ? 44.0f : 620.0f;
            ui::Text* name =
                ui::CreateText(e, card, "Name", ui::Anchor::TopLeft, {x, y + 6}, {400, 50},
                               s.titles[8 + j], 26, ui::Fonts::Hud, ui::Theme::TextLight, 3);
            name->alignment = ui::TextAlign::Left;
            engine::Transform* row = ui::CreateRect(e, card, "Single", ui::Anchor::TopLeft,
                                                    {x + 410, y + 6}, {120, rowH})
                                         ->transform();
            const bool on = store.IsUnlocked(*singles[j]);
            Badge(e, row, 0, on ? "1/1" : "0/1", on);
            self->unlockedShown += on ? 1 : 0;
            ++self->achievementsShown;
        }
        char counted[64];
        std::snprintf(counted, sizeof counted, "%d of %d unlocked", self->unlockedShown,
                      self->achievementsShown);
        ui::Text* summary =
            ui::CreateText(e, card, "Summary", ui::Anchor::BottomLeft, {44, -28}, {500, 40},
                           counted, 26, ui::Fonts::Hud, ui::Theme::Yellow, 3);
        summary->alignment = ui::TextAlign::Left;
    } else {
        ui::Text* title =
            ui::CreateText(e, card, "Board", ui::Anchor::Top, {0, 66}, {680, 44},
                           s.leaderboardTitle, 30, ui::Fonts::Hud, ui::Theme::Yellow, 3);
        title->minFontSize = 18;
        // The rows are drawn in the store's order, highest score first, so index 0 is the record
        // and gets the orange bar.
        const std::vector<LocalGamesService::Score>& scores = store.Scores(s.leaderboardIdGP);
        float y = 118;
        for (size_t i = 0; i < scores.size(); ++i) {
            ui::Image* line = ui::CreateImage(e, card, "Score", ui::Anchor::Top, {0, y}, {660, 38},
                                              i == 0 ? ui::Theme::Orange : ui::Theme::NightLight);
            line->cornerRadius = 16;
            line->outlineWidth = 3;
            line->outlineColor = ui::Theme::Ink;
            char rank[24];
            std::snprintf(rank, sizeof rank, "%zu", i + 1);
            ui::CreateText(e, line->transform(), "Rank", ui::Anchor::Left, {14, 0}, {50, 34}, rank,
                           26, ui::Fonts::Digits, ui::Theme::TextLight, 2);
            ui::Text* date = ui::CreateText(e, line->transform(), "Date", ui::Anchor::Left, {80, 0},
                                            {300, 34}, "You  " + scores[i].date, 22,
                                            ui::Fonts::Body, ui::Theme::TextLight, 2);
            date->alignment = ui::TextAlign::Left;
            ui::Text* n = ui::CreateText(e, line->transform(), "Kills", ui::Anchor::Right, {-18, 0},
                                         {220, 34}, std::to_string(scores[i].score) + " kills", 26,
                                         ui::Fonts::Digits, ui::Theme::TextLight, 2);
            n->alignment = ui::TextAlign::Right;
            y += 42;
            ++self->scoresShown;
        }
        if (scores.empty())
            ui::CreateText(e, card, "Empty", ui::Anchor::Center, {0, 0}, {600, 60},
                           "No score yet: play a run!", 30, ui::Fonts::Hud, ui::Theme::Grey, 3);
    }
    ui::Button* close = ui::CreateButton(e, card, "btnClose", ui::Anchor::BottomRight, {-34, -18},
                                         {200, 56}, "CLOSE", ui::Theme::Red, 28);
    close->onClick.Add([self] { self->Close(); });
    canvas->firstSelected = close;
    self->popup->Show();
    return self;
}

// Forgets the overlay before asking the engine to destroy it, so Current returns nullptr at once,
// whenever the object really goes.
void GamesServiceOverlay::Close() {
    if (current == this)
        current = nullptr;
    engine().Destroy(gameObject());
}

void GamesServiceOverlay::Update() {
    engine::Input& in = engine().input();
    if (in.GetKeyDown(engine::Key::Escape) || in.GetButtonDown(engine::PadButton::B))
        Close();
}

// Covers an end that did not come through Close. The check against this matters when Open has
// replaced an overlay: if the old one's OnDestroy runs after the new one is registered, it must
// not clear the new pointer.
void GamesServiceOverlay::OnDestroy() {
    if (current == this)
        current = nullptr;
}

} // namespace game
