/*
 * Lends faders out and takes them back. Each request takes the entry after the template, points it
 * at its target and leaves the stepping to the fader's own Update; the fader calls Return when it
 * finishes or is abandoned. A waiting fader sits in SkeletonPool and a lent one in busy_. Awake
 * has to put the template in place before Start fills the pool.
 */
#include "game/colour/ColorSwapperPool.h"

#include "engine/Engine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "game/colour/ColorSwapData.h"
#include "game/colour/SkeletonColorSwapper.h"

#include <algorithm>

namespace game {

void ColorSwapperPool::Apply(const ColorSwapSettings& s) {
    // Refill reads poolCount, so this has to run before Start to size the first batch; a later
    // change counts from the next refill.
    poolCount = s.poolCount;
    amountOfFade = s.amountOfFade;
    skeletonFadeStep = s.skeletonFadeStep;
    rendererFadeStep = s.rendererFadeStep;
}

void ColorSwapperPool::Awake() {
    instance = this;
    if (SkeletonPool.empty()) {
        engine::GameObject* t = engine().CreateObject("Fader", transform());
        t->AddComponent<SkeletonColorSwapper>();
        SkeletonPool.push_back(t);
    }
    busy_.reserve(64);
    SkeletonPool.reserve(64);
}

void ColorSwapperPool::Start() {
    Refill();
}

void ColorSwapperPool::OnDestroy() {
    // Another pool may have made itself instance in its own Awake; the check keeps this one from
    // clearing it.
    if (instance == this)
        instance = nullptr;
}

void ColorSwapperPool::Refill() {
    // With the template alone and poolCount 5 the list grows to 6 entries. Five loans leave 1, so
    // the sixth request refills.
    if (SkeletonPool.empty())
        return;
    auto* model = SkeletonPool[0]->GetComponent<SkeletonColorSwapper>();
    for (int i = 0; i < poolCount; ++i) {
        engine::GameObject* o = engine().CreateObject("Fader", transform());
        auto* f = o->AddComponent<SkeletonColorSwapper>();
        if (model)
            f->Alpha0 = model->Alpha0;
        f->owner = this;
        SkeletonPool.push_back(o);
    }
}

SkeletonColorSwapper* ColorSwapperPool::GetOne() {
    if (SkeletonPool.size() < 2)
        Refill();
    // Without a template Refill adds nothing, so the list is still short and the caller gets null.
    if (SkeletonPool.size() < 2)
        return nullptr;
    engine::GameObject* o = SkeletonPool[1];
    SkeletonPool.erase(SkeletonPool.begin() + 1);
    auto* f = o->GetComponent<SkeletonColorSwapper>();
    if (f) {
        f->owner = this;
        busy_.push_back(f);
    }
    return f;
}

void ColorSwapperPool::Return(engine::GameObject* fader) {
    auto* f = fader ? fader->GetComponent<SkeletonColorSwapper>() : nullptr;
    if (!f)
        return;
    auto it = std::find(busy_.begin(), busy_.end(), f);
    if (it == busy_.end())
        return; // already in the pool
    busy_.erase(it);
    // Joins the back while GetOne takes from the front, so the fader that has waited longest goes
    // out next.
    SkeletonPool.push_back(fader);
}

SkeletonColorSwapper* ColorSwapperPool::Take() {
    SkeletonColorSwapper* f = GetOne();
    if (f && f->fadding)
        return nullptr;
    return f;
}

namespace {
// A request whose target is missing does nothing; its fader goes straight back rather than
// being lost to the pool.
void ReturnIfIdle(ColorSwapperPool& pool, SkeletonColorSwapper* f) {
    if (f && !f->fadding)
        pool.Return(f->gameObject());
}
} // namespace

void ColorSwapperPool::DoAFade(engine::SkeletonAnimation* skeleton) {
    SkeletonColorSwapper* f = Take();
    if (!f)
        return;
    // The frame time read here stays the interval for the whole fade. With a step of 0.1 an alpha
    // of 1 is gone after 10 steps.
    f->FadeSkeleton(skeleton, engine().time().deltaTime, skeletonFadeStep, true);
    ReturnIfIdle(*this, f);
}

void ColorSwapperPool::DoAFade(engine::ui::Image* image, float amount) {
    SkeletonColorSwapper* f = Take();
    if (!f)
        return;
    f->FadeImage(image, engine().time().deltaTime, amount, true);
    ReturnIfIdle(*this, f);
}

void ColorSwapperPool::DoAFade(engine::Renderer* rend, float amount, bool Free) {
    (void)amount;
    SkeletonColorSwapper* f = Take();
    if (!f)
        return;
    f->FadeInRend(rend, engine().time().deltaTime, rendererFadeStep, Free);
    ReturnIfIdle(*this, f);
}

void ColorSwapperPool::DoASpriteRendererFade(engine::SpriteRenderer* rend, float amount) {
    (void)amount;
    SkeletonColorSwapper* f = Take();
    if (!f)
        return;
    f->FadeInSpriteRenderer(rend, engine().time().deltaTime, rendererFadeStep);
    ReturnIfIdle(*this, f);
}

// target is compared by address, so pass the same pointer the fade was given, not the GameObject
// that holds it.
void ColorSwapperPool::StopFades(const void* target) {
    // Backwards: Abandon removes the fader from busy_.
    for (size_t i = busy_.size(); i-- > 0;)
        if (i < busy_.size() && busy_[i]->Targets(target))
            busy_[i]->Abandon();
}

} // namespace game
