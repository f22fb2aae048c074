#pragma once
// The UI module: lays out every canvas, turns pointers (touches and the mouse), keys and the
// game controller into widget calls, and draws the canvases on top of the world.
//
// In a frame:
//   input phase (OnInput, before Start/Update): layout pass; each pointer's down / move / up
//     goes to the top-most widget that catches it (a modal panel swallows whatever is outside
//     it); button key mapping; focus navigation; text entry into the focused input field.
//     Widget events (Button::onClick, Slider::onValueChanged, ...) are raised here.
//   render phase: the render module's canvasOverlay asks the module to draw; it lays out again
//     (Update may have changed things) and appends every canvas in canvas pixels. Without a
//     render module, Draw() fills any DrawList (tests, tools).
//
// Several pointers are independent: holding "left" with one finger and pressing "fire" with
// another gives both buttons their press; each pointer keeps the widget it pressed until it
// goes up (Input::ReleaseAll, a lost pointer or a drag takeover cancel it: release, no click).
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/Painter.h"
#include "engine/ui/Selectable.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class RenderModule;
}

namespace engine::ui {

class Selectable;
class Button;
class Panel;
class RectTransform;
class Widget;

class UIModule : public EngineModule {
public:
    static constexpr int kMaxPointers = Input::MaxTouches + 1;

    // backend: rasteriser for text (not owned; may be null: no text is drawn).
    UIModule(Engine& engine, FontBackend* backend);
    // Owns the backend (platform::SdlText in the app).
    UIModule(Engine& engine, std::unique_ptr<FontBackend> backend);
    ~UIModule() override;
    // The module of this engine, or nullptr.
    static UIModule* Find(Engine& engine);

    // --- setup ---
    // Registers Title, Hud, Digits and Body (Text.h's Fonts ids) from assets/fonts, with
    // DejaVu as the fallback for glyphs they lack. Missing files are logged; the font then
    // draws with the fallback.
    void LoadDefaultFonts();
    // assets/data/controls.json, then the data folder's controls.json over it. A bad file is
    // reported once in the log and the mapping before it is kept.
    void LoadControls();
    FontLibrary& fonts() { return fonts_; }
    Controls& controls() { return controls_; }
    // The display's unusable borders in screen pixels (tests simulate a notch with it).
    void SetSafeArea(SafeInsets insets) { safe_ = insets; }
    SafeInsets safeArea() const { return safe_; }

    // --- queries for game code ---
    // The pointer went down on a widget or panel (or was swallowed by a modal panel): world
    // input should ignore it.
    bool IsPointerOverUI(int fingerId) const;
    // Whether a screen point is over something that catches pointers.
    bool HitsUI(Vector2 screen);
    Selectable* focused() const { return focused_; }
    // The focus was moved by keys or the controller (the focus look and ring show then).
    bool focusVisible() const { return focusFromNavigation_; }
    void SetFocus(Selectable* s, bool fromNavigation = false);
    // An input field is taking the keyboard (game key handling may want to stand aside).
    bool textInputActive() const;
    // What the platform should do with SDL text input (start it while true).
    bool wantsTextInput() const { return textInputActive(); }
    // The top-most active modal panel, or nullptr.
    Panel* topModal();

    // --- frame ---
    void OnInput() override;
    void OnRender() override;
    void OnSceneUnloading(std::string_view scene) override;
    // Outside headless runs: PrewarmGlyphs, and once more before the scene's first draw (for
    // the texts its components set in Start).
    void OnSceneLoaded(std::string_view scene) override;
    // Rasterises what every text of the scene (shown or not yet) would draw on this screen: its
    // string at its own size, and digits for the ones that count, so that a text appearing in
    // a frame finds its glyphs in the atlas. At load, an atlas over half full is emptied first
    // and one of the screen's scale is made. Returns the glyphs rasterised.
    int PrewarmGlyphs(bool atLoad = true);
    // Runs a layout pass now (the input and draw phases do it themselves).
    void Layout();
    // Draws every canvas into `out`; screen pixels p land at p × postScale + postOffset.
    void Draw(DrawList& out, Vector2 postScale = {1, 1}, Vector2 postOffset = {});
    // Statistics of the last passes.
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    uint32_t layoutPass() const { return pass_; }

    // --- registration (Canvas / Selectable hooks) ---
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    // Drops every reference to the widget (pointers pressing it, focus).
    void Forget(Selectable* s);
    Engine& engine() { return engine_; }

private:
    struct Node {
        RectTransform* rt = nullptr;
        int parent = -1;
        int end = 0;    // one past the last descendant
        int canvas = 0; // index in canvases_ (sorted)
        int clip = -1;  // nearest ancestor that clips its children
        Affine2 m{};
        Affine2 inv{};
        float alpha = 1;
        bool interactable = true;
        bool catches = false;
        Selectable* sel = nullptr;
        Panel* panel = nullptr;
    };
    struct Pointer {
        int fingerId = -1;
        bool active = false;
        bool captured = false;
        bool dragging = false;
        Selectable* press = nullptr;
        Selectable* drag = nullptr;
        Selectable* hover = nullptr;
        Vector2 downPos, lastPos;
    };

    void Visit(GameObject* obj, int parent, const Rect& parentRect, const Affine2& parentM,
               float alpha, bool interactable, int clip, int canvas, bool isRoot);
    void EnsureLayout();
    int HitTest(Vector2 screen, int& modalBlocked);
    Selectable* TargetOf(int node, bool wantDrag) const;
    bool NodeContains(int node, Vector2 screen) const;
    bool InModalScope(int node) const;
    int FindPointer(int fingerId) const;
    PointerEvent MakeEvent(int slot, Vector2 pos, Vector2 delta) const;
    void PointerDown(int slot, Vector2 pos);
    void PointerMove(int slot, Vector2 pos, Vector2 delta);
    void PointerUp(int slot, Vector2 pos, bool cancelled);
    void UpdateHover(int slot, Vector2 pos, Selectable* now);
    void ProcessActions();
    void ProcessNavigation();
    bool Navigable(Selectable* s) const;
    Selectable* FindNext(Selectable* from, Vector2 dir) const;
    Selectable* FirstNavigable() const;
    void DrawCanvas(Painter& painter, int canvasIndex);
    void DrawFocusRing(Painter& painter);
    void OnCanvasOverlay(DrawList& list);
    void SyncAtlasTexture();
    void Touched() { dirty_ = true; }

    Engine& engine_;
    std::unique_ptr<FontBackend> ownedBackend_;
    FontLibrary fonts_;
    Controls controls_;
    SafeInsets safe_{};
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Node> nodes_;
    std::vector<int> canvasFirst_; // first node of each canvas (sorted order)
    std::array<Pointer, kMaxPointers> pointers_{};
    Selectable* focused_ = nullptr;
    bool focusFromNavigation_ = false;
    int modalNode_ = -1;
    uint32_t pass_ = 0;
    bool dirty_ = true;
    Painter painter_;

    // navigation repeat
    Vector2 navHeldDir_{};
    float navTimer_ = 0;
    bool padSubmitHeld_ = false;

    // render module hookup
    RenderModule* render_ = nullptr;
    bool overlayHooked_ = false;
    bool prewarmAtFirstDraw_ = false;
    int atlasTexture_ = -1;
    uint32_t atlasUploaded_ = 0;
    std::array<int, kMaxPointers> endedCaptured_{};
    int focusRingNode_ = -1;
};

} // namespace engine::ui
