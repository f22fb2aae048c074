#include "engine/ui/Showcase.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {
template <class T> int CountAll(Engine& e) {
    int n = 0;
    for (GameObject* o : e.objects())
        if (o && o->GetComponent<T>())
            ++n;
    return n;
}
} // namespace

TEST(UiShowcase, ShowsEveryWidgetAndAnswersPointerAndKeys) {
    gmtest::UiFixture f;
    f.ui->LoadControls();
    BuildWidgetShowcase(f.e());
    f.h.Frames(30);
    EXPECT_GT(CountAll<Image>(f.e()), 20);
    EXPECT_GT(CountAll<Text>(f.e()), 15);
    EXPECT_GT(CountAll<Button>(f.e()), 8);
    EXPECT_EQ(CountAll<Slider>(f.e()), 2);
    EXPECT_EQ(CountAll<ScrollView>(f.e()), 1);
    EXPECT_EQ(CountAll<InputField>(f.e()), 1);
    EXPECT_GE(CountAll<Panel>(f.e()), 1);

    // The pause button opens the modal popup; it blocks the HUD's fire button under it.
    GameObject* pause = f.e().Find("Pause");
    ASSERT_NE(pause, nullptr);
    f.Tap(gmtest::UiFixture::Center(pause->GetComponent<Button>()), 1);
    f.h.Seconds(0.5);
    Panel* popup = f.ui->topModal();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->visible());
    Button* fire = f.e().Find("Fire")->GetComponent<Button>();
    f.Key(Key::Space, true);
    EXPECT_FALSE(fire->held());
    f.Key(Key::Space, false);
    f.Tap(gmtest::UiFixture::Center(f.e().Find("Resume")->GetComponent<Button>()), 1);
    f.h.Seconds(0.5);
    EXPECT_EQ(f.ui->topModal(), nullptr);
    // Then the key holds fire again, and the HUD reports it.
    f.Key(Key::J, true);
    f.h.Seconds(0.3);
    EXPECT_TRUE(fire->held());
    Text* hint = f.e().Find("FireHint")->GetComponent<Text>();
    EXPECT_NE(hint->text().find("Disparando"), std::string::npos);
    f.Key(Key::J, false);

    // It draws, and once warm a frame of it (texts and fills changing) allocates nothing.
    DrawList list;
    for (int i = 0; i < 660; ++i) { // 11 s: the clock has shown every digit
        f.h.Frame();
        list.Clear();
        f.ui->Draw(list);
    }
    EXPECT_GT(list.vertices.size(), 2000u);
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 60; ++i) {
        f.h.Frame();
        list.Clear();
        f.ui->Draw(list);
    }
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}
