#pragma once
// Base of the widgets a player acts on (buttons, sliders, scroll views, input fields). The UI
// module delivers pointer, drag, focus and submit calls to them in the input phase of the frame
// (after the platform filled Input, before Start and Update); events they raise reach the game
// there, so an Update already sees a button as held in the frame it was pressed.
//
// Looks: the target graphic (by default the Graphic on the same object) is tinted with the
// colour of the state (normal, focused, pressed, disabled), and the object scales a little when
// pressed or focused; both ease over looks.fadeSeconds of unscaled time.
#include "engine/Math.h"
#include "engine/ui/Widget.h"

#include <cstdint>

namespace engine::ui {

class Button;
class Graphic;
class UIModule;
class Canvas;

struct PointerEvent {
    int slot = 0;           // the module's pointer slot (0..UIModule::kMaxPointers-1)
    int fingerId = -1;      // Input's finger id (Input::MouseFinger for the mouse)
    Vector2 position;       // screen pixels
    Vector2 delta;          // screen pixels since the last call for this pointer
    Vector2 pressPosition;  // where it went down
    bool over = false;      // up: the pointer is still over the widget that it pressed
    bool cancelled = false; // up: a drag took it over, the app lost focus, or it vanished
};

struct SelectableLooks {
    Color normal = Color::white();
    Color focused{1.0f, 0.97f, 0.86f, 1};
    Color pressed{0.80f, 0.80f, 0.80f, 1};
    Color disabled{0.55f, 0.55f, 0.58f, 0.85f};
    float pressedScale = 0.93f;
    float focusedScale = 1.05f;
    float fadeSeconds = 0.08f;
};

enum class SelectState : uint8_t { Normal, Focused, Pressed, Disabled };

class Selectable : public Widget {
public:
    bool interactable = true;
    // Takes keyboard / controller focus in navigation (menus).
    bool navigable = true;
    // The graphic tinted by the state; nullptr: the Graphic on this object.
    Graphic* targetGraphic = nullptr;
    SelectableLooks looks;

    // Own flag, enabled, active, and no non-interactable panel above (as of the last layout).
    bool IsInteractable() const;
    bool focused() const { return focused_; }
    // Shown pressed: held by a pointer that is over it, or by a key.
    bool shownPressed() const;
    SelectState state() const;
    UIModule* module() const { return ui_; }

    // --- called by the UI module in the input phase ---
    virtual void OnPointerDown(const PointerEvent&) {}
    // The pointer that pressed this widget went up, or was cancelled (then no click follows).
    virtual void OnPointerUp(const PointerEvent&) {}
    // Up over the widget it pressed, without a drag in between.
    virtual void OnPointerClick(const PointerEvent&) {}
    // A pointer (pressed, since touches have no hover) moved onto / off this widget.
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    // Drags: a pointer pressed on this widget or inside it that moves past the threshold
    // becomes this widget's drag (and the press on a button inside is cancelled).
    virtual bool CanDrag() const { return false; }
    // No threshold: the drag starts at the press (slider handles).
    virtual bool DragsImmediately() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Enter / Space / pad A while focused.
    virtual void OnSubmit() {}
    // An arrow / d-pad / stick step while focused; true when used (a slider's value).
    virtual bool OnNavigate(Vector2 /*direction*/) { return false; }
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    // The key mapping's action for this widget is held (true) or released (false).
    virtual void OnActionKey(bool /*held*/) {}
    // Takes the keyboard for text while this returns true (input fields while editing).
    virtual bool WantsText() const { return false; }
    // Gets the focus when pressed, also in canvases without navigation (input fields).
    virtual bool FocusOnPress() const { return false; }

    // A cheap cast for the module's per-frame key mapping pass.
    virtual Button* AsButton() { return nullptr; }

    // --- module bookkeeping ---
    void SetFocused(bool f);
    uint32_t pressMask = 0; // pointer slots pressing it
    uint32_t overMask = 0;  // of those, the ones over it
    bool keyHeld = false;
    // Set by each layout pass: node in the module's list and the panels' interactable flag.
    int node = -1;
    uint32_t nodePass = 0;
    bool panelsInteractable = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    float VisualScale() const override { return scale_; }

protected:
    // Called from OnDisable before the module forgets the widget, to drop held state. While
    // the object is being destroyed (destroying), other objects may be gone already: touch
    // none and raise no events then.
    virtual void OnDeactivated(bool /*destroying*/) {}
    // A short pressed look after a keyboard submit.
    void FlashPressed() { flash_ = 0.12f; }

    UIModule* ui_ = nullptr;

private:
    Graphic* ownGraphic_ = nullptr; // cached Graphic of this object
    bool focused_ = false;
    float scale_ = 1;
    float flash_ = 0;
};

} // namespace engine::ui
