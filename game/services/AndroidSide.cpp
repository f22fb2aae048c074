/*
 * Carries answers from the Android side to the game's main thread. Deliver and SendMessage find
 * the bridge through live and append to its queues; Pump, called by OnInput, empties them, calls
 * before messages. liveMutex guards the live pointer and mutex_ the queues; where both are held,
 * liveMutex is taken first.
 */
#include "game/services/AndroidSide.h"

#include "engine/Log.h"

namespace game {

namespace {
// The live bridge, for answers that come on other threads and must not outlive it.
std::mutex liveMutex;
AndroidBridge* live = nullptr;
} // namespace

AndroidBridge::AndroidBridge(engine::Engine& e)
    : engine_(e), mainThread_(std::this_thread::get_id()) {
    std::lock_guard lock(liveMutex);
    live = this;
}

AndroidBridge::~AndroidBridge() {
    std::lock_guard lock(liveMutex);
    // A bridge built later may already have taken over live, and its registration must survive the
    // end of this one.
    if (live == this)
        live = nullptr;
}

AndroidBridge& AndroidBridge::Install(engine::Engine& e, std::unique_ptr<IAndroidSide> side) {
    AndroidBridge* bridge = Of(e);
    if (!bridge)
        bridge = e.AddModule(std::make_unique<AndroidBridge>(e));
    bridge->side_ = std::move(side);
    return *bridge;
}

AndroidBridge* AndroidBridge::Of(engine::Engine& e) {
    return e.GetModule<AndroidBridge>();
}

IAndroidSide* AndroidBridge::Side() {
    engine::Engine* e = engine::Engine::TryGet();
    AndroidBridge* bridge = e ? Of(*e) : nullptr;
    return bridge ? bridge->side() : nullptr;
}

void AndroidBridge::Deliver(std::function<void()> fn) {
    if (!fn)
        return;
    {
        // Held until the call is queued: the destructor needs the same lock, so the bridge cannot
        // go away in between.
        std::lock_guard lock(liveMutex);
        if (!live)
            return;
        if (!live->OnMainThread()) {
            std::lock_guard queue(live->mutex_);
            live->calls_.push_back(std::move(fn));
            return;
        }
    }
    // Runs with the lock released, so fn may itself call Deliver or SendMessage; one thread cannot
    // lock a std::mutex twice.
    fn();
}

void AndroidBridge::SendMessage(std::string target, std::string method, std::string value) {
    std::lock_guard lock(liveMutex);
    if (!live)
        return;
    std::lock_guard queue(live->mutex_);
    live->messages_.push_back({std::move(target), std::move(method), std::move(value)});
}

void AndroidBridge::OnInput() {
    Pump();
}

void AndroidBridge::Pump() {
    {
        std::lock_guard queue(mutex_);
        if (calls_.empty() && messages_.empty())
            return;
        // Swapped out here and run unlocked, so a callback can send messages without a deadlock;
        // those wait for the next Pump.
        running_.swap(calls_);
        delivering_.swap(messages_);
    }
    for (auto& fn : running_)
        fn();
    running_.clear();
    for (const Message& m : delivering_) {
        engine::GameObject* target = engine_.Find(m.target);
        bool taken = false;
        // Each receiver on the target gets the message, even after one has taken it: the call
        // stands left of the ||, so it is not short-circuited.
        for (int i = 0; target && i < target->componentCount(); ++i)
            if (auto* r = dynamic_cast<IAndroidMessageReceiver*>(target->componentAt(i)))
                taken = r->OnAndroidMessage(m.method, m.value) || taken;
        if (!taken)
            engine::Log::Warning("Android message %s(\"%s\") for \"%s\": no receiver",
                                 m.method.c_str(), m.value.c_str(), m.target.c_str());
    }
    delivering_.clear();
}

} // namespace game
