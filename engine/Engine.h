#pragma once
// The engine: owns the scene's objects, time, input, delayed calls, routines, modules
// (physics, rendering, UI, audio plug in as modules) and scene loading.
//
// One frame (Engine::Frame), in order:
//   1. time advances (scaled delta = min(unscaled, maximumDeltaTime) × timeScale)
//   2. 0..n physics steps at 50 Hz of scaled time (none at time scale 0); each step runs every
//      FixedUpdate, then every module's OnFixedStep (the physics world steps and delivers the
//      contacts it queued)
//   3. modules' OnInput (the platform filled Input before Frame was called)
//   4. Start of components that have not started
//   5. Update
//   6. due delayed calls, then due routines
//   7. LateUpdate, then modules' OnLateUpdate (animation posing)
//   8. modules' OnRender
//   9. routines waiting for the end of the frame
//  10. deferred destruction (OnDisable, OnDestroy)
//  11. a pending scene change (unload notification, non-persistent objects destroyed, the new
//      scene built, load notification)
//
// The FixedUpdate, Update and LateUpdate walks visit, in object creation order and then the
// order components were added, every started component that is enabled on an active object
// not pending destruction and whose class overrides that hook. A component that becomes so
// during a walk is visited in that walk when it comes later in the order; one that stops
// being so is not visited; objects created during a walk wait for the next one.
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class PreferenceStore;

// A plug-in system driven at fixed points of the frame. Modules know the engine; the engine
// knows only this interface.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // After every FixedUpdate of a physics step.
    virtual void OnFixedStep(float /*dt*/) {}
    // After the platform filled Input, before Start/Update.
    virtual void OnInput() {}
    // After LateUpdate.
    virtual void OnLateUpdate() {}
    // The render phase.
    virtual void OnRender() {}
    // Before a scene's objects are destroyed by a scene change, and after the new one is built.
    virtual void OnSceneUnloading(std::string_view /*scene*/) {}
    virtual void OnSceneLoaded(std::string_view /*scene*/) {}
};

struct EngineConfig {
    std::filesystem::path dataDir;   // preferences, save file; must be writable
    std::filesystem::path assetsDir; // assets/ (data, skeletons, fonts)
    uint64_t seed = 1;
    bool headless = true;
    // The run is recorded or replayed: in a window too, nothing the game sees may hang on
    // other threads or the machine's speed (scenes take their headless paths for it).
    bool repeatable = false;
};

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game code runs in (the most recently constructed live one).
    static Engine& Get();
    static Engine* TryGet();

    // --- the loop ---
    // Runs one frame of unscaledDelta real seconds (see the order above).
    void Frame(float unscaledDelta);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    ScreenSize screen() const { return screen_; }
    void SetScreenSize(ScreenSize s) { screen_ = s; }

    // --- objects ---
    // Creates an active root object. Inside a build batch (scene or template builders) Awake
    // and OnEnable of its components wait for the end of the batch; otherwise they run as each
    // component is added.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys at the end of this frame (with its children).
    void Destroy(GameObject* obj);
    // Active objects only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T> T* FindObjectOfType() const {
        for (GameObject* o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    const std::vector<GameObject*>& objects() const { return objects_; }
    // Live object with this id, or nullptr (for handles that may outlive their object).
    GameObject* FindById(uint64_t id) const;

    // Groups creation so that Awake/OnEnable run once every object and component of the batch
    // exists (nested batches flush at the outermost end).
    void BeginBuild();
    void EndBuild();

    // --- templates (named builders) ---
    using Builder = Delegate<GameObject*(Engine&)>;
    void RegisterTemplate(std::string name, Builder builder);
    bool HasTemplate(std::string_view name) const;
    // Runs the template's builder in a build batch; the new object is placed at position.
    GameObject* Instantiate(std::string_view templateName, Vector3 position = {},
                            Transform* parent = nullptr);

    // --- scenes ---
    using SceneBuilder = Delegate<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> SceneNames() const;
    // Replaces the current scene at the end of this frame. Unknown name: logs an error and
    // returns false, nothing changes.
    bool LoadScene(std::string_view name);
    // Builds a scene at once (start-up and tests); same notifications as LoadScene.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    Event<std::string_view> sceneLoaded;
    Event<std::string_view> sceneUnloaded;

    // --- modules ---
    template <class T> T* AddModule(std::unique_ptr<T> m) {
        T* raw = m.get();
        modules_.push_back(std::move(m));
        return raw;
    }
    template <class T> T* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get()))
                return t;
        return nullptr;
    }

    // --- application ---
    int targetFrameRate = 60;
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Opens an http(s) address in the system browser (argv spawn, never a shell). Anything
    // else is refused with a log line; returns whether a browser was started.
    bool OpenURL(std::string_view url);
    // The platform reports focus loss / minimise (true) and return (false); every component
    // hears OnApplicationPause.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }
    Event<bool> applicationPause;

    // --- storage and assets ---
    PreferenceStore& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return config_.dataDir; }
    const std::filesystem::path& assetsDir() const { return config_.assetsDir; }
    std::filesystem::path AssetPath(std::string_view relative) const {
        return config_.assetsDir / std::filesystem::path(relative);
    }
    bool headless() const { return config_.headless; }
    bool repeatable() const { return config_.headless || config_.repeatable; }

    // Hash of the scene's object state (names, activity, transforms, components' HashState).
    uint64_t StateHash() const;
    // The same state in three parts, so a replay can say which one went wrong first.
    struct StateParts {
        uint64_t objects = 0;   // names, activity, component counts
        uint64_t positions = 0; // positions and rotations
        uint64_t counters = 0;  // the components' HashState
        int64_t objectCount = 0;
    };
    StateParts StateHashParts() const;

    // --- used by Component / GameObject; not for game code ---
    void Register(GameObject* obj);
    void QueueStart(Component* c);
    void OnComponentDeactivated(Component* c); // object deactivated: its routines stop
    // The component may have become walkable (enabled, or started): listed for its hooks.
    void OnComponentLive(Component* c);
    // The component stopped being walkable; its list entries go at the next settle.
    void OnComponentUnlisted(Component* c);
    // Components on the FixedUpdate, Update and LateUpdate walk lists (tests and benchmarks).
    size_t hookListSize(HookBit hook) const;
    void AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                   Component::Call fn);
    void CancelInvokes(const Component* owner, std::string_view name, bool all);
    bool HasInvoke(const Component* owner, std::string_view name, bool any) const;
    RoutineId StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component* owner);
    bool building() const { return buildDepth_ > 0; }
    void QueueBuilt(GameObject* obj);
    int pendingInvokeCount() const;
    int liveRoutineCount() const;

