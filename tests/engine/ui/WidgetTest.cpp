#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Screen point at fraction t along a slider's track, at its middle height.
Vector2 OnTrack(Slider* s, float t) {
    RectTransform* track =
        s->fillRect->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    const Rect& r = track->rect();
    return track->LocalToScreen({r.x + r.w * t, r.y + r.h * 0.5f});
}

} // namespace

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrack) {
    gmtest::UiFixture f(1920, 1080);
    Canvas* canvas = CreateCanvas(f.e(), "Menu");
    Slider* s = CreateSlider(f.e(), canvas->transform(), "Music", Anchor::Center, {}, {500, 60},
                             Theme::Orange);
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    f.ui->Layout();
    f.Down(1, OnTrack(s, 0.25f));
    EXPECT_NEAR(s->value(), 0.25f, 0.01f);
    f.Move(1, OnTrack(s, 0.75f));
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    // Past the end (and off the slider) it stops at the maximum while still dragging.
    f.Move(1, OnTrack(s, 1.4f) + Vector2{0, 200});
    EXPECT_EQ(s->value(), 1.0f);
    f.Up(1, OnTrack(s, 1.4f));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 1.0f);
    // The fill and the handle follow the value after the next layout.
    s->SetValue(0.5f);
    f.ui->Layout();
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.5f, 1e-5f);
    const Rect fill = s->fillRect->rect();
    const Rect handle = s->handleRect->rect();
    EXPECT_NEAR(handle.x + handle.w * 0.5f, fill.x + fill.w, 0.01f);

    // Whole numbers in 0..10.
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    f.Tap(OnTrack(s, 0.33f), 2);
    EXPECT_EQ(s->value(), 3.0f);
    EXPECT_EQ(s->normalizedValue(), 0.3f);
}

TEST(UiScrollView, DragSnapsToPagesFlicksAndSpringsBack) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "Shop");
    ScrollView* sv =
        CreateScrollView(f.e(), canvas->transform(), "Cards", Anchor::Center, {}, {600, 300});
    sv->snapToPages = true;
    sv->content->GetComponent<LayoutGroup>()->spacing = 0;
    for (int i = 0; i < 4; ++i)
        CreateImage(f.e(), sv->content->transform(), "Page", Anchor::Center, {}, {600, 300},
                    Theme::Purple);
    std::vector<int> pages;
    sv->onPageChanged.Add([&](int p) { pages.push_back(p); });
    f.h.Frames(2);
    EXPECT_EQ(sv->pageCount(), 4);
    const float start = sv->content->anchoredPosition().x;

    // A slow drag of 60 % of a page to the left, held still, then let go: page 1.
    Vector2 p{640, 360};
    f.Down(1, p);
    for (int i = 0; i < 12; ++i) {
        p.x -= 30;
        f.Move(1, p);
    }
    EXPECT_NEAR(sv->content->anchoredPosition().x, start - 360, 0.5f); // follows the finger
    f.h.Frames(20); // finger at rest: no flick left in it
    f.Up(1, p);
    f.h.Seconds(1.0);
    EXPECT_EQ(sv->page(), 1);
    EXPECT_NEAR(sv->content->anchoredPosition().x, start - 600, 0.5f);
    EXPECT_EQ(pages, std::vector<int>{1});

    // A quick short flick to the left goes on to the next page.
    p = {640, 360};
    f.Down(1, p);
    for (int i = 0; i < 3; ++i) {
        p.x -= 40;
        f.Move(1, p);
    }
    f.Up(1, p);
    f.h.Seconds(1.0);
    EXPECT_EQ(sv->page(), 2);

    // Back to the first page, then pulled past its start: gives way less than the finger
    // moved, and springs back when let go.
    sv->ScrollToPage(0, false);
    f.h.Frame();
    p = {400, 360};
    f.Down(1, p);
    for (int i = 0; i < 10; ++i) {
        p.x += 40;
        f.Move(1, p);
    }
    const float pulled = sv->content->anchoredPosition().x - start;
    EXPECT_GT(pulled, 20.0f);
    EXPECT_LT(pulled, 390.0f - 60.0f);
    f.Up(1, p);
    f.h.Seconds(1.0);
    EXPECT_NEAR(sv->content->anchoredPosition().x, start, 0.5f);
    EXPECT_EQ(sv->page(), 0);
}

