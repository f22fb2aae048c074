/*
 * Runs the game loop and owns the objects, modules, delayed calls and coroutines it drives. Frame
 * fixes the order: clocks, fixed steps, input, starts, updates, delayed calls, coroutines, late
 * updates, rendering, and finally destruction and scene changes. Objects are kept in a list sorted
 * by id whose freed slots stay null until CompactObjects closes them, so loops by index survive
 * deletions. Components are called through sorted hook lists that tolerate changes during a walk.
 * Templates and scenes are built between BeginBuild and EndBuild, which delays activation until
 * the outermost build is complete.
 */
#include "engine/Engine.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Hash.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; OpenURL passes it on so that the child inherits
// the environment.
extern char** environ;

namespace engine {

namespace {
// The engine constructed last. It is a plain global without a lock, so engines have to be created
// and destroyed on one thread or with outside ordering.
Engine* g_current = nullptr;

bool NameEquals(const char (&stored)[40], std::string_view name) {
    size_t n = std::strlen(stored);
    return n == name.size() && std::memcmp(stored, name.data(), n) == 0;
}
} // namespace

// Remembers the engine that was current before and puts it back on destruction, so nested engines
// must be destroyed in reverse order. The reserved sizes spare the first frames repeated growth;
// they are not limits.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    g_current = this;
    objects_.reserve(4096);
    destroyQueue_.reserve(256);
    startQueue_.reserve(1024);
    startScratch_.reserve(1024);
    builtQueue_.reserve(1024);
    invokes_.reserve(512);
    dueScratch_.reserve(512);
    routines_.reserve(256);
    for (HookList& l : hookLists_) {
        l.live.reserve(2048);
        l.added.reserve(512);
        l.scratch.reserve(2048);
    }
    // An empty dataDir turns off disk work: nothing is cleaned up here, and Frame and
    // SetApplicationPaused skip saving.
    if (!config_.dataDir.empty())
        Files::RemoveStaleTemporaries(config_.dataDir);
    prefs_ = std::make_unique<PreferenceStore>(config_.dataDir / "prefs.json");
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still talk to modules), then modules.
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Roots are enough here, since DestroyNow takes the children along. Freed slots become
        // null and the list keeps its length, so the index stays right.
        GameObject* o = objects_[i];
        if (o && !o->transform_.parent_)
            DestroyNow(o);
    }
    for (GameObject* o : objects_)
        if (o)
            DestroyNow(o);
    objects_.clear();
    // Destroying a component already stops its own coroutines; this frees the frames of those that
    // remain, such as ones started without an owner.
    for (auto& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    // The current engine is restored after this, so module destructors can still reach this one
    // through Get.
    modules_.clear();
    g_current = previous_;
}

Engine& Engine::Get() {
    if (!g_current)
        throw GameError("no engine is running");
    return *g_current;
}
Engine* Engine::TryGet() {
    return g_current;
}

// ---------------------------------------------------------------- frame