private:
    struct Invocation {
        Component* owner = nullptr;
        char name[40] = {};
        double due = 0;
        float repeat = 0;
        uint64_t seq = 0;
        Component::Call fn;
        bool alive = false;
    };
    struct RoutineSlot {
        Routine::Handle handle{};
        Component* owner = nullptr;
        RoutineId id = 0;
        bool alive = false;
    };

    // Kept sorted by Component::order_; additions wait in `added` (also sorted) while a walk
    // runs, and are merged, with the entries that stopped being walkable dropped, before the
    // next walk.
    struct HookEntry {
        uint64_t order;
        Component* c;
    };
    struct HookList {
        std::vector<HookEntry> live;
        std::vector<HookEntry> added;
        std::vector<HookEntry> scratch;
        uint32_t addedVersion = 0;
        bool stale = false; // live holds entries that may no longer be walkable
    };
    static constexpr int kHookCount = 3;
    static int HookIndex(HookBit hook) {
        return hook == HookFixedUpdate ? 0 : hook == HookUpdate ? 1 : 2;
    }
    static bool Walkable(const Component* c);
    void SettleHookList(HookList& list, uint8_t bit);
    void PurgeDestroyedFromHookLists();

    void RunFixedSteps();
    void RunStarts();
    // Calls hook on every walkable component of its list, in order (see the top of the file).
    void RunComponentHook(HookBit bit, void (Component::*hook)());
    void RunUpdates();
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    bool ResumeRoutine(RoutineSlot& slot); // false when finished
    void RunLateUpdates();
    void FlushDestroyed();
    void DestroyNow(GameObject* obj);
    void RunDestroyHooks(GameObject* obj);
    void FreeTree(GameObject* obj);
    void ApplySceneChange();
    void BuildScene(std::string_view name);
    // Runs build() in a build batch, closing the batch also when it throws.
    template <class F> auto InBuild(F&& build);
    void CompactObjects();

    EngineConfig config_;
    Time time_;
    Input input_;
    Random random_;
    ScreenSize screen_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::vector<std::unique_ptr<EngineModule>> modules_;

    std::vector<GameObject*> objects_; // every live object, creation order
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startScratch_;
    std::vector<GameObject*> builtQueue_;
    int buildDepth_ = 0;
    uint64_t nextObjectId_ = 1;
    bool objectsDirty_ = false;
    HookList hookLists_[kHookCount];
    int walking_ = 0;
    bool purgeHookLists_ = false; // a destroyed component was listed

    std::vector<Invocation> invokes_;
    std::vector<uint32_t> dueScratch_;
    uint64_t invokeSeq_ = 0;
    std::vector<RoutineSlot> routines_;
    RoutineId nextRoutineId_ = 1;
    int routineDepth_ = 0;

    struct NamedTemplate {
        std::string name;
        Builder builder;
    };
    struct NamedScene {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<NamedTemplate> templates_;
    std::vector<NamedScene> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool appPaused_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine
