#include "scenes/TestingScene.h"

#include "engine/Hash.h"
#include "engine/Summary.h"

namespace scenes {

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float degreesPerSecond = 90;
    void Update() override {
        transform()->SetLocalRotation(transform()->localRotation() +
                                      degreesPerSecond * engine().time().deltaTime);
    }
};

// Blinks its first child on a routine: on for onTime, off for offTime, forever.
class Blinker : public Component {
public:
    float onTime = 0.6f, offTime = 0.3f;
    int blinks = 0;
    void Start() override { StartCoroutine(Run(this)); }
    void HashState(Hasher& h) const override { h.I32(blinks); }

private:
    static Routine Run(Blinker* self) {
        for (;;) {
            co_await WaitForSeconds(self->onTime);
            if (self->transform()->childCount() > 0)
                self->transform()->GetChild(0)->gameObject()->SetActive(false);
            co_await WaitForSeconds(self->offTime);
            if (self->transform()->childCount() > 0)
                self->transform()->GetChild(0)->gameObject()->SetActive(true);
            ++self->blinks;
        }
    }
};

class Spark : public Component {
public:
    Vector2 velocity;
    void Awake() override {
        Invoke("Retire", 1.0f, [this] { engine().Destroy(gameObject()); });
    }
    void Update() override {
        float dt = engine().time().deltaTime;
        velocity.y -= 4.0f * dt;
        transform()->Translate(Vector3(velocity * dt));
    }
};

// Spawns a spark at a seeded random place every 0.25 s; counts what it made.
class SparkSpawner : public Component, public ISummaryProvider {
public:
    int spawned = 0;
    void Start() override {
        InvokeRepeating("Spawn", 0.25f, 0.25f, [this] { Spawn(); });
    }
    void HashState(Hasher& h) const override { h.I32(spawned); }
    void AddToSummary(nlohmann::json& s) const override { s["sparks"] = spawned; }

private:
    void Spawn() {
        Random& r = engine().random();
        GameObject* o = engine().CreateObject("Spark");
        o->transform()->SetPosition({r.Range(-6.0f, 6.0f), r.Range(0.0f, 3.0f), 0});
        auto* s = o->AddComponent<Spark>();
        s->velocity = {r.Range(-1.0f, 1.0f), r.Range(1.0f, 3.0f)};
        ++spawned;
    }
};

} // namespace

void BuildTestingScene(Engine& e) {
    GameObject* spinner = e.CreateObject("Spinner");
    spinner->transform()->SetPosition({-4, 1, 0});
    spinner->AddComponent<Spinner>();

    GameObject* blinker = e.CreateObject("Blinker");
    blinker->transform()->SetPosition({4, 1, 0});
    blinker->AddComponent<Blinker>();
    e.CreateObject("Light", blinker->transform());

    GameObject* spawner = e.CreateObject("SparkSpawner");
    spawner->AddComponent<SparkSpawner>();
}

} // namespace scenes