void Engine::Frame(float unscaledDelta) {
    // A clock that steps backwards counts as no time passed, so the times below do not run back
    // because of it.
    if (unscaledDelta < 0)
        unscaledDelta = 0;
    ++time_.frameCount;
    // The cap keeps one long stall from becoming a huge step. With a cap of 0.1, a frame of 0.5
    // seconds adds 0.1 to unscaledTime, while realtimeSinceStartup still gets the full 0.5.
    float u = std::min(unscaledDelta, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = u;
    time_.deltaTime = u * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += u;
    time_.realtimeSinceStartup += unscaledDelta;
    time_.timeSinceLevelLoad += time_.deltaTime;

    RunFixedSteps();
    for (auto& m : modules_)
        m->OnInput();
    // Comes before the updates because a component is walkable only once it has started; one
    // enabled in an earlier frame thus gets Start ahead of its first Update.
    RunStarts();
    RunUpdates();
    RunInvokes();
    RunRoutines(false);
    RunLateUpdates();
    for (auto& m : modules_)
        m->OnLateUpdate();
    for (auto& m : modules_)
        m->OnRender();
    // Second pass over the coroutines, for those that wait for the end of the frame; they resume
    // after the modules have rendered.
    RunRoutines(true);
    // Objects passed to Destroy stay allocated up to this point, so pointers held by hooks remain
    // valid for the rest of the frame.
    FlushDestroyed();
    ApplySceneChange();
    FlushDestroyed(); // copies of singletons made by the new scene
    // Slots move here, so it has to wait until no loop over the objects is running.
    CompactObjects();
    // Settings changed in this frame reach the disk now, in one write: a phone may kill the
    // app at any moment without a clean exit.
    if (prefs_->dirty() && !config_.dataDir.empty())
        prefs_->Save();
}

// Adds the frame's time to an accumulator and takes whole steps out of it. With a step of 0.02, a
// frame of 0.05 runs two steps and keeps 0.01, so the next such frame has 0.06 and runs three.
void Engine::RunFixedSteps() {
    if (time_.timeScale <= 0)
        return;
    fixedAccumulator_ += time_.deltaTime;
    const float fixed = time_.fixedDeltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    // The small tolerance keeps rounding from pushing a step that is due into the next frame.
    while (fixedAccumulator_ + 1e-7 >= fixed && steps < time_.maxFixedStepsPerFrame) {
        time_.inFixedStep = true;
        time_.deltaTime = fixed; // as the engine reports inside FixedUpdate
        RunComponentHook(HookFixedUpdate, &Component::FixedUpdate);
        for (auto& mod : modules_)
            mod->OnFixedStep(fixed);
        time_.inFixedStep = false;
        // Put back after each step, so code outside the fixed step sees the frame's own delta
        // again.
        time_.deltaTime = frameDelta;
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    // With a limit of 5 steps of 0.02 and 0.3 seconds owed, 0.2 would remain; it is cut to 0.02,
    // so the next frame starts with one step owed and not ten.
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > fixed)
        fixedAccumulator_ = fixed; // drop time rather than spiral
}

// The flag keeps a component that is enabled repeatedly from being queued twice.
void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_)
        return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void Engine::RunStarts() {
    // Starts may create objects whose components queue their own Start: run those too.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        // The batch is swapped out so that a Start may queue others without disturbing this loop.
        // After 16 rounds whatever is still queued waits for the next frame, which stops an
        // endless chain of starts.
        startScratch_.swap(startQueue_);
        startQueue_.clear();
        for (Component* c : startScratch_) {
            if (!c)
                continue;
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_)
                continue;
            if (!c->enabledCalled_)
                continue; // queued again at its next OnEnable
            // Set before the next two calls: OnComponentLive lists only started components, and a
            // re-enable from within Start must not queue it again.
            c->started_ = true;
            OnComponentLive(c);
            c->Start();
        }
        startScratch_.clear();
    }
}

// The pending flag is part of the test, so hooks stop as soon as Destroy marks an object, well
// before it is freed.
bool Engine::Walkable(const Component* c) {
    return c->enabledCalled_ && c->started_ && !c->object_->pendingDestroy_;
}

// Lists the component for the hooks it has but is not yet listed under: hooks 101 with listed 001
// leaves 100 to add. Until Walkable holds nothing is listed, so this must be called again when the
// component's state changes.
void Engine::OnComponentLive(Component* c) {
    const uint8_t missing = c->hooks_ & ~c->listed_;
    if (!missing || !Walkable(c))
        return;
    for (int i = 0; i < kHookCount; ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        if (!(missing & bit))
            continue;
        HookList& l = hookLists_[i];
        HookEntry e{c->order_, c};
        // New entries go to a separate sorted list, because live must keep its positions while a
        // walk is reading it. The version number tells a running walk that positions in added have
        // shifted.
        auto at = std::upper_bound(l.added.begin(), l.added.end(), e.order,
                                   [](uint64_t o, const HookEntry& x) { return o < x.order; });
        l.added.insert(at, e);
        ++l.addedVersion;
        c->listed_ |= bit;
    }
}

// Entries are not removed here; they are skipped as not walkable and dropped at the next settling.
// The listed bits stay set until then, so a component enabled again before that reuses its old
// entry and is not listed twice.
void Engine::OnComponentUnlisted(Component* c) {
    for (int i = 0; i < kHookCount; ++i)
        if (c->listed_ & (1u << i))
            hookLists_[i].stale = true;
}

