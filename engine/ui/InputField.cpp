/*
 * Edits a UTF-8 string at a byte caret and mirrors it into a Text. ProcessKeys hands typed
 * characters to Insert, which filters them through Accepts, and sends editing keys to the caret
 * and delete methods. These change text_ and caret_, then call Refresh to update the display
 * before onValueChanged goes out. StartEditing and StopEditing flip editing_ before calling out,
 * so a nested call to the same method returns at once.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

#include <cmath>

namespace engine::ui {

namespace {
constexpr float kRepeatDelay = 0.45f;
constexpr float kRepeatInterval = 0.05f;
// The values index kKeys in ProcessKeys, so both lists must keep the same order. kNone also marks
// that no key is repeating.
enum EditKey { kNone = 0, kBackspace, kDelete, kLeft, kRight };
} // namespace

InputField::InputField() {
    looks.pressedScale = 1;
    text_.reserve(64);
    before_.reserve(64);
}

// The caret is pulled back to the end when the text gets shorter; a position past the end would
// make the string insert in Insert throw.
void InputField::SetTextWithoutNotify(std::string_view s) {
    text_.assign(s.data(), s.size());
    if (caret_ > static_cast<int>(text_.size()))
        caret_ = static_cast<int>(text_.size());
    Refresh();
}

void InputField::SetText(std::string_view s) {
    if (s == text_)
        return;
    SetTextWithoutNotify(s);
    onValueChanged.Raise(text_);
}

void InputField::StartEditing() {
    if (editing_ || !IsInteractable())
        return;
    editing_ = true;
    before_ = text_;
    caret_ = static_cast<int>(text_.size());
    blink_ = 0;
    if (ui_ && ui_->focused() != this)
        ui_->SetFocus(this);
    Refresh();
}

// Events go out in the order onValueChanged (if restoring changed the text), onSubmit, onEndEdit.
// A blur after Enter or Escape finds editing_ false and raises nothing more.
void InputField::StopEditing(bool submit, bool restore) {
    if (!editing_)
        return;
    editing_ = false;
    if (restore && text_ != before_) {
        text_ = before_;
        onValueChanged.Raise(text_);
    }
    if (caret_ > static_cast<int>(text_.size()))
        caret_ = static_cast<int>(text_.size());
    Refresh();
    if (submit)
        onSubmit.Raise(text_);
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(const PointerEvent& e) {
    if (!IsInteractable())
        return;
    StartEditing();
    if (!textComponent)
        return;
    // Caret where the field was pressed, against the text's last layout.
    auto* rt = textComponent->GetComponent<RectTransform>();
    if (rt && rt->laidOut() && !text_.empty() && ui_) {
        Vector2 l = rt->ScreenToLocal(e.position);
        const Rect& r = rt->rect();
        // The square root of the determinant is the matrix's length scale: a canvas drawn at
        // double size has determinant 4 and gives 2.
        const float ppu = std::sqrt(std::fabs(rt->screenMatrix().Determinant()));
        textComponent->EnsureLayout(ui_->fonts(), {r.w, r.h}, ppu);
        caret_ = static_cast<int>(textComponent->layout().ByteAt({l.x - r.x, l.y - r.y}));
        if (caret_ > static_cast<int>(text_.size()))
            caret_ = static_cast<int>(text_.size());
        Refresh();
    }
}

void InputField::OnSubmit() {
    if (!editing_)
        StartEditing();
}

void InputField::OnBlur() {
    StopEditing(false);
}

void InputField::OnDeactivated(bool destroying) {
    // Destruction ends editing silently, with no Refresh and no onEndEdit.
    if (destroying) {
        editing_ = false; // its texts may be gone already
        return;
    }
    StopEditing(false);
}

// Judges one code point against the text and caret as they stand, so Insert must ask again after
// each insertion. SetText does not come through here, so characterLimit does not shorten its text.
bool InputField::Accepts(uint32_t cp) const {
    if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0))
        return false;
    if (characterLimit > 0 && static_cast<int>(Utf8Length(text_)) >= characterLimit)
        return false;
    switch (contentType) {
    case ContentType::Standard:
        return true;
    case ContentType::Integer:
        return (cp >= '0' && cp <= '9') ||
               (cp == '-' && caret_ == 0 && (text_.empty() || text_[0] != '-'));
    case ContentType::Alphanumeric:
        return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
               cp >= 0xc0;
    }
    return false;
}

// Accepted code points are copied as their original bytes, and one onValueChanged covers the
// batch: "12a3" put into an empty Integer field stores 123 and notifies once.
void InputField::Insert(std::string_view utf8) {
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        uint32_t cp = DecodeUtf8(utf8, i);
        // Malformed bytes are dropped; only a real U+FFFD gets through.
        if (cp == 0xfffd && utf8.substr(start, i - start) != "\xEF\xBF\xBD")
            continue;
        if (!Accepts(cp))
            continue;
        text_.insert(static_cast<size_t>(caret_), utf8.substr(start, i - start));
        caret_ += static_cast<int>(i - start);
        changed = true;
    }
    if (changed) {
        Refresh();
        onValueChanged.Raise(text_);
    }
}

void InputField::Backspace() {
    if (caret_ <= 0)
        return;
    // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the lead byte.
    // For é (C3 A9) with the caret at 2, j goes from 1 to 0 and both bytes are erased.
    int j = caret_ - 1;
    while (j > 0 && (static_cast<unsigned char>(text_[static_cast<size_t>(j)]) & 0xc0) == 0x80)
        --j;
    text_.erase(static_cast<size_t>(j), static_cast<size_t>(caret_ - j));
    caret_ = j;
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::DeleteForward() {
    if (caret_ >= static_cast<int>(text_.size()))
        return;
    size_t i = static_cast<size_t>(caret_);
    DecodeUtf8(text_, i);
    text_.erase(static_cast<size_t>(caret_), i - static_cast<size_t>(caret_));
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::MoveCaret(int dir) {
    if (dir < 0 && caret_ > 0) {
        --caret_;
        while (caret_ > 0 &&
               (static_cast<unsigned char>(text_[static_cast<size_t>(caret_)]) & 0xc0) == 0x80)
            --caret_;
    } else if (dir > 0 && caret_ < static_cast<int>(text_.size())) {
        size_t i = static_cast<size_t>(caret_);
        DecodeUtf8(text_, i);
        caret_ = static_cast<int>(i);
    }
    Refresh();
}

void InputField::ProcessKeys(const Input& in, float dt) {
    if (!editing_)
        return;
    // Escape and Enter return before the typed text is read, so characters arriving in the same
    // call are dropped.
    if (in.GetKeyDown(Key::Escape)) {
        StopEditing(false, true);
        return;
    }
    if (in.GetKeyDown(Key::Enter)) {
        StopEditing(true);
        return;
    }
    const char* typed = in.inputString();
    if (typed && typed[0])
        Insert(typed);

    auto act = [&](int k) {
        switch (k) {
        case kBackspace:
            Backspace();
            break;
        case kDelete:
            DeleteForward();
            break;
        case kLeft:
            MoveCaret(-1);
            break;
        case kRight:
            MoveCaret(1);
            break;
        default:
            break;
        }
        blink_ = 0;
    };
    static constexpr Key kKeys[] = {Key::Unknown, Key::Backspace, Key::Delete, Key::Left,
                                    Key::Right};
    // The key pressed last takes over the repeat, with the longer first delay.
    for (int k = kBackspace; k <= kRight; ++k)
        if (in.GetKeyDown(kKeys[k])) {
            act(k);
            repeatKey_ = k;
            repeatTimer_ = kRepeatDelay;
        }
    if (repeatKey_ != kNone) {
        if (!in.GetKey(kKeys[repeatKey_])) {
            repeatKey_ = kNone;
        } else if (!in.GetKeyDown(kKeys[repeatKey_])) {
            repeatTimer_ -= dt;
            // A long frame catches up: with 0.02 s left and dt 0.1 the timer falls to -0.08, and
            // two repeats bring it back to 0.02. editing_ is tested again because an
            // onValueChanged handler may have ended editing.
            while (repeatTimer_ <= 0 && editing_) {
                act(repeatKey_);
                repeatTimer_ += kRepeatInterval;
            }
        }
    }
    if (in.GetKeyDown(Key::Home)) {
        caret_ = 0;
        blink_ = 0;
        Refresh();
    }
    if (in.GetKeyDown(Key::End)) {
        caret_ = static_cast<int>(text_.size());
        blink_ = 0;
        Refresh();
    }
}

// Must follow a change to text_, caret_ or editing_, or the display goes stale. caretByte is -1
// when not editing, and the caret shows for the first 0.6 s of each second.
void InputField::Refresh() {
    if (textComponent) {
        textComponent->SetText(text_);
        textComponent->caretByte = editing_ ? caret_ : -1;
        textComponent->caretVisible = std::fmod(blink_, 1.0f) < 0.6f;
    }
    if (placeholder) {
        const bool show = text_.empty() && !editing_;
        if (placeholder->gameObject()->activeSelf() != show)
            placeholder->gameObject()->SetActive(show);
    }
}

void InputField::Update() {
    Selectable::Update();
    // Unscaled time keeps the caret blinking while game time is slowed or paused.
    blink_ += engine().time().unscaledDeltaTime;
    if (textComponent)
        textComponent->caretVisible = std::fmod(blink_, 1.0f) < 0.6f;
}

} // namespace engine::ui
