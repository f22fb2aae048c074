/*
 * Runs the zombie pools and the phase machine of a run. Each frame Update calls the current
 * phase's action, advances the phase clock and picks the next phase from that clock and from
 * checkAliveZombies. Ordinary spawns go through spawnEnemy, SpawnByRoll and SpawnEnemy, which
 * moves a zombie from its pool to the street; Free brings it back and lowers the count that phase
 * changes wait for. Apply belongs before initialize, which sizes the pools, copies the durations
 * and may replace the spawn delays. Until initialize has run, Update does nothing.
 */
#include "game/zombies/EnemySpawn.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySounds.h"

#include <algorithm>

namespace game {

// Set here as well as in Awake, so that Get finds the spawner before Awake has run.
EnemySpawn::EnemySpawn() {
    instance = this;
}

void EnemySpawn::Awake() {
    instance = this;
}

// The handlers are bound to this object, so they are removed before it goes away. The instance
// pointer is cleared only while it still points here, so a spawner created later keeps its place.
void EnemySpawn::OnDestroy() {
    GameController* gc = GameController::instance;
    if (subscribed_ && gc) {
        gc->OnPlayerDeath.Remove(deathId_);
        gc->OnGameEnd.Remove(endId_);
    }
    subscribed_ = false;
    if (instance == this)
        instance = nullptr;
}

void EnemySpawn::Apply(const SpawnerData& d) {
    MaxEnemyPoolSize = d.MaxEnemyPoolSize;
    chance = d.chance;
    chanceHorde = d.chanceHorde;
    normalTimeDuration = d.normalTimeDuration;
    hordeTimeDuration = d.hordeTimeDuration;
    bossFightTimeDuration = d.bossFightTimeDuration;
    quietTime = d.quietTime;
    SpawnDelay = d.SpawnDelay;
    SpawnDelayInHorde = d.SpawnDelayInHorde;
    percentSpawnIncreased = d.percentSpawnIncreased;
    SpawnFatSinceLevel = d.SpawnFatSinceLevel;
    DifficultyInStory = d.DifficultyInStory;
    StorySpawnMin = d.StorySpawnMin;
    StorySpawnMax = d.StorySpawnMax;
    StorySpawnHordeMin = d.StorySpawnHordeMin;
    StorySpawnHordeMax = d.StorySpawnHordeMax;
    DefaultEnemyY = d.DefaultEnemyY;
    hordeMessage = d.hordeMessage;
    quietMessage = d.quietMessage;
    if (SpawnPositionA)
        SpawnPositionA->SetPosition({d.SpawnPositionA.x, d.SpawnPositionA.y, 0});
    if (SpawnPositionB)
        SpawnPositionB->SetPosition({d.SpawnPositionB.x, d.SpawnPositionB.y, 0});
}

float EnemySpawn::LevelTime() const {
    return static_cast<float>(engine().time().timeSinceLevelLoad);
}

// ------------------------------------------------------------------ start-up and pools

void EnemySpawn::initialize() {
    // A second pass would subscribe the handlers again and drop the filled pools.
    if (initialized)
        return;
    GameController* gc = GameController::Get();
    if (gc) {
        deathId_ = gc->OnPlayerDeath.Add<&EnemySpawn::onPlayerDeath>(this);
        endId_ = gc->OnGameEnd.Add<&EnemySpawn::onGameEnd>(this);
        subscribed_ = true;
    }
    enemyPool.clear();
    // Bounded by the names given and by the fixed arrays, so the indexing below stays in range
    // even when EnemyPrefab is longer.
    const int kinds = std::min(static_cast<int>(EnemyPrefab.size()), PooledEnemyKinds);
    for (int i = 0; i < kinds; ++i) {
        enemyPool.emplace_back();
        // Room for the pool as it may grow twice, so that frees never reach the heap.
        enemyPool.back().reserve(static_cast<size_t>(MaxEnemyPoolSize[static_cast<size_t>(i)]) * 8);
        growPool(enemyPool.back(), i, MaxEnemyPoolSize[static_cast<size_t>(i)]);
        poolSize[static_cast<size_t>(i)] = MaxEnemyPoolSize[static_cast<size_t>(i)];
    }
    ISessionData* session = gc ? gc->sessionData : nullptr;
    // Story mode replaces both delays with values for the player's progress. With a difficulty of
    // 0.5, a StorySpawnMin of 4 and a StorySpawnMax of 2, SpawnDelay becomes 3. Past story level 2
    // the Big threshold drops to 0, so they can come before the first horde.
    if (session && session->GetGameType() == GameTypes::Story) {
        const float d = DifficultyInStory.Evaluate(session->GetActualLevelTotalProgress());
        SpawnDelay = engine::Mathf::Lerp(StorySpawnMin, StorySpawnMax, d);
        SpawnDelayInHorde = engine::Mathf::Lerp(StorySpawnHordeMin, StorySpawnHordeMax, d);
        if (session->GetActualStoryLevel() > 2)
            SpawnFatSinceLevel = 0;
    }
    stateIndex = NormalState;
    if (SoundController* s = EnemySounds::Get())
        s->NormalTime();
    // Both tables are indexed by stateIndex and must keep the order of the phase constants. The
    // durations are copies: changing the fields later does not alter when Update ends a phase.
    stateDuration = {normalTimeDuration, hordeTimeDuration, bossFightTimeDuration, quietTime};
    stateAction = {&EnemySpawn::NormalStateAction, &EnemySpawn::HordeStateAction,
                   &EnemySpawn::EnemyBossFightStateAction, &EnemySpawn::QuietStateAction};
    initialized = true;
}

// Adds size parked zombies to the back of the pool. A missing template is logged and leaves the
// pool as it was, which is why callers test for an empty pool again afterwards.
void EnemySpawn::growPool(std::vector<engine::GameObject*>& pool, int kind, int size) {
    if (size <= 0)
        return;
    const std::string& name = EnemyPrefab[static_cast<size_t>(kind)];
    if (!engine().HasTemplate(name)) {
        engine::Log::Error("EnemySpawn: no template \"%s\" for kind %d", name.c_str(), kind);
        return;
    }
    for (int n = 0; n < size; ++n) {
        engine::GameObject* z = engine().Instantiate(name, InvalidPosition, transform());
        z->transform()->SetRotation(0);
        if (auto* ai = z->GetComponent<EnemyAI>())
            ai->Prime();
        z->SetActive(false);
        z->SetName("Enemy");
        if (auto* ai = z->GetComponent<EnemyAI>()) {
            ai->SpawnSource = this;
            // Marks the zombie as already back, so Free ignores it until a spawn clears the flag.
            ai->inPool = true;
        }
        pool.push_back(z);
        ++created_[static_cast<size_t>(kind)];
    }
}

void EnemySpawn::SpawnEnemy(int i) {
    if (i < 0 || i >= static_cast<int>(enemyPool.size())) {
        engine::Log::Error("EnemySpawn: kind %d has no pool", i);
        return;
    }
    auto& pool = enemyPool[static_cast<size_t>(i)];
    if (pool.empty()) {
        // A dry pool grows by poolSize, which then doubles. Starting from 5, the growths add 5, 10
        // and 20, for totals of 10, 20 and 40.
        growPool(pool, i, poolSize[static_cast<size_t>(i)]);
        poolSize[static_cast<size_t>(i)] *= 2;
    }
    if (pool.empty())
        return;
    engine::GameObject* z = pool.front();
    engine::Transform* t = z->transform();
    engine::Vector3 s = t->localScale();
    // One draw serves both x and y, so the body keeps its proportions: a scale of 0.4 becomes
    // something from 0.37 to 0.43.
    const float size = engine().random().Range(s.x - 0.03f, s.x + 0.03f);
    t->SetLocalScale({size, size, s.z});
    // Taken from the front while Free appends at the back, so the zombie that has waited longest
    // goes out first.
    pool.erase(pool.begin());

    // The ends alternate, starting with SpawnPositionB. The turn passes only when a zombie was
    // available, because the returns above come before it.
    engine::Transform* at = turn ? SpawnPositionA : SpawnPositionB;
    turn = !turn;
    engine::Vector3 p = at ? at->position() : engine::Vector3{};
    // Only x and z come from the spawn point; the height is the common street line.
    p.y = DefaultEnemyY;
    t->SetPosition(p);

    auto* ai = z->GetComponent<EnemyAI>();
    if (ai) {
        // Cleared before activation, so a Free call from then on is no longer ignored.
        ai->inPool = false;
        ai->SetBigAnimations();
    }
    z->SetActive(true);
    if (ai) {
        ai->Flip();
        ai->Revive();
    }
    ++enemiesSpawned[static_cast<size_t>(i)];
}

// The inPool test makes a repeated call harmless. Without it the zombie would sit in the pool
// twice and be subtracted from the count twice.
void EnemySpawn::Free(EnemyAI* enemy) {
    if (!enemy || enemy->inPool)
        return;
    engine::GameObject* z = enemy->gameObject();
    z->SetActive(false);
    z->transform()->SetPosition(InvalidPosition);
    // Reset comes before EnemyType is read, because a Special has to be filed as the Basic it was;
    // its own type has no pool.
    enemy->Reset();
    const int kind = static_cast<int>(enemy->EnemyType);
    if (kind < 0 || kind >= static_cast<int>(enemyPool.size()))
        return;
    enemy->inPool = true;
    enemyPool[static_cast<size_t>(kind)].push_back(z);
    --enemiesSpawned[static_cast<size_t>(kind)];
}

// Unlike SpawnEnemy this keeps the scale, uses the point's own height, leaves turn alone and does
// not call Revive or SetBigAnimations. The zombie still counts as out, so it can hold back the end
// of a horde or boss phase.
void EnemySpawn::SpawnBasicEnemyTest() {
    const int i = static_cast<int>(EnemyTypes::Basic);
    if (enemyPool.empty())
        return;
    auto& pool = enemyPool[static_cast<size_t>(i)];
    if (pool.empty()) {
        growPool(pool, i, poolSize[static_cast<size_t>(i)]);
        poolSize[static_cast<size_t>(i)] *= 2;
    }
    if (pool.empty())
        return;
    engine::GameObject* z = pool.front();
    pool.erase(pool.begin());
    engine::Vector3 p = SpawnPositionA ? SpawnPositionA->position() : engine::Vector3{};
    z->transform()->SetPosition(p);
    auto* ai = z->GetComponent<EnemyAI>();
    if (ai)
        ai->inPool = false;
    z->SetActive(true);
    if (ai)
        ai->Flip();
    ++enemiesSpawned[static_cast<size_t>(i)];
}

int EnemySpawn::checkAliveZombies() const {
    int n = 0;
    for (size_t i = 0; i < enemyPool.size(); ++i)
        n += enemiesSpawned[i];
    return n;
}

// ------------------------------------------------------------------ spawning

void EnemySpawn::spawnEnemy() {
    if (spawningDisabled)
        return;
    // The comparison below is strict, so a delay of 0 still needs the level clock to have moved on
    // since the last attempt.
    const float delay = inHorde ? SpawnDelayInHorde : SpawnDelay;
    if (!(LevelTime() - timeSinceLastSpawn > delay))
        return;
    SpawnByRoll(engine().random().Range(0.0f, 1.0f));
    // The clock restarts after each attempt, even if the roll produced no zombie, so such a roll
    // costs a full delay.
    timeSinceLastSpawn = LevelTime();
}

// The shares are laid end to end. With 0.7, 0.2 and 0.1, a roll of 0.65 gives a Basic, 0.85 a Fast
// and 0.95 a Big, or a Basic while too few hordes have begun. A roll above the sum of the three
// spawns nothing.
void EnemySpawn::SpawnByRoll(float r) {
    const auto& c = inHorde ? chanceHorde : chance;
    if (r <= c[0])
        SpawnEnemy(static_cast<int>(EnemyTypes::Basic));
    else if (r <= c[0] + c[1])
        SpawnEnemy(static_cast<int>(EnemyTypes::Fast));
    else if (r <= c[0] + c[1] + c[2])
        SpawnEnemy(static_cast<float>(hordeNumber) >= SpawnFatSinceLevel
                       ? static_cast<int>(EnemyTypes::Big)
                       : static_cast<int>(EnemyTypes::Basic));
}

// ------------------------------------------------------------------ phases

void EnemySpawn::NormalStateAction() {
    // A clock of 0 marks the start of a phase: Update resets it on a change and advances it only
    // after the action has run. The other phases use the same test.
    if (currentStateTime == 0) {
        if (SoundController* s = EnemySounds::Get())
            s->RoundStart();
        Spawning = true;
    }
    if (Spawning)
        spawnEnemy();
}

void EnemySpawn::HordeStateAction() {
    if (currentStateTime == 0) {
        ActivateText(hordeMessage, 1.2f, 102);
        Spawning = true;
        inHorde = true;
        ++hordeNumber;
    }
    // Once the time is up no more zombies come, so the street can empty; Update holds the phase
    // until it has.
    if (currentStateTime >= hordeTimeDuration)
        Spawning = false;
    else if (Spawning)
        spawnEnemy();
}

void EnemySpawn::EnemyBossFightStateAction() {
    // The boss needs an empty street at the start of the phase. The bossFight flag, cleared in the
    // quiet phase, limits it to one per cycle.
    if (currentStateTime == 0 && checkAliveZombies() == 0 && !bossFight) {
        if (SoundController* s = EnemySounds::Get())
            s->RoundEndHorde();
        SpawnEnemy(static_cast<int>(EnemyTypes::Ultra));
        bossFight = true;
    }
}

void EnemySpawn::QuietStateAction() {
    if (currentStateTime == 0) {
        bossFight = false;
        ActivateText(quietMessage, 2, 130);
        Spawning = false;
        // Each cut applies to the already shortened delay, so at 10 percent a delay of 4 s becomes
        // 3.6 s and then 3.24 s.
        SpawnDelay -= SpawnDelay * percentSpawnIncreased / 100.0f;
        SpawnDelayInHorde -= SpawnDelayInHorde * percentSpawnIncreased / 100.0f;
    }
}

// The text may sit on a child, but the animator is looked up on HugeWaveText itself. Activation
// comes first, before the trigger is set. Each of the three may be absent.
void EnemySpawn::ActivateText(const std::string& message, float speed, float size) {
    if (!HugeWaveText)
        return;
    HugeWaveText->SetActive(true);
    if (auto* text = HugeWaveText->GetComponentInChildren<engine::ui::Text>()) {
        text->SetText(message);
        text->fontSize = size;
    }
    if (auto* anim = HugeWaveText->GetComponent<engine::Animator>()) {
        anim->speed = speed;
        anim->SetTrigger("show");
    }
}

void EnemySpawn::Update() {
    if (!initialized)
        return;
    GameController* gc = GameController::Get();
    if (gc && gc->IsPaused())
        return;
    (this->*stateAction[static_cast<size_t>(stateIndex)])();
    currentStateTime += engine().time().deltaTime;
    if (currentStateTime < stateDuration[static_cast<size_t>(stateIndex)])
        return;
    const bool clear = checkAliveZombies() == 0;
    // Horde and boss phases need both their time and an empty street; normal and quiet phases end
    // on time alone.
    if ((stateIndex == HordeState || stateIndex == BossState) && !clear)
        return;
    int next = stateIndex + 1;
    if (next > QuietState)
        next = NormalState;
    // A player who has cleared the street by the end of the normal phase skips the horde and meets
    // the boss at once. hordeNumber does not rise then.
    if (next == HordeState && clear)
        next = BossState;
    // Only the boss phase leads here. In story mode this is the win; otherwise the cycle goes on
    // through the quiet phase.
    if (next == QuietState && clear) {
        ISessionData* session = gc ? gc->sessionData : nullptr;
        if (session && session->GetGameType() == GameTypes::Story)
            Invoke("LevelWin", 0, [this] { LevelWin(); });
        if (SoundController* s = EnemySounds::Get())
            s->RoundEndBoss();
    }
    stateIndex = next;
    // Set to exactly 0 instead of carrying the excess over, since the phase actions recognise
    // their start by it.
    currentStateTime = 0;
}

void EnemySpawn::LevelWin() {
    if (GameController* gc = GameController::Get())
        gc->InitGameOver(true);
}

// ------------------------------------------------------------------ run events

void EnemySpawn::onPlayerDeath(Sender, const EventArgs&) {
    Spawning = false;
    // Clearing Spawning would not be enough, because the normal and horde phases set it again when
    // they start.
    spawningDisabled = true;
}

void EnemySpawn::onGameEnd(Sender, const EventArgs&) {
    gameObject()->SetActive(false);
}

} // namespace game