// Counts entries that would be called now; both lists can still hold ones that are disabled or
// purged.
size_t Engine::hookListSize(HookBit hook) const {
    const HookList& l = hookLists_[HookIndex(hook)];
    size_t n = 0;
    for (const HookEntry& e : l.live)
        n += e.c && Walkable(e.c) ? 1 : 0;
    for (const HookEntry& e : l.added)
        n += e.c && Walkable(e.c) ? 1 : 0;
    return n;
}

// Must not run during a walk, since it replaces live and empties added. Live orders 1 and 5 with
// an added 3 become 1, 3, 5.
void Engine::SettleHookList(HookList& l, uint8_t bit) {
    if (l.added.empty() && !l.stale)
        return;
    // Merge of two sorted lists, dropping what is no longer walkable (it is listed again when
    // it becomes so).
    l.scratch.clear();
    size_t i = 0, k = 0;
    while (i < l.live.size() || k < l.added.size()) {
        const HookEntry& e =
            (k >= l.added.size() || (i < l.live.size() && l.live[i].order < l.added[k].order))
                ? l.live[i++]
                : l.added[k++];
        // Emptied by a purge: the component may already be freed, so it must not be touched, not
        // even to clear its bit.
        if (!e.c)
            continue;
        if (Walkable(e.c))
            l.scratch.push_back(e);
        else
            e.c->listed_ &= static_cast<uint8_t>(~bit);
    }
    // Swapping keeps the capacity of both vectors, so later merges of similar size need no new
    // memory.
    l.live.swap(l.scratch);
    l.added.clear();
    l.stale = false;
}

void Engine::PurgeDestroyedFromHookLists() {
    // Before the components are freed; safe inside a walk (entries are cleared, not moved).
    purgeHookLists_ = false;
    for (HookList& l : hookLists_) {
        for (HookEntry& e : l.live)
            if (e.c && e.c->destroyed_)
                e.c = nullptr;
        for (HookEntry& e : l.added)
            if (e.c && e.c->destroyed_)
                e.c = nullptr;
        l.stale = true;
    }
}

// Calls one hook on the walkable components in order, reading live and added as if they were one
// sorted list. A hook may enable, disable, create or destroy while this runs.
void Engine::RunComponentHook(HookBit bit, void (Component::*hook)()) {
    HookList& l = hookLists_[HookIndex(bit)];
    // A nested walk must leave the lists alone, because the outer one still holds indices into
    // them.
    if (walking_ == 0)
        SettleHookList(l, bit);
    ++walking_;
    // Objects made by a hook wait for the next walk: their ids, hence orders, come after this.
    const uint64_t end = nextObjectId_ << 16;
    uint32_t seen = l.addedVersion;
    size_t i = 0, k = 0;
    uint64_t last = 0;
    for (;;) {
        if (seen != l.addedVersion) {
            // Listed during the walk: those later than the last visited are visited in turn.
            seen = l.addedVersion;
            // Only the position in added has to be found again. If the last visited order is 7 and
            // added now holds 3 and 9, the 9 is visited next and the 3 waits for the next walk.
            k = static_cast<size_t>(
                std::upper_bound(l.added.begin(), l.added.end(), last,
                                 [](uint64_t o, const HookEntry& x) { return o < x.order; }) -
                l.added.begin());
        }
        // Copied, because a hook can make added grow and move its entries.
        HookEntry e;
        if (i < l.live.size() && (k >= l.added.size() || l.live[i].order < l.added[k].order))
            e = l.live[i++];
        else if (k < l.added.size())
            e = l.added[k++];
        else
            break;
        // Both lists are sorted, so nothing after this entry can belong to the current walk.
        if (e.order >= end)
            break;
        last = e.order;
        // Tested at the moment of the call, as an earlier hook in this walk may have disabled or
        // destroyed the component.
        if (e.c && Walkable(e.c))
            (e.c->*hook)();
    }
    --walking_;
}

void Engine::RunUpdates() {
    RunComponentHook(HookUpdate, &Component::Update);
}

void Engine::RunLateUpdates() {
    RunComponentHook(HookLateUpdate, &Component::LateUpdate);
}

// ---------------------------------------------------------------- objects

void Engine::Register(GameObject* obj) {
    // Ids only grow and new objects go to the end, which keeps the list sorted by id. FindById
    // depends on that.
    obj->id_ = nextObjectId_++;
    obj->slot_ = objects_.size();
    objects_.push_back(obj);
}

// The engine owns the new object and frees it in FreeTree. During a build the object is also
// queued, and its activation waits for EndBuild.
GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto* obj = new GameObject(this, std::move(name));
    Register(obj);
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->children_.push_back(&obj->transform_);
    }
    if (building())
        QueueBuilt(obj);
    return obj;
}

// Marks the whole subtree at once, so searches and hooks ignore it from now on, but queues only
// its top. The freeing happens in FlushDestroyed; a second call on the same object does nothing.
void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->pendingDestroy_)
        return;
    struct Mark {
        static void Run(GameObject* o) {
            o->pendingDestroy_ = true;
            for (Transform* c : o->transform_.children_)
                Run(c->owner_);
        }
    };
    Mark::Run(obj);
    destroyQueue_.push_back(obj);
}

// Looping until the queue is empty also covers objects that an OnDestroy queues in turn. Entries
// may be null, which DestroyNow ignores.
void Engine::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        GameObject* o = destroyQueue_.back();
        destroyQueue_.pop_back();
        DestroyNow(o);
    }
}

// Destroys the object and its children immediately. The slot comparison ignores an object that is
// not in the list, but it reads obj, so the pointer must still refer to allocated memory.
void Engine::DestroyNow(GameObject* obj) {
    if (!obj || obj->slot_ >= objects_.size() || objects_[obj->slot_] != obj)
        return;
    struct Tree {
        static void Mark(GameObject* o) {
            o->pendingDestroy_ = true;
            for (Transform* c : o->transform_.children_)
                Mark(c->owner_);
        }
    };
    // Needed for callers that did not come through Destroy, such as a scene change, where nothing
    // has been marked yet.
    Tree::Mark(obj);
    // 1. The whole tree is disabled first, parents before children as in a deactivation, so
    //    no OnDisable meets a child that is already gone.
    if (obj->activeInHierarchy())
        obj->DeactivateTree();
    // 2. OnDestroy over the tree, parents first; nothing is freed yet.
    RunDestroyHooks(obj);
    // Has to happen before FreeTree, or the hook lists would keep pointers to freed components.
    if (purgeHookLists_)
        PurgeDestroyedFromHookLists();
    // 3. Detach and free, children first.
    if (Transform* p = obj->transform_.parent_) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), &obj->transform_), ch.end());
        obj->transform_.parent_ = nullptr;
    }
    FreeTree(obj);
}

void Engine::RunDestroyHooks(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_)
            continue;
        // Set before OnDestroy runs, so a nested destruction of the same tree does not call it a
        // second time.
        c->destroyed_ = true;
        if (c->listed_)
            purgeHookLists_ = true;
        // A component that was never awoken gets no OnDestroy, which keeps the two calls paired.
        if (c->awoken_)
            c->OnDestroy();
        // Done after OnDestroy, so that calls and coroutines started there are cancelled as well.
        CancelInvokes(c, {}, true);
        StopRoutines(c);
        // Emptied and not erased; RunStarts skips null entries.
        for (auto& q : startQueue_)
            if (q == c)
                q = nullptr;
    }
    for (size_t i = 0; i < obj->transform_.children_.size(); ++i)
        RunDestroyHooks(obj->transform_.children_[i]->owner_);
}

void Engine::FreeTree(GameObject* obj) {
    while (!obj->transform_.children_.empty()) {
        GameObject* child = obj->transform_.children_.back()->owner_;
        obj->transform_.children_.pop_back();
        child->transform_.parent_ = nullptr;
        FreeTree(child);
    }
    // A child can be queued on its own before its parent is. Clearing the entry keeps
    // FlushDestroyed from reaching freed memory, and leaves the queue's length unchanged for a
    // loop in progress.
    for (auto& q : destroyQueue_)
        if (q == obj)
            q = nullptr;
    for (auto& q : builtQueue_)
        if (q == obj)
            q = nullptr;
    objects_[obj->slot_] = nullptr;
    objectsDirty_ = true;
    delete obj;
}

