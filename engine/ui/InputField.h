#pragma once
// A one-line (or wrapping) text entry. Pressing it (or submitting it while focused) starts
// editing: typed text (Input::inputString, from SDL text input on desktop) is inserted at the
// caret; Backspace / Delete remove a code point (held: they repeat), Left / Right / Home / End
// move the caret, Enter ends editing with onSubmit, Escape ends it restoring the text it had
// before, and pressing elsewhere or losing the focus ends it keeping the text. onEndEdit is
// raised whenever editing ends. The displayed Text shows the caret while editing and the
// placeholder when the field is empty.
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Text;

enum class ContentType : uint8_t { Standard, Integer, Alphanumeric };

class InputField : public Selectable {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    // Maximum code points (0: no limit).
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Event<std::string_view> onValueChanged;
    Event<std::string_view> onEndEdit;
    Event<std::string_view> onSubmit;

    InputField();
    const std::string& text() const { return text_; }
    void SetText(std::string_view s);
    void SetTextWithoutNotify(std::string_view s);
    bool editing() const { return editing_; }
    // Caret as a byte offset into text().
    int caret() const { return caret_; }
    void StartEditing();
    void StopEditing(bool submit, bool restore = false);

    bool WantsText() const override { return editing_; }
    bool FocusOnPress() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit() override;
    void OnBlur() override;
    void Update() override;

    // Called by the module each input phase while editing.
    void ProcessKeys(const Input& in, float unscaledDt);

protected:
    void OnDeactivated(bool destroying) override;

private:
    bool Accepts(uint32_t cp) const;
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int dir);
    void Refresh();

    std::string text_;
    std::string before_;
    int caret_ = 0;
    bool editing_ = false;
    float blink_ = 0;
    float repeatTimer_ = 0;
    int repeatKey_ = 0;
    int pendingCaretX_ = -1; // caret from a click, resolved after layout
    Vector2 clickLocal_{};
};

} // namespace engine::ui