TEST(UiScrollView, DraggingFromAButtonCancelsItsPressAndCoastsWithoutSnapping) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "List");
    ScrollView* sv =
        CreateScrollView(f.e(), canvas->transform(), "Cards", Anchor::Center, {}, {800, 300});
    std::vector<Button*> cards;
    for (int i = 0; i < 8; ++i)
        cards.push_back(CreateButton(f.e(), sv->content->transform(), "Card", Anchor::Center, {},
                                     {220, 260}, "Card", Theme::Teal));
    gmtest::ButtonLog log(cards[1]);
    f.h.Frames(2);
    Vector2 p = gmtest::UiFixture::Center(cards[1]);
    f.Down(1, p);
    EXPECT_EQ(log.press, 1);
    for (int i = 0; i < 5; ++i) {
        p.x -= 50;
        f.Move(1, p);
    }
    EXPECT_EQ(log.release, 1); // the drag took the pointer
    const float atRelease = sv->content->anchoredPosition().x;
    f.Up(1, p);
    EXPECT_EQ(log.click, 0);
    f.h.Frames(10);
    const float coasted = sv->content->anchoredPosition().x;
    EXPECT_LT(coasted, atRelease - 5.0f); // inertia carries it on
    f.h.Seconds(3.0);
    EXPECT_EQ(sv->velocity(), 0.0f);
    EXPECT_GE(sv->normalizedPosition(), 0.0f);
    EXPECT_LE(sv->normalizedPosition(), 1.0f);
    // Clipped: a card scrolled out of the viewport cannot be pressed through it.
    sv->SetNormalizedPosition(1.0f);
    f.h.Frame();
    gmtest::ButtonLog first(cards[0]);
    f.Tap(gmtest::UiFixture::Center(cards[0]) + Vector2{0, 0}, 2);
    EXPECT_EQ(first.press, 0);
}

TEST(UiInputField, TypingEditingAndEndingAnEdit) {
    gmtest::UiFixture f;
    Canvas* canvas = CreateCanvas(f.e(), "Form");
    InputField* field = CreateInputField(f.e(), canvas->transform(), "Name", Anchor::Center, {},
                                         {500, 80}, "Tu nombre");
    std::vector<std::string> ends, submits;
    int changes = 0;
    field->onEndEdit.Add([&](std::string_view s) { ends.emplace_back(s); });
    field->onSubmit.Add([&](std::string_view s) { submits.emplace_back(s); });
    field->onValueChanged.Add([&](std::string_view) { ++changes; });
    f.h.Frame();
    EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());

    f.Tap(gmtest::UiFixture::Center(field), 1);
    ASSERT_TRUE(field->editing());
    EXPECT_TRUE(f.ui->textInputActive());
    EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());
    f.in().AddText("Jose\x01"); // a control character is dropped
    f.h.Frame();
    EXPECT_EQ(field->text(), "Jose");
    // Accents and multi-byte letters; Backspace removes one code point, not one byte.
    f.in().AddText("ñ");
    f.h.Frame();
    f.Press(Key::Backspace);
    EXPECT_EQ(field->text(), "Jose");
    f.Press(Key::Left);
    f.in().AddText("é");
    f.h.Frame();
    EXPECT_EQ(field->text(), "Josée");
    f.Press(Key::Delete);
    EXPECT_EQ(field->text(), "José");
    f.Press(Key::Home);
    f.in().AddText("¡");
    f.h.Frame();
    f.Press(Key::End);
    f.in().AddText("!");
    f.h.Frame();
    EXPECT_EQ(field->text(), "¡José!");
    EXPECT_EQ(field->textComponent->text(), "¡José!");
    EXPECT_EQ(field->textComponent->caretByte, static_cast<int>(field->text().size()));
    // Typing keys do not drive mapped buttons while editing.
    Button* fire = CreateButton(f.e(), canvas->transform(), "Fire", Anchor::BottomRight, {-20, -20},
                                {100, 100}, "F", Theme::Red);
    fire->SetAction("fire");
    f.Key(Key::Space, true);
    EXPECT_FALSE(fire->held());
    f.Key(Key::Space, false);
    f.Press(Key::Enter);
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(submits, std::vector<std::string>{"¡José!"});
    EXPECT_EQ(ends, std::vector<std::string>{"¡José!"});
    EXPECT_EQ(field->textComponent->caretByte, -1);
    EXPECT_GT(changes, 5);

    // Escape gives back the text from before the edit; pressing elsewhere keeps the edit.
    f.Tap(gmtest::UiFixture::Center(field), 1);
    f.in().AddText("XYZ");
    f.h.Frame();
    f.Press(Key::Escape);
    EXPECT_EQ(field->text(), "¡José!");
    f.Tap(gmtest::UiFixture::Center(field), 1);
    f.Press(Key::Backspace);
    f.Tap({20, 20}, 1);
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(field->text(), "¡José");
    EXPECT_EQ(ends.size(), 3u);
}

TEST(UiInputField, LimitsAndContentTypesFilterWhatIsTyped) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* result;
    } cases[] = {
        {ContentType::Standard, 5, "abcdefgh", "abcde"},
        {ContentType::Standard, 3, "ñññññ", "ñññ"},
        {ContentType::Integer, 0, "-12a3-4", "-1234"},
        {ContentType::Alphanumeric, 0, "Año 2025!?", "Año2025"},
    };
    for (const Case& c : cases) {
        gmtest::UiFixture f;
        Canvas* canvas = CreateCanvas(f.e(), "Form");
        InputField* field =
            CreateInputField(f.e(), canvas->transform(), "F", Anchor::Center, {}, {400, 70}, "");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        f.h.Frame();
        f.Tap(gmtest::UiFixture::Center(field), 1);
        f.in().AddText(c.typed);
        f.h.Frame();
        EXPECT_EQ(field->text(), c.result) << c.typed;
    }
}