// Closes the gaps without changing the order: A, null, C becomes A, C, and C gets slot 1. Each
// slot number must match its position, since DestroyNow and EndBuild compare them.
void Engine::CompactObjects() {
    if (!objectsDirty_)
        return;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r])
            continue;
        objects_[w] = objects_[r];
        objects_[w]->slot_ = w;
        ++w;
    }
    objects_.resize(w);
    objectsDirty_ = false;
    destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), nullptr),
                        destroyQueue_.end());
}

// Returns the oldest match, as the list is in order of creation. Inactive objects and those
// awaiting destruction are not found.
GameObject* Engine::Find(std::string_view name) const {
    for (GameObject* o : objects_)
        if (o && !o->pendingDestroy_ && o->name_ == name && o->activeInHierarchy())
            return o;
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : objects_)
        if (o && !o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy())
            return o;
    return nullptr;
}

// Appends to out without clearing it, so a caller that reuses a vector has to empty it first.
void Engine::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (GameObject* o : objects_)
        if (o && !o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy())
            out.push_back(o);
}

GameObject* Engine::FindById(uint64_t id) const {
    // Ids grow with the list order, so a binary search finds it.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), id,
                               [](GameObject* o, uint64_t v) { return o && o->id_ < v; });
    // A null slot counts as not smaller, so the search may land before the wanted id but not
    // beyond it; this loop walks forward over the rest. It stops at the first larger id.
    for (; it != objects_.end(); ++it) {
        if (!*it)
            continue;
        if ((*it)->id_ == id && !(*it)->pendingDestroy_)
            return *it;
        if ((*it)->id_ > id)
            break;
    }
    return nullptr;
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::QueueBuilt(GameObject* obj) {
    if (obj->buildQueued_)
        return;
    obj->buildQueued_ = true;
    builtQueue_.push_back(obj);
}

// Only the end of the outermost build activates anything. Templates placed by a scene builder
// therefore wake together with the scene, when their parents and components are in place.
void Engine::EndBuild() {
    if (buildDepth_ <= 0)
        throw GameError("EndBuild without BeginBuild");
    if (--buildDepth_ > 0)
        return;
    // Objects may be added while activating (an Awake that instantiates): index loop.
    for (size_t i = 0; i < builtQueue_.size(); ++i) {
        GameObject* o = builtQueue_[i];
        // FreeTree empties entries of objects that were freed before their turn.
        if (!o)
            continue;
        o->buildQueued_ = false;
        if (objects_[o->slot_] != o || o->pendingDestroy_)
            continue;
        if (o->activeInHierarchy())
            o->ActivateSelf();
    }
    builtQueue_.clear();
}

// ---------------------------------------------------------------- templates and scenes

namespace {
// The returned pointer is good only until the list grows. The cast gives the null result the same
// type as the other return.
template <class List> auto FindNamed(List& list, std::string_view name) {
    for (auto& entry : list)
        if (entry.name == name)
            return &entry;
    return static_cast<decltype(&list.front())>(nullptr);
}

// Registering a known name replaces its builder, so there is one entry per name.
template <class List, class B> void SetNamed(List& list, std::string name, B builder) {
    if (auto* entry = FindNamed(list, name))
        entry->builder = std::move(builder);
    else
        list.push_back({std::move(name), std::move(builder)});
}
} // namespace

// Ends the build on success and on failure alike, so that an exception from a builder does not
// leave later objects waiting for activation.
template <class F> auto Engine::InBuild(F&& build) {
    BeginBuild();
    try {
        auto result = build();
        EndBuild();
        return result;
    } catch (...) {
        EndBuild();
        throw;
    }
}

void Engine::RegisterTemplate(std::string name, Builder builder) {
    SetNamed(templates_, std::move(name), std::move(builder));
}

bool Engine::HasTemplate(std::string_view name) const {
    return FindNamed(templates_, name) != nullptr;
}

