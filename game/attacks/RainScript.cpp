/*
 * Keeps a timed rain over the scene and damages the zombies gathered in enemies at a fixed
 * interval. Activate finds the camera and player, then shares UpdateRain with renewals, which sets
 * the values, places everything and restarts the counter. Trigger contacts fill enemies between
 * two damage ticks, and Update hurts those listed and empties the list. The end comes in two
 * steps, Deactivate and a delayed clean-up, tied together by cleanupGeneration_ so that a renewal
 * in between cancels the second step.
 */
#include "game/attacks/RainScript.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/actions/Actions.h"
#include "game/attacks/SuperAttacksController.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"

#include <algorithm>

namespace game {

using GameScripts::Utilities::Actions;

namespace {
// The rain a deferred action belongs to, while its object lives.
RainScript* Find(uint64_t objectId) {
    engine::Engine* e = engine::Engine::TryGet();
    engine::GameObject* go = e ? e->FindById(objectId) : nullptr;
    return go ? go->GetComponent<RainScript>() : nullptr;
}
} // namespace

void RainScript::Awake() {
    // A zombie per pooled slot at most: collection never grows the list during a run.
    enemies.reserve(64);
}

float RainScript::LevelTime() const {
    return static_cast<float>(engine().time().timeSinceLevelLoad);
}

// The two parts follow different things: the rain takes the camera's x, the damage area the
// player's x, and each keeps its own height. The area is placed second because, as a child, it is
// carried along when the rain's own transform moves.
void RainScript::Place() {
    if (target) {
        const engine::Vector3 p = transform()->position();
        transform()->SetPosition({target->transform()->position().x, p.y, 0});
    }
    if (collider && player) {
        engine::Transform* area = collider->transform();
        area->SetPosition({player->position().x, area->position().y, 0});
    }
}

void RainScript::Activate(float duration, float newRange, float newDamage,
                          engine::AudioSource* audio) {
    // Without a tagged camera the earlier target stays. Target and player are both resolved before
    // UpdateRain, whose call to Place needs them.
    if (engine::GameObject* cam = engine().FindWithTag("MainCamera"))
        target = cam;
    GameController* gc = GameController::Get();
    if (gc && gc->Player)
        if (auto* c = dynamic_cast<engine::Component*>(gc->Player))
            player = c->transform();
    rainSound = audio;
    UpdateRain(duration, newRange, newDamage);
    if (gc)
        gc->SetCurrenctComboAirStrike(0);
    if (SuperAttacksController* sac = SuperAttacksController::Get())
        sac->SetRaining(true);
}

void RainScript::UpdateRain(float duration, float newRange, float newDamage) {
    damage = newDamage;
    range = newRange;
    Place();
    if (collider) {
        const engine::Vector2 size = collider->size();
        collider->SetSize({range, size.y});
    }
    // Emitters that are already running are not started again, so a renewal leaves the falling
    // rain undisturbed.
    for (engine::ParticleSystem* p : rainEmitters)
        if (p && !p->isEmitting())
            p->Play();
    StartCounter(duration);
}

void RainScript::StartCounter(float duration) {
    // Stops the previous countdown first; otherwise a renewed rain would still end at the old
    // time.
    endingAction.Stop();
    isActive_ = true;
    // A renewal also outlives a clean-up that an earlier end had scheduled.
    ++cleanupGeneration_;
    const uint64_t id = gameObject()->id();
    GameScripts::Utilities::Action* seq =
        Actions::Sequence({Actions::Delay(duration), Actions::Run([id] {
                               if (RainScript* r = Find(id))
                                   r->Deactivate();
                           })});
    endingAction = seq->handle();
    Actions::AddAction(seq);
    // Damage begins one full interval after the start or renewal: with AttackFrequency 0.5 and a
    // start at 12.0, the first tick falls at 12.5 or the first frame after it.
    lastAttackTime = LevelTime();
}

void RainScript::Deactivate() {
    if (!isActive_)
        return;
    enemies.clear();
    if (rainSound)
        rainSound->Stop();
    for (engine::ParticleSystem* p : rainEmitters)
        if (p && p->isEmitting())
            p->Stop();
    const uint64_t id = gameObject()->id();
    // Remembers which counter this end belongs to. If it is 3 and the rain is renewed a second
    // later, the member becomes 4 and the clean-up returns without touching the new rain. Until
    // the clean-up runs, IsActive() still answers true.
    const uint64_t generation = cleanupGeneration_;
    Actions::AddAction(Actions::Sequence({Actions::Delay(2.0f), Actions::Run([id, generation] {
                                              RainScript* r = Find(id);
                                              if (!r || r->cleanupGeneration_ != generation)
                                                  return;
                                              r->gameObject()->SetActive(false);
                                              r->isActive_ = false;
                                              r->endingAction = {};
                                              if (SuperAttacksController* sac =
                                                      SuperAttacksController::Get())
                                                  sac->SetRaining(false);
                                          })}));
}

void RainScript::Update() {
    Place();
    const float now = LevelTime();
    if (now - lastAttackTime < AttackFrequency)
        return;
    // The component is looked up at the moment of damage, so a listed object without an EnemyAI is
    // passed over.
    for (engine::GameObject* o : enemies)
        if (auto* ai = o ? o->GetComponentInParent<EnemyAI>() : nullptr) {
            const engine::Vector3 p = o->transform()->position();
            ai->TakeDamage({p.x, p.y}, damage, WeaponTypes::AcidRain);
        }
    // Emptied after each tick; zombies still in the area are listed again by their stay contacts.
    enemies.clear();
    lastAttackTime = now;
}

void RainScript::AreaEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(TagName(Tags::Enemy)))
        return;
    engine::GameObject* o = other->gameObject();
    auto* ai = o->GetComponentInParent<EnemyAI>();
    // Both enter and stay contacts arrive here, so the search keeps a zombie's object from being
    // listed twice and hurt twice in one tick.
    if ((ai && ai->IsDying()) || std::find(enemies.begin(), enemies.end(), o) != enemies.end())
        return;
    enemies.push_back(o);
}

void RainScript::AreaExit(engine::Collider* other) {
    if (!other)
        return;
    // A zombie that leaves before the tick escapes its damage.
    auto it = std::find(enemies.begin(), enemies.end(), other->gameObject());
    if (it != enemies.end())
        enemies.erase(it);
}

void RainArea::OnTriggerEnter2D(engine::Collider* other) {
    if (rain)
        rain->AreaEnter(other);
}

// Handled as an entry on purpose of the refill: without it, a zombie that never leaves the area
// would be hurt by one tick and no more.
void RainArea::OnTriggerStay2D(engine::Collider* other) {
    if (rain)
        rain->AreaEnter(other);
}

void RainArea::OnTriggerExit2D(engine::Collider* other) {
    if (rain)
        rain->AreaExit(other);
}

} // namespace game