GameObject* Engine::Instantiate(std::string_view templateName, Vector3 position,
                                Transform* parent) {
    NamedTemplate* t = FindNamed(templates_, templateName);
    if (!t)
        throw GameError("unknown template \"" + std::string(templateName) + "\"");
    Builder builder = t->builder; // a builder may register templates and move the list
    return InBuild([&] {
        GameObject* obj = builder(*this);
        if (obj) {
            // Parent and position are set inside the build, so an Awake run by the outermost
            // EndBuild already sees them.
            if (parent)
                obj->transform()->SetParent(parent, false);
            obj->transform()->SetPosition(position);
        }
        return obj;
    });
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    SetNamed(scenes_, std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
    return FindNamed(scenes_, name) != nullptr;
}

std::vector<std::string> Engine::SceneNames() const {
    std::vector<std::string> out;
    for (auto& s : scenes_)
        out.push_back(s.name);
    return out;
}

// Only records the request. Frame applies it near its end, and a later request made before then
// replaces this one.
bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene \"%.*s\" is not registered", static_cast<int>(name.size()), name.data());
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

// Frees the old scene's objects before it returns, so it belongs outside component hooks; from
// inside one, use LoadScene.
bool Engine::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name))
        return false;
    ApplySceneChange();
    FlushDestroyed();
    CompactObjects();
    return true;
}

void Engine::ApplySceneChange() {
    if (pendingScene_.empty())
        return;
    // The request is taken and cleared first, so a LoadScene call made while scenes are changing
    // is kept for the next frame.
    std::string next = std::move(pendingScene_);
    pendingScene_.clear();
    // Without an active scene nothing is removed, so objects made before the first load survive
    // it.
    if (!activeScene_.empty()) {
        for (auto& m : modules_)
            m->OnSceneUnloading(activeScene_);
        std::string old = activeScene_;
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i];
            // Only roots are tested: a persistent child under an ordinary root is destroyed with
            // that root.
            if (o && !o->transform_.parent_ && !o->persistent_)
                DestroyNow(o);
        }
        CompactObjects();
        sceneUnloaded.Raise(old);
    }
    BuildScene(next);
}

void Engine::BuildScene(std::string_view name) {
    // Set before the builder runs, so code called during the build already sees the new scene as
    // active.
    activeScene_ = std::string(name);
    time_.timeSinceLevelLoad = 0;
    if (NamedScene* scene = FindNamed(scenes_, name)) {
        SceneBuilder builder = scene->builder;
        // InBuild stores its builder's result, which a void call cannot supply, hence the dummy
        // value.
        InBuild([&] {
            builder(*this);
            return true;
        });
    }
    for (auto& m : modules_)
        m->OnSceneLoaded(activeScene_);
    sceneLoaded.Raise(activeScene_);
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                       Component::Call fn) {
    // Finished entries are reused, so the list grows to the highest number pending at once and
    // then stays there.
    Invocation* slot = nullptr;
    for (auto& inv : invokes_)
        if (!inv.alive) {
            slot = &inv;
            break;
        }
    if (!slot) {
        invokes_.emplace_back();
        slot = &invokes_.back();
    }
    slot->owner = owner;
    size_t n = std::min(name.size(), sizeof(slot->name) - 1);
    std::memcpy(slot->name, name.data(), n);
    slot->name[n] = 0;
    // Measured in scaled time, so delayed calls stand still while timeScale is 0. A negative delay
    // counts as zero.
    slot->due = time_.time + std::max(0.0f, delay);
    slot->repeat = repeat;
    slot->seq = ++invokeSeq_;
    slot->fn = std::move(fn);
    slot->alive = true;
}

// Entries are switched off and not erased, because RunInvokes may be holding indices into this
// list. Reset also releases what the callable captured.
void Engine::CancelInvokes(const Component* owner, std::string_view name, bool all) {
    for (auto& inv : invokes_)
        if (inv.alive && inv.owner == owner && (all || NameEquals(inv.name, name))) {
            inv.alive = false;
            inv.fn.Reset();
        }
}

bool Engine::HasInvoke(const Component* owner, std::string_view name, bool any) const {
    for (auto& inv : invokes_)
        if (inv.alive && inv.owner == owner && (any || NameEquals(inv.name, name)))
            return true;
    return false;
}

int Engine::pendingInvokeCount() const {
    int n = 0;
    for (auto& inv : invokes_)
        n += inv.alive ? 1 : 0;
    return n;
}

void Engine::RunInvokes() {
    dueScratch_.clear();
    for (uint32_t i = 0; i < invokes_.size(); ++i)
        if (invokes_[i].alive && invokes_[i].due <= time_.time + 1e-9)
            dueScratch_.push_back(i);
    if (dueScratch_.empty())
        return;
    // Earliest due time first, and the sequence number puts calls due at the same moment in the
    // order they were added.
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](uint32_t a, uint32_t b) {
        if (invokes_[a].due != invokes_[b].due)
            return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    for (uint32_t idx : dueScratch_) {
        Invocation& inv = invokes_[idx];
        if (!inv.alive)
            continue;                // cancelled by an earlier call this frame
        Component::Call fn = inv.fn; // the list may grow during the call
        if (inv.repeat > 0) {
            // Counted from the planned time, so small delays do not add up. With a repeat of 0.1
            // and a due time of 1.0, running at 1.05 plans 1.1; running at 1.35 skips the missed
            // calls and plans 1.45.
            inv.due += inv.repeat;
            if (inv.due <= time_.time)
                inv.due = time_.time + inv.repeat;
        } else {
            // The entry is released before the call, which lets the callable schedule itself again
            // under the same name.
            inv.alive = false;
            inv.fn.Reset();
        }
        fn();
    }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h)
        return 0;
    size_t idx = routines_.size();
    // A slot is free only without a handle: a coroutine stopped while running is no longer alive
    // but still has a frame to destroy.
    for (size_t i = 0; i < routines_.size(); ++i)
        if (!routines_[i].alive && !routines_[i].handle) {
            idx = i;
            break;
        }
    if (idx == routines_.size())
        routines_.emplace_back();
    RoutineSlot& s = routines_[idx];
    s.handle = h;
    s.owner = owner;
    s.id = nextRoutineId_++;
    s.alive = true;
    RoutineId id = s.id;
    // Runs the coroutine at once, up to its first wait. The id was copied before because the slot
    // may move or be cleared meanwhile, so the returned id can belong to a coroutine that has
    // already finished.
    ResumeRoutine(routines_[idx]);
    return id;
}

bool Engine::ResumeRoutine(RoutineSlot& slotRef) {
    // The slot may move while the routine runs (it may start routines): keep its index.
    size_t idx = static_cast<size_t>(&slotRef - routines_.data());
    Routine::Handle h = routines_[idx].handle;
    h.promise().wait = WaitKind::None;
    ++routineDepth_;
    h.resume();
    --routineDepth_;
    RoutineSlot& s = routines_[idx];
    // Covers both a normal end and a stop requested while it ran, which could only clear the alive
    // flag.
    if (h.done() || !s.alive) {
        h.destroy();
        s.handle = {};
        s.alive = false;
        s.owner = nullptr;
        return false;
    }
    return true;
}

// Id 0 is what StartRoutine returns for an empty routine, so it is ignored. While some coroutine
// is running, the frame is kept and freed later by ResumeRoutine or at the end of RunRoutines.
void Engine::StopRoutine(RoutineId id) {
    if (id == 0)
        return;
    for (auto& s : routines_)
        if (s.alive && s.id == id) {
            s.alive = false;
            // A routine cannot be destroyed while it runs; ResumeRoutine frees it on return.
            if (routineDepth_ == 0 && s.handle) {
                s.handle.destroy();
                s.handle = {};
            }
            s.owner = nullptr;
            return;
        }
}

void Engine::StopRoutines(const Component* owner) {
    for (auto& s : routines_)
        if (s.alive && s.owner == owner)
            StopRoutine(s.id);
}

// Deactivation ends coroutines for good; they do not continue when the component is enabled again.
// Delayed calls are not touched here.
void Engine::OnComponentDeactivated(Component* c) {
    StopRoutines(c);
}

int Engine::liveRoutineCount() const {
    int n = 0;
    for (auto& s : routines_)
        n += s.alive ? 1 : 0;
    return n;
}

void Engine::RunRoutines(bool endOfFrame) {
    // Slots appended during this pass are left for the next one; their first part has already run
    // in StartRoutine.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& s = routines_[i];
        if (!s.alive || !s.handle)
            continue;
        RoutinePromise& p = s.handle.promise();
        bool ready = false;
        if (endOfFrame) {
            ready = p.wait == WaitKind::EndOfFrame;
        } else {
            switch (p.wait) {
            case WaitKind::None:
                ready = true;
                break;
            case WaitKind::NextFrame:
                // A wait begun in frame 10 is ready from frame 11, even if it began before this
                // pass in the same frame.
                ready = time_.frameCount > p.afterFrame;
                break;
            case WaitKind::ScaledSeconds:
                ready = time_.time + 1e-9 >= p.until;
                break;
            case WaitKind::RealSeconds:
                ready = time_.unscaledTime + 1e-9 >= p.until;
                break;
            case WaitKind::Until:
                ready = p.predicate();
                break;
            case WaitKind::EndOfFrame:
                ready = false;
                break;
            }
        }
        // Looked up again by index, because a predicate that starts a coroutine may have moved the
        // slots.
        if (ready)
            ResumeRoutine(routines_[i]);
    }
    // Frees routines stopped while they were running.
    if (routineDepth_ == 0)
        for (auto& s : routines_)
            if (!s.alive && s.handle) {
                s.handle.destroy();
                s.handle = {};
            }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::ScaledSeconds;
    h.promise().until = Engine::Get().time().time + seconds;
}
// Uses unscaled time, so this wait also ends while the game is paused with timeScale 0.
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Engine::Get().time().unscaledTime + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().afterFrame = Engine::Get().time().frameCount;
}

// ---------------------------------------------------------------- application

bool Engine::OpenURL(std::string_view url) {
    bool schemeOk = url.starts_with("https://") || url.starts_with("http://");
    bool clean = !url.empty() && url.size() < 2048;
    // The cast matters: where char is signed, bytes above 0x7f would be negative and be refused
    // along with spaces and control characters.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
            clean = false;
    if (!schemeOk || !clean) {
        Log::Warning("Refused to open an address that is not a plain http(s) URL");
        return false;
    }
    std::string u(url);
    if (config_.headless) {
        Log::Info("Open URL (headless, no browser started): %s", u.c_str());
        return true;
    }
    // The arguments must be writable character arrays. The address is passed as one argument and
    // no shell reads it.
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start xdg-open for %s", u.c_str());
        return false;
    }
    // Reap it without blocking the frame: xdg-open returns quickly after handing off.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == appPaused_)
        return;
    appPaused_ = paused;
    // The release of a held key or touch may not arrive while the app is paused, so input is let
    // go here.
    if (paused)
        input_.ReleaseAll();
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i];
        if (!o || o->pendingDestroy_)
            continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            // Reaches components on inactive objects too, provided they have been awoken.
            if (c->awoken_)
                c->OnApplicationPause(paused);
        }
    }
    applicationPause.Raise(paused);
    // A paused app may be killed without another frame.
    if (paused && prefs_->dirty() && !config_.dataDir.empty())
        prefs_->Save();
}

// The result depends on list order, so two runs match only if they create their objects in the
// same order. Only x, y and the rotation of a transform are included.
uint64_t Engine::StateHash() const {
    Hasher h;
    for (GameObject* o : objects_) {
        if (!o || o->pendingDestroy_)
            continue;
        h.Str(o->name_);
        h.Bool(o->activeSelf_);
        Vector3 p = o->transform_.position();
        h.F32(p.x);
        h.F32(p.y);
        h.F32(o->transform_.rotation());
        h.I32(static_cast<int32_t>(o->components_.size()));
        for (auto& c : o->components_)
            c->HashState(h);
    }
    return h.value();
}

// Hashes the same state in three separate streams, so when two runs differ it shows whether
// objects, positions or component state diverged.
Engine::StateParts Engine::StateHashParts() const {
    Hasher objects, positions, counters;
    StateParts parts;
    for (GameObject* o : objects_) {
        if (!o || o->pendingDestroy_)
            continue;
        ++parts.objectCount;
        objects.Str(o->name_);
        objects.Bool(o->activeSelf_);
        objects.I32(static_cast<int32_t>(o->components_.size()));
        Vector3 p = o->transform_.position();
        positions.F32(p.x);
        positions.F32(p.y);
        positions.F32(o->transform_.rotation());
        for (auto& c : o->components_)
            c->HashState(counters);
    }
    parts.objects = objects.value();
    parts.positions = positions.value();
    parts.counters = counters.value();
    return parts;
}

} // namespace engine
