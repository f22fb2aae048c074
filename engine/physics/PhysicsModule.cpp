/*
 * Mirrors the components into a Box2D world and brings the results back. A fixed step pushes
 * changed transforms into bodies and shapes, runs the solver while the listener only records,
 * writes poses back, and then turns the records into pairs and calls the components' handlers. The
 * component hooks edit the same lists and end a collider's pairs before its fixture is destroyed.
 * Handlers may call back into the module, so code that follows a delivery looks at the state
 * again. Queries read the same world and share scratch vectors.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/Error.h"
#include "engine/Hash.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinExtent = 0.005f; // Box2D needs shapes with some area
// Casts are cut to this length, so that an infinite distance still gives Box2D a finite end point.
constexpr float kMaxCast = 1.0e5f;

Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Relies on ColliderEnabled having stored the collider in the fixture's user data. Accept copes
// with a null result, but the contact callbacks use it directly, so fixtures must be created
// there.
Collider* FromFixture(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// The first id fills the high 32 bits: ids 3 and 7 give 3 × 2^32 + 7. Callers pass the lower id
// first, so that a pair has a single key and sorting by key sorts by id.
uint64_t PairKey(const Collider* a, const Collider* b) {
    return (static_cast<uint64_t>(a->colliderId()) << 32) | b->colliderId();
}

bool LayerIn(uint32_t mask, int layer) {
    // The range test must come before the shift, which is undefined for a negative count or one of
    // 32 and more. A layer outside 0..31 matches no mask.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Open-addressing map from pair key to pair index; keys are never 0 (collider ids start at 1).
class PairMap {
public:
    void Reserve(size_t n) {
        // Capacities are powers of two, because probing wraps with mask_, and at least twice the
        // expected entries: Reserve(8192) makes 16384 slots.
        size_t cap = 16;
        while (cap < n * 2)
            cap <<= 1;
        if (cap > keys_.size())
            Rehash(cap);
    }
    int64_t Find(uint64_t key) const {
        if (keys_.empty())
            return -1;
        // Has no bound of its own: it ends because Insert keeps the table at most half full, which
        // leaves a zero slot to stop at.
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key)
                return vals_[i];
            if (keys_[i] == 0)
                return -1;
        }
    }
    void Insert(uint64_t key, uint32_t val) {
        // Grows before the table would be more than half full: with 16 slots the ninth key makes
        // (8 + 1) × 2 = 18 and moves everything to 32.
        if ((count_ + 1) * 2 > keys_.size())
            Rehash(keys_.empty() ? 16 : keys_.size() * 2);
        size_t i = Home(key);
        while (keys_[i] != 0 && keys_[i] != key)
            i = (i + 1) & mask_;
        if (keys_[i] == 0)
            ++count_;
        keys_[i] = key;
        vals_[i] = val;
    }
    void Erase(uint64_t key) {
        if (keys_.empty())
            return;
        size_t i = Home(key);
        while (keys_[i] != key) {
            if (keys_[i] == 0)
                return;
            i = (i + 1) & mask_;
        }
        // Backward-shift deletion keeps probe chains whole without tombstones.
        for (size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
            size_t k = Home(keys_[j]);
            // Slot i is the hole. An entry at j may stay only if its home lies after i and up to
            // j, counted around the end of the table; otherwise a lookup from its home would stop
            // at the hole. With the hole at 5, an entry at 7 with home 4 moves to 5, while one
            // with home 6 stays.
            bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (stays)
                continue;
            keys_[i] = keys_[j];
            vals_[i] = vals_[j];
            i = j;
        }
        keys_[i] = 0;
        --count_;
    }
    void Clear() {
        std::fill(keys_.begin(), keys_.end(), 0);
        count_ = 0;
    }

private:
    size_t Home(uint64_t key) const {
        uint64_t h = key * 0x9E3779B97F4A7C15ull;
        // The low bits of the product depend only on the low bits of the key, which is the second
        // id. Folding higher bits down brings the first id in; without it the pairs (1, 9) and (2,
        // 9) would start at the same slot.
        return static_cast<size_t>(h ^ (h >> 29)) & mask_;
    }
    void Rehash(size_t cap) {
        std::vector<uint64_t> oldKeys;
        std::vector<uint32_t> oldVals;
        oldKeys.swap(keys_);
        oldVals.swap(vals_);
        keys_.assign(cap, 0);
        vals_.assign(cap, 0);
        mask_ = cap - 1;
        count_ = 0;
        // Entries are inserted again instead of copied, since the new mask_ changes their home
        // slots. The callers ask for a larger table, so these inserts do not grow it once more.
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != 0)
                Insert(oldKeys[i], oldVals[i]);
    }
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> vals_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

} // namespace

// ---------------------------------------------------------------- value type helpers

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
Rigidbody2D* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

// ---------------------------------------------------------------- Impl

struct PhysicsModule::Impl : b2ContactListener, b2ContactFilter {
    // A contact callback as Box2D reported it during the step; a < b by collider id.
    struct Record {
        uint64_t key;
        // Order of arrival within the step. std::sort is not stable, so this is what keeps the
        // begins and ends of one pair in sequence.
        uint32_t seq;
        bool begin;
        Collider* a;
        Collider* b;
        Vector2 point, normal, relVel; // normal from a towards b
        int points;
    };
    // Two colliders touching or overlapping, as the components were told.
    struct Pair {
        Collider* a;
        Collider* b;
        uint64_t key;
        uint64_t born; // step in which it began
        bool trigger;
        // A dead pair keeps its slot until Compact, because the map and the transitions refer to
        // pairs by index.
        bool alive;
        bool enteredA, enteredB; // which side heard the enter (and so will hear the exit)
        bool transient;          // began and ended within one step
    };
    struct Transition {
        uint32_t pair;
        bool enter;
        Vector2 point, normal, relVel;
        int points;
    };

    struct RayCallback : b2RayCastCallback {
        Impl* impl = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        size_t insideCount = 0;
        float length = 0;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = FromFixture(f);
            // Returning -1 makes Box2D ignore this fixture and carry on with the ray as it was.
            if (!impl->Accept(c, mask, triggers))
                return -1.0f;
            // The first insideCount hits were found by the point test at the ray's origin; a
            // collider listed there must not be reported a second time by the cast.
            for (size_t i = 0; i < insideCount; ++i)
                if (impl->hits[i].collider == c)
                    return 1.0f;
            RaycastHit h;
            h.collider = c;
            h.point = FromB2(point);
            h.normal = FromB2(normal);
            h.fraction = fraction;
            h.distance = fraction * length;
            impl->hits.push_back(h);
            return 1.0f; // keep going without clipping: every hit is wanted
        }
    };

    struct QueryCallback : b2QueryCallback {
        Impl* impl = nullptr;
        uint32_t mask = 0;
        bool triggers = true;
        const b2Shape* shape = nullptr; // null: point test
        b2Transform xf;
        b2Vec2 point;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = FromFixture(f);
            if (!impl->Accept(c, mask, triggers))
                return true;
            // The world offers fixtures whose broad-phase box meets the query box, which is looser
            // than the shapes themselves, hence the exact test. Returning true keeps the query
            // going.
            bool hit =
                shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())
                      : f->TestPoint(point);
            if (hit)
                impl->found.push_back(c);
            return true;
        }
    };

    Impl(PhysicsModule& m, Vector2 gravity) : self(m), world(ToB2(gravity)) {
        // The world keeps these as pointers, so Impl must stay at one address; the module holds it
        // by unique_ptr.
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Room for a street full of overlapping zombies before anything has to grow.
        records.reserve(4096);
        pairs.reserve(8192);
        transitions.reserve(4096);
        map.Reserve(8192);
        hits.reserve(256);
        found.reserve(256);
    }

    // --- Box2D callbacks: record only ---
    void BeginContact(b2Contact* c) override { Note(c, true); }
    void EndContact(b2Contact* c) override { Note(c, false); }
    // Takes the place of Box2D's category and mask filter. It reads the layer stored on the
    // collider, so a layer change counts only once OnFixedStep has copied it to layer_.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = FromFixture(fa);
        const Collider* b = FromFixture(fb);
        return self.settings_.Collides(a->layer_, b->layer_);
    }

    // Runs inside the Box2D step, where bodies and fixtures must not be created or destroyed, so
    // it just captures data for ProcessContacts. The pair is put in id order, and normal and
    // relVel are turned to match: relVel is the velocity of r.a minus that of r.b, whichever of
    // the two Box2D named first.
    void Note(b2Contact* contact, bool begin) {
        if (suppress)
            return; // our own fixture / body removal: exits were sent already
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = FromFixture(fa);
        Collider* b = FromFixture(fb);
        bool flip = a->colliderId() > b->colliderId();
        Record r{};
        r.begin = begin;
        r.seq = seq++;
        r.a = flip ? b : a;
        r.b = flip ? a : b;
        r.key = PairKey(r.a, r.b);
        // Taken now, because the solver may have changed the velocities by the time the contact is
        // delivered.
        b2Vec2 va = fa->GetBody()->GetLinearVelocity();
        b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
        r.relVel = flip ? FromB2(vb - va) : FromB2(va - vb);
        // Box2D computes no manifold for sensors, so for those, and for ends, the point, the
        // normal and the count stay zero.
        if (begin && !fa->IsSensor() && !fb->IsSensor()) {
            r.points = contact->GetManifold()->pointCount;
            if (r.points > 0) {
                b2WorldManifold wm;
                contact->GetWorldManifold(&wm);
                r.point = FromB2(wm.points[0]);
                r.normal = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
            }
        }
        records.push_back(r);
    }

    bool Accept(const Collider* c, uint32_t mask, bool withTriggers) const {
        if (!c || !c->inWorld())
            return false;
        if (!withTriggers && c->isTrigger())
            return false;
        // Tests the object's layer as it is now, so a query honours a layer change even before the
        // next step copies it to layer_.
        return LayerIn(mask, c->gameObject()->layer());
    }

    // --- pairs ---
    uint32_t AddPair(Collider* a, Collider* b, uint64_t key) {
        // Three things must agree: the slot in pairs, its index in map and the counts on both
        // colliders. Unlink takes back the last two and leaves the slot behind as dead.
        Pair p{};
        p.a = a;
        p.b = b;
        p.key = key;
        p.born = self.steps_;
        // Fixed when the pair begins. SetIsTrigger changes the flag before the rebuild sends the
        // exits, so this stored value is what makes an exit of the same kind as its enter.
        p.trigger = a->isTrigger() || b->isTrigger();
        p.alive = true;
        uint32_t index = static_cast<uint32_t>(pairs.size());
        pairs.push_back(p);
        map.Insert(key, index);
        ++a->pairCount_;
        ++b->pairCount_;
        ++livePairs;
        return index;
    }

    void Unlink(uint32_t index) {
        Pair& p = pairs[index];
        // A pair can be reached both by its own transition and by a handler that disables a
        // collider; this check keeps the counts from being lowered twice.
        if (!p.alive)
            return;
        p.alive = false;
        map.Erase(p.key);
        --p.a->pairCount_;
        --p.b->pairCount_;
        --livePairs;
    }

    // Drops dead pairs, keeping the order of the living (stays are delivered in that order).
    void Compact() {
        // Waits for at least 64 dead slots that also make up half of the list: 70 dead among 100
        // are dropped, 70 among 200 are left for later.
        size_t dead = pairs.size() - static_cast<size_t>(livePairs);
        if (dead < 64 || dead * 2 < pairs.size())
            return;
        size_t w = 0;
        for (size_t r = 0; r < pairs.size(); ++r)
            if (pairs[r].alive)
                pairs[w++] = pairs[r];
        pairs.resize(w);
        // The living pairs have moved, so their indices in the map are rebuilt. ProcessContacts
        // calls Compact before it stores any index in transitions, which would otherwise go stale.
        map.Clear();
        for (size_t i = 0; i < pairs.size(); ++i)
            map.Insert(pairs[i].key, static_cast<uint32_t>(i));
    }

    static Vector2 BodyVelocity(const Collider* c) {
        return c->body_ ? FromB2(c->body_->GetLinearVelocity()) : Vector2{};
    }

    // --- delivery ---
    // Calls f on every component of the collider's object and of its body's object when that
    // is another one; stops early once the pair is gone (pair < 0: never stops).
    template <class F> void DeliverSide(Collider* self, int64_t pair, F&& f) {
        // Both objects are picked before a handler runs, since a handler may detach the collider
        // from its body.
        GameObject* objs[2] = {self->gameObject(), nullptr};
        if (Rigidbody2D* rb = self->attachedRigidbody())
            if (rb->gameObject() != objs[0])
                objs[1] = rb->gameObject();
        for (GameObject* o : objs) {
            if (!o || o->destroyed())
                continue;
            const int n = o->componentCount();
            // The count is read once, so that components added by a handler do not hear this
            // event, and again at each turn in case some were removed.
            for (int i = 0; i < n && i < o->componentCount(); ++i) {
                // A handler may disable one of the colliders, which ends the pair and sends its
                // exits; the remaining components must not be told of an enter or a stay after
                // that.
                if (pair >= 0 && !pairs[static_cast<size_t>(pair)].alive)
                    return;
                f(o->componentAt(i));
            }
        }
    }

    static Collision MakeCollision(Collider* self, Collider* other, Vector2 point, Vector2 normal,
                                   Vector2 relVel, int points) {
        Collision c;
        c.collider = other;
        c.otherCollider = self;
        c.rigidbody = other->attachedRigidbody();
        c.point = point;
        c.normal = normal;
        c.contactCount = points;
        c.relativeVelocity = relVel;
        return c;
    }

    void DeliverEnter(uint32_t index, const Transition& t) {
        if (!pairs[index].alive)
            return;
        Collider* a = pairs[index].a;
        Collider* b = pairs[index].b;
        bool trigger = pairs[index].trigger;
        // Set before the delivery: if a handler ends the pair halfway, DeliverExitOf must already
        // know that side a is owed an exit.
        pairs[index].enteredA = true;
        if (trigger) {
            DeliverSide(a, index, [b](Component* c) { c->OnTriggerEnter2D(b); });
        } else {
            // The stored normal runs from a to b. Each side is given the normal that points
            // towards itself, so a gets it negated and b as it is. The relative velocity is own
            // minus other on both sides.
            Collision col = MakeCollision(a, b, t.point, -t.normal, t.relVel, t.points);
            DeliverSide(a, index, [&col](Component* c) { c->OnCollisionEnter2D(col); });
        }
        // Side b has heard nothing yet; enteredB stays false, which spares it an exit without an
        // enter.
        if (!pairs[index].alive)
            return;
        pairs[index].enteredB = true;
        if (trigger) {
            DeliverSide(b, index, [a](Component* c) { c->OnTriggerEnter2D(a); });
        } else {
            Collision col = MakeCollision(b, a, t.point, t.normal, -t.relVel, t.points);
            DeliverSide(b, index, [&col](Component* c) { c->OnCollisionEnter2D(col); });
        }
    }

    // Unlinks first, so a handler that disables one of the two finds nothing left to end.
    void DeliverExit(uint32_t index, Vector2 relVel) {
        if (!pairs[index].alive)
            return;
        Pair p = pairs[index];
        Unlink(index);
        DeliverExitOf(p, relVel);
    }

    void DeliverExitOf(const Pair& p, Vector2 relVel) {
        if (p.enteredA) {
            if (p.trigger) {
                // The pair is already unlinked, so -1 is passed: testing it as alive would stop
                // the delivery at the first component.
                DeliverSide(p.a, -1, [&p](Component* c) { c->OnTriggerExit2D(p.b); });
            } else {
                Collision col = MakeCollision(p.a, p.b, {}, {}, relVel, 0);
                DeliverSide(p.a, -1, [&col](Component* c) { c->OnCollisionExit2D(col); });
            }
        }
        if (p.enteredB) {
            if (p.trigger) {
                DeliverSide(p.b, -1, [&p](Component* c) { c->OnTriggerExit2D(p.a); });
            } else {
                Collision col = MakeCollision(p.b, p.a, {}, {}, -relVel, 0);
                DeliverSide(p.b, -1, [&col](Component* c) { c->OnCollisionExit2D(col); });
            }
        }
    }

    void DeliverStay(uint32_t index) {
        Collider* a = pairs[index].a;
        Collider* b = pairs[index].b;
        if (pairs[index].enteredA)
            DeliverSide(a, index, [b](Component* c) { c->OnTriggerStay2D(b); });
        // Reads the pair again, as the handlers on side a may have ended it.
        if (pairs[index].alive && pairs[index].enteredB)
            DeliverSide(b, index, [a](Component* c) { c->OnTriggerStay2D(a); });
    }

    // Ends every pair of the collider now (exits when deliver), before its fixture goes.
    void RemovePairsOf(Collider* c, bool deliver) {
        // Stops as soon as the collider's count reaches zero, so one without contacts costs no
        // scan. Size and count are read afresh at each turn because exit handlers may end further
        // pairs.
        for (size_t i = 0; i < pairs.size() && c->pairCount_ > 0; ++i) {
            if (!pairs[i].alive || (pairs[i].a != c && pairs[i].b != c))
                continue;
            Pair p = pairs[i];
            Unlink(static_cast<uint32_t>(i));
            // No contact record exists for an exit forced from outside the step, so the relative
            // velocity comes from the bodies as they move now.
            if (deliver)
                DeliverExitOf(p, BodyVelocity(p.a) - BodyVelocity(p.b));
        }
    }

    // Turns the step's records into pair changes, then delivers them and the stays.
    void ProcessContacts() {
        Compact();
        transitions.clear();
        // Groups the records by pair and makes the order of delivery follow the collider ids
        // instead of the order in which Box2D happened to call back.
        std::sort(records.begin(), records.end(), [](const Record& x, const Record& y) {
            return x.key != y.key ? x.key < y.key : x.seq < y.seq;
        });
        for (size_t i = 0; i < records.size();) {
            size_t j = i;
            while (j < records.size() && records[j].key == records[i].key)
                ++j;
            // Replays a pair's records to compare its state before and after the step. With no
            // pair before, begin, end, begin gives one enter, taken from the last begin. With a
            // pair before, end and then begin gives nothing at all: the contact carries on and the
            // components hear no exit.
            int64_t found = map.Find(records[i].key);
            bool before = found >= 0;
            bool present = before;
            const Record* firstBegin = nullptr;
            const Record* lastBegin = nullptr;
            const Record* lastEnd = nullptr;
            for (size_t k = i; k < j; ++k) {
                if (records[k].begin) {
                    present = true;
                    if (!firstBegin)
                        firstBegin = &records[k];
                    lastBegin = &records[k];
                } else {
                    present = false;
                    lastEnd = &records[k];
                }
            }
            auto push = [this](uint32_t pair, bool enter, const Record* r) {
                transitions.push_back({pair, enter, r->point, r->normal, r->relVel, r->points});
            };
            if (!before && present) {
                push(AddPair(records[i].a, records[i].b, records[i].key), true, lastBegin);
            } else if (before && !present) {
                push(static_cast<uint32_t>(found), false, lastEnd);
            } else if (!before && firstBegin) {
                uint32_t p = AddPair(records[i].a, records[i].b, records[i].key);
                // Holds this pair's exit back from the first delivery loop, which would otherwise
                // unlink the pair before its enter was sent.
                pairs[p].transient = true;
                push(p, true, firstBegin);
                push(p, false, lastEnd);
            }
            i = j;
        }
        records.clear();

        // Exits first, then enters (a pair that came and went in one step: enter, then exit),
        // then stays of trigger pairs older than this step.
        for (const Transition& t : transitions)
            if (!t.enter && !pairs[t.pair].transient)
                DeliverExit(t.pair, t.relVel);
        for (size_t k = 0; k < transitions.size(); ++k) {
            const Transition& t = transitions[k];
            if (t.enter)
                DeliverEnter(t.pair, t);
            else if (pairs[t.pair].transient)
                DeliverExit(t.pair, t.relVel);
        }
        const size_t n = pairs.size();
        for (size_t i = 0; i < n; ++i) {
            const Pair& p = pairs[i];
            if (p.alive && p.trigger && p.born != self.steps_)
                DeliverStay(static_cast<uint32_t>(i));
        }
    }

    // Runs a Box2D call that may end contacts without reporting them to the components.
    template <class F> void Silently(F&& f) {
        // The earlier value is put back, not false, so that a nested call leaves the outer one
        // silent. The flag is needed because Box2D calls EndContact when a touching fixture goes,
        // and those exits are handled by RemovePairsOf.
        bool was = suppress;
        suppress = true;
        f();
        suppress = was;
    }

    PhysicsModule& self;
    b2World world;
    bool suppress = false;
    uint32_t seq = 0;
    std::vector<Record> records;
    std::vector<Pair> pairs;
    int livePairs = 0;
    PairMap map;
    std::vector<Transition> transitions;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
    RenderModule* render = nullptr;
    // Tells "not looked up yet" from "looked up and absent", so the module search runs once even
    // when the result is null.
    bool renderLooked = false;
};

// ---------------------------------------------------------------- geometry

namespace {

// Body-local centre x, y, angle (radians), half extents (x, y) or radius (twice).
struct Geometry {
    float v[5];
};

// The shape in the frame of the body it rides on, from the transforms as they are now (the body
// itself may not have caught up with a teleport yet).
Geometry ComputeGeometry(const Collider* c, const float size[3]) {
    const Transform* t = c->transform();
    const Rigidbody2D* rb = c->attachedRigidbody();
    // Without a rigidbody the collider's own transform is the frame, so its angle comes out as 0
    // and its centre as the scaled offset.
    const Transform* ref = rb ? rb->transform() : t;
    Vector3 refPos3 = ref->position();
    Vector2 refPos{refPos3.x, refPos3.y};
    float refRot = ref->rotation();
    // World centre of the shape, moved into the body's frame. For a body at (10, 0) turned by 90
    // degrees and a shape centred at (10, 2), the difference (0, 2) turned by -90 degrees gives
    // (2, 0).
    Vector2 center = Rotate(t->TransformPoint(c->offset()) - refPos, -refRot);
    Vector3 s = t->lossyScale();
    Geometry g{};
    g.v[0] = center.x;
    g.v[1] = center.y;
    g.v[2] = (t->rotation() - refRot) * Deg2Rad;
    if (c->shapeType() == Collider::ShapeType::Box) {
        g.v[3] = std::max(std::fabs(size[0] * s.x) * 0.5f, kMinExtent);
        g.v[4] = std::max(std::fabs(size[1] * s.y) * 0.5f, kMinExtent);
    } else {
        g.v[3] = std::max(size[2] * std::max(std::fabs(s.x), std::fabs(s.y)), kMinExtent);
        g.v[4] = g.v[3];
    }
    return g;
}

// Every collider of the object and its descendants; index loops, as handlers run meanwhile.
template <class F> void ForEachCollider(GameObject* o, F&& f) {
    for (int i = 0; i < o->componentCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(o->componentAt(i)))
            f(c);
    for (int i = 0; i < o->transform()->childCount(); ++i)
        ForEachCollider(o->transform()->GetChild(i)->gameObject(), f);
}

// The two casts match the shapes ColliderEnabled makes: polygons for boxes, circles otherwise. It
// edits the shape in place, so for a live fixture the caller has to refresh the broad phase and
// the mass, as ColliderReshape does.
void ApplyGeometry(b2Shape* shape, const Geometry& g) {
    if (shape->GetType() == b2Shape::e_polygon) {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.v[3], g.v[4], b2Vec2(g.v[0], g.v[1]),
                                                      g.v[2]);
    } else {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_p.Set(g.v[0], g.v[1]);
        circle->m_radius = g.v[3];
    }
}

} // namespace

// Pairs a refilter or a type change let meet again are otherwise only looked for at the end of
// the next step, so they would begin a step late; re-placing the body has Box2D look for them
// at the start of the step.
namespace {
void FindPairsNextStep(b2Body* b) {
    // A disabled body is not in the broad phase, so there is nothing to re-place.
    if (b->IsEnabled())
        b->SetTransform(b->GetPosition(), b->GetAngle());
}
} // namespace

// ---------------------------------------------------------------- module

PhysicsModule::PhysicsModule(Engine& engine)
    : PhysicsModule(engine, PhysicsSettings::Load(engine.AssetPath("data/physics.json"))) {}

PhysicsModule::PhysicsModule(Engine& engine, PhysicsSettings settings)
    : engine_(engine), settings_(std::move(settings)),
      impl_(std::make_unique<Impl>(*this, settings_.gravity)) {
    bodies_.reserve(512);
    colliders_.reserve(1024);
}

PhysicsModule::~PhysicsModule() {
    // The world and everything in it goes with impl_; components that outlive it forget it.
    for (Collider* c : colliders_) {
        // With these cleared, the collider's setters and destructor no longer reach for the
        // module, and inWorld() is false. No exits are sent from here.
        c->module_ = nullptr;
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->attached_ = nullptr;
        c->listIndex_ = -1;
        c->pairCount_ = 0;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->module_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->listIndex_ = -1;
    }
}

PhysicsModule& PhysicsModule::Install(Engine& engine) {
    return *engine.AddModule(std::make_unique<PhysicsModule>(engine));
}

PhysicsModule* PhysicsModule::Of(const Engine& engine) {
    return engine.GetModule<PhysicsModule>();
}

b2World& PhysicsModule::world() {
    return impl_->world;
}

Vector2 PhysicsModule::gravity() const {
    return FromB2(impl_->world.GetGravity());
}
void PhysicsModule::SetGravity(Vector2 g) {
    settings_.gravity = g;
    impl_->world.SetGravity(ToB2(g));
}

void PhysicsModule::IgnoreLayerCollision(int a, int b, bool ignore) {
    settings_.SetCollides(a, b, !ignore);
    // Refilter has Box2D ask ShouldCollide again during the next step, so a pair that is now
    // ignored ends there with an ordinary exit. Colliders in this list have a fixture and a body,
    // which is why neither is checked.
    for (Collider* c : colliders_)
        if (c->layer_ == a || c->layer_ == b) {
            c->fixture_->Refilter();
            FindPairsNextStep(c->body_);
        }
}

int PhysicsModule::bodyCount() const {
    return static_cast<int>(bodies_.size());
}
int PhysicsModule::contactPairCount() const {
    return impl_->livePairs;
}

// ---------------------------------------------------------------- the step

void PhysicsModule::OnFixedStep(float dt) {
    Impl& im = *impl_;
    // Counted before anything else, so that pairs begun in this step carry its number and are left
    // out of its stays.
    ++steps_;

    // 1. Transforms → bodies and shapes.
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b->IsEnabled())
            continue;
        Transform* t = rb->transform();
        // The transform was changed from outside since the last sync, so the body is teleported to
        // it. Noting the pose as the last one lets the write-back tell whether the solver moved
        // the body afterwards.
        if (t->version() != rb->syncedVersion_) {
            Vector3 p = t->position();
            float angle = t->rotation() * Deg2Rad;
            b->SetTransform(b2Vec2(p.x, p.y), angle);
            // A sleeping body would otherwise stay wherever it was put, even in mid-air.
            if (b->GetType() != b2_staticBody)
                b->SetAwake(true);
            rb->lastX_ = p.x;
            rb->lastY_ = p.y;
            rb->lastAngle_ = angle;
            rb->syncedVersion_ = t->version();
        }
        // A move request becomes the velocity that covers the way in one step: 0.5 units with dt =
        // 0.02 gives 25 units per second. The body's real velocity is set aside and restored after
        // the step. This has to follow the teleport above, since it measures from the body's
        // position.
        if (rb->moveTarget_) {
            rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
            b->SetLinearVelocity(ToB2((rb->moveTo_ - FromB2(b->GetPosition())) / dt));
        }
        if (rb->moveRotation_) {
            rb->angularBeforeMove_ = b->GetAngularVelocity();
            b->SetAngularVelocity((rb->rotateTo_ * Deg2Rad - b->GetAngle()) / dt);
        }
    }
    for (size_t i = 0; i < colliders_.size();) {
        Collider* c = colliders_[i];
        int layer = c->gameObject()->layer();
        if (layer != c->layer_) {
            // Stored before the step runs, because ShouldCollide reads layer_ when the contacts
            // are filtered again.
            c->layer_ = layer;
            c->fixture_->Refilter();
            FindPairsNextStep(c->body_);
        }
        if (c->transform()->version() != c->syncedVersion_) {
            // The parent is compared only when the version differs, so this relies on a change of
            // parent also changing the version.
            if (c->transform()->parent() != c->syncedParent_) {
                c->syncedParent_ = c->transform()->parent();
                if (c->GetComponentInParent<Rigidbody2D>() != c->attached_) {
                    // Now rides on another body. It goes to the end of the list (in sync by then)
                    // and another collider takes its place, which is looked at next.
                    ColliderRebuild(c);
                    continue;
                }
            }
            // A static collider's body takes over position and rotation here; the reshape below
            // then deals with scale and offset, which live in the fixture.
            if (c->ownBody_) {
                Vector3 p = c->transform()->position();
                c->body_->SetTransform(b2Vec2(p.x, p.y), c->transform()->rotation() * Deg2Rad);
            }
            ColliderReshape(c);
        }
        ++i;
    }

    // 2. The step; the listener only records.
    im.seq = 0;
    im.records.clear();
    im.world.Step(dt, settings_.velocityIterations, settings_.positionIterations);

    // 3. Bodies → transforms.
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        // For static and disabled bodies the transform leads, so nothing is written back.
        if (!b->IsEnabled() || b->GetType() == b2_staticBody)
            continue;
        if (rb->moveTarget_) {
            b->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
            rb->moveTarget_ = false;
        }
        if (rb->moveRotation_) {
            b->SetAngularVelocity(rb->angularBeforeMove_);
            rb->moveRotation_ = false;
        }
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        // Compared exactly: a body that did not move leaves its transform and version untouched,
        // so nobody sees a change that did not happen.
        if (p.x == rb->lastX_ && p.y == rb->lastY_ && angle == rb->lastAngle_)
            continue;
        Transform* t = rb->transform();
        t->SetPosition({p.x, p.y, t->position().z});
        // Skipped when the angle is the same, so that converting between degrees and radians does
        // not slowly alter the transform's rotation.
        if (angle != rb->lastAngle_)
            t->SetRotation(angle * Rad2Deg);
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = angle;
        // Read after the writes above; otherwise the next step would take them for a move from
        // outside and teleport the body. The riders moved along with it, so they are marked as in
        // sync too and need no reshape.
        rb->syncedVersion_ = t->version();
        for (Collider* c : rb->colliders_)
            c->syncedVersion_ = c->transform()->version();
    }

    // 4. Contacts.
    im.ProcessContacts();
}

// ---------------------------------------------------------------- component hooks

void PhysicsModule::EnsureBody(Rigidbody2D* rb) {
    // ColliderEnabled calls this as well, so a collider that is enabled before its rigidbody still
    // finds a body. Such a body starts disabled if the rigidbody is not active yet, and
    // BodyEnabled switches it on later.
    if (rb->body_)
        return;
    rb->module_ = this;
    Transform* t = rb->transform();
    Vector3 p = t->position();
    b2BodyDef def;
    def.type = rb->type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                         : b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = t->rotation() * Deg2Rad;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Deg2Rad;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->fixedRotation_;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.allowSleep = rb->sleepingAllowed_;
    def.enabled = rb->isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = impl_->world.CreateBody(&def);
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = def.angle;
    rb->syncedVersion_ = t->version();
    rb->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    UpdateMass(rb);

    // A body added to an object whose colliders are already in the world takes them over.
    ForEachCollider(rb->gameObject(), [this, rb](Collider* c) {
        // The nearest rigidbody is checked because a descendant with a body of its own keeps the
        // colliders below it.
        if (c->inWorld() && c->attached_ != rb && c->GetComponentInParent<Rigidbody2D>() == rb)
            ColliderRebuild(c);
    });
}

void PhysicsModule::BodyEnabled(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->IsEnabled())
        return;
    Transform* t = rb->transform();
    // OnFixedStep passes over disabled bodies, so a move made meanwhile is applied here, before
    // enabling, to have contacts looked for in the new place.
    if (t->version() != rb->syncedVersion_) {
        Vector3 p = t->position();
        b->SetTransform(b2Vec2(p.x, p.y), t->rotation() * Deg2Rad);
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = b->GetAngle();
        rb->syncedVersion_ = t->version();
    }
    b->SetEnabled(true);
}

void PhysicsModule::BodyDisabled(Rigidbody2D* rb, bool deliverExits) {
    if (!rb->body_)
        return;
    // A handler may end or start other things meanwhile; repeat until no rider has a pair.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rb->colliders_.size(); ++i) {
            Collider* c = rb->colliders_[i];
            if (c->pairCount_ == 0)
                continue;
            impl_->RemovePairsOf(c, deliverExits);
            again = true;
        }
    }
    // body_ is read again because an exit handler may have removed the body. The exits have been
    // dealt with, so Box2D's own end reports are silenced; the fixtures stay on the body.
    if (rb->body_ && rb->body_->IsEnabled())
        impl_->Silently([rb] { rb->body_->SetEnabled(false); });
}

void PhysicsModule::BodyGone(Rigidbody2D* rb) {
    if (!rb->body_)
        return;
    // Riders still in play (moved out from under the body since the last step) end their
    // contacts and come back on their own; the others go with the body.
    std::vector<Collider*> back; // rarely filled
    while (!rb->colliders_.empty()) {
        // ColliderDisabled takes the collider off this list, which is what ends the loop. It also
        // clears the fixture pointers, so that none is left dangling when the body is destroyed.
        Collider* c = rb->colliders_.back();
        bool stays = c->isActiveAndEnabled() && !c->gameObject()->destroyed();
        ColliderDisabled(c, stays);
        if (stays)
            back.push_back(c);
    }
    b2Body* b = rb->body_;
    impl_->Silently([this, b] { impl_->world.DestroyBody(b); });
    rb->body_ = nullptr;
    // The last entry fills the gap: with five bodies, removing index 1 moves index 4 there. Since
    // rb may itself be the last entry, its own index is set to -1 only afterwards.
    int i = rb->listIndex_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->listIndex_ = i;
    bodies_.pop_back();
    rb->listIndex_ = -1;
    rb->module_ = nullptr;
    // Done once rb has let go of its body. A collider that still finds rb as its nearest rigidbody
    // is left out, since ColliderEnabled would create rb's body all over again.
    for (size_t k = 0; k < back.size(); ++k)
        if (back[k]->isActiveAndEnabled() && back[k]->GetComponentInParent<Rigidbody2D>() != rb)
            ColliderEnabled(back[k]);
}

void PhysicsModule::BodyTypeChanged(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b)
        return;
    b2BodyType type = rb->type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : rb->type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                : b2_staticBody;
    if (b->GetType() == type)
        return;
    // SetType destroys the body's contacts, so the components are told of their ends beforehand,
    // while the fixtures still exist.
    for (size_t i = 0; i < rb->colliders_.size(); ++i)
        impl_->RemovePairsOf(rb->colliders_[i], true);
    if (!rb->body_)
        return;
    impl_->Silently([b, type] { b->SetType(type); });
    FindPairsNextStep(b);
    UpdateMass(rb);
}

void PhysicsModule::UpdateMass(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody)
        return;
    // Box2D derives mass from density × area; the component gives the total mass instead and
    // keeps the shape-derived distribution.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // The floor keeps the mass above zero for a dynamic body. The inertia is scaled by the same
    // factor: shapes of mass 4 with inertia 2 and a component mass of 2 give inertia 1.
    float m = std::max(rb->mass_, 1e-4f);
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // Without colliders, or with density 0 on each, there is no distribution to scale. Zero
        // inertia means contacts cannot turn the body.
        md.I = 0;
        md.center.SetZero();
    }
    md.mass = m;
    b->SetMassData(&md);
}

void PhysicsModule::ColliderEnabled(Collider* c) {
    if (c->fixture_)
        return;
    // 0 means not numbered yet. The id is kept when the collider is disabled, so its place in the
    // delivery order does not change.
    if (c->id_ == 0)
        c->id_ = nextColliderId_++;
    c->module_ = this;
    Rigidbody2D* rb = c->GetComponentInParent<Rigidbody2D>();
    if (rb) {
        // May rebuild other colliders under rb; this one has no fixture yet and is passed over.
        EnsureBody(rb);
        c->attached_ = rb;
        c->body_ = rb->body_;
        c->ownBody_ = false;
        rb->colliders_.push_back(c);
    } else {
        Transform* t = c->transform();
        Vector3 p = t->position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t->rotation() * Deg2Rad;
        c->body_ = impl_->world.CreateBody(&def);
        c->attached_ = nullptr;
        c->ownBody_ = true;
    }
    c->layer_ = c->gameObject()->layer();
    c->syncedParent_ = c->transform()->parent();
    c->syncedVersion_ = c->transform()->version();

    const float size[3] = {c->size_.x, c->size_.y, c->radius_};
    // attached_ must be set by now, because it decides in whose frame the shape is computed.
    Geometry g = ComputeGeometry(c, size);
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = c->shape_ == Collider::ShapeType::Box ? static_cast<b2Shape*>(&box)
                                                           : static_cast<b2Shape*>(&circle);
    ApplyGeometry(shape, g);
    std::copy_n(g.v, 5, c->geom_);
    b2FixtureDef fd;
    fd.shape = shape;
    fd.isSensor = c->isTrigger_;
    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.density = c->density_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    // Box2D clones the shape, so the local one may go out of scope.
    c->fixture_ = c->body_->CreateFixture(&fd);
    c->listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    if (rb) {
        // Adding a fixture with density makes Box2D derive the mass from the shapes, so the
        // component's mass has to be applied again.
        UpdateMass(rb);
        if (rb->body_->GetType() != b2_staticBody)
            rb->body_->SetAwake(true);
    }
}

void PhysicsModule::ColliderDisabled(Collider* c, bool deliverExits) {
    if (!c->fixture_)
        return;
    // Ends the pairs while fixture and body are still in place, so exit handlers can query the
    // collider as usual.
    impl_->RemovePairsOf(c, deliverExits);
    if (!c->fixture_)
        return; // a handler already took it out
    b2Body* body = c->body_;
    b2Fixture* fixture = c->fixture_;
    bool own = c->ownBody_;
    c->fixture_ = nullptr;
    c->body_ = nullptr;
    c->ownBody_ = false;
    impl_->Silently([&] {
        // A static collider's body was made for it alone and takes the fixture along; a shared
        // body loses just this fixture.
        if (own)
            impl_->world.DestroyBody(body);
        else
            body->DestroyFixture(fixture);
    });
    if (Rigidbody2D* rb = c->attached_) {
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        c->attached_ = nullptr;
        UpdateMass(rb);
    }
    // Filled from the end like the body list, so the order of colliders_ changes with removals and
    // a loop that removes must look at the same index again.
    int i = c->listIndex_;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->listIndex_ = i;
    colliders_.pop_back();
    c->listIndex_ = -1;
    c->module_ = nullptr;
}

void PhysicsModule::ColliderRebuild(Collider* c) {
    if (!c->fixture_)
        return;
    // Used when the trigger flag or the body changes. The collider re-enters at the end of
    // colliders_, which a running loop over that list has to allow for.
    ColliderDisabled(c, true);
    // Still enabled and active (a handler may have changed that): back in, with no contacts.
    if (c->isActiveAndEnabled())
        ColliderEnabled(c);
}

void PhysicsModule::ColliderReshape(Collider* c) {
    if (!c->fixture_)
        return;
    // Noted even if the shape turns out the same, so that the next step does not compute it again.
    c->syncedVersion_ = c->transform()->version();
    const float size[3] = {c->size_.x, c->size_.y, c->radius_};
    Geometry g = ComputeGeometry(c, size);
    // Nothing changed in the body's frame, as when body and rider move together; stopping here
    // avoids waking the body and deriving its mass anew.
    if (std::equal(g.v, g.v + 5, c->geom_))
        return;
    std::copy_n(g.v, 5, c->geom_);
    // Reshaped in place so that its contacts carry on; re-placing the body refreshes the
    // broad-phase boxes, and the manifolds follow on the next step.
    ApplyGeometry(c->fixture_->GetShape(), g);
    b2Body* b = c->body_;
    if (b->IsEnabled())
        b->SetTransform(b->GetPosition(), b->GetAngle());
    // The new shape may have lost its support, which a sleeping body would not notice.
    if (b->GetType() != b2_staticBody)
        b->SetAwake(true);
    if (c->attached_)
        UpdateMass(c->attached_);
}

void PhysicsModule::ColliderMaterial(Collider* c) {
    if (!c->fixture_)
        return;
    c->fixture_->SetFriction(c->friction_);
    c->fixture_->SetRestitution(c->bounciness_);
    c->fixture_->SetDensity(c->density_);
    // Setting a fixture's density does not update the body in Box2D, so the mass is shared out
    // again here.
    if (c->attached_)
        UpdateMass(c->attached_);
}

// ---------------------------------------------------------------- queries

int PhysicsModule::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                              std::span<RaycastHit> out, uint32_t layerMask,
                              QueryTriggers triggers) {
    Impl& im = *impl_;
    // hits and found are reused to save allocations. No component code runs while a query fills
    // them, so queries do not interrupt each other, but they must not run on several threads at
    // once.
    im.hits.clear();
    Vector2 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is turned away as well.
    if (dir == Vector2{} || !(distance >= 0))
        return 0;
    distance = std::min(distance, kMaxCast);
    bool withTriggers = triggers == QueryTriggers::Include;

    // A ray that starts inside a shape hits it at once (Box2D's cast skips those).
    Impl::QueryCallback inside;
    inside.impl = &im;
    inside.mask = layerMask;
    inside.triggers = withTriggers;
    inside.point = ToB2(origin);
    im.found.clear();
    // The world is queried by box, so the point gets a tiny one; TestPoint then decides exactly.
    b2AABB box;
    box.lowerBound = ToB2(origin - Vector2(1e-4f, 1e-4f));
    box.upperBound = ToB2(origin + Vector2(1e-4f, 1e-4f));
    im.world.QueryAABB(&inside, box);
    for (Collider* c : im.found) {
        RaycastHit h;
        h.collider = c;
        h.point = origin;
        h.normal = -dir;
        im.hits.push_back(h);
    }

    // Box2D cannot cast a ray without length, so for a tiny distance the point test alone gives
    // the answer.
    if (distance > 1e-6f) {
        Impl::RayCallback ray;
        ray.impl = &im;
        ray.mask = layerMask;
        ray.triggers = withTriggers;
        ray.insideCount = im.hits.size();
        ray.length = distance;
        im.world.RayCast(&ray, ToB2(origin), ToB2(origin + dir * distance));
    }
    // Box2D reports hits in no set order. Sorting by fraction and then by id puts the nearest
    // first and settles ties the same way each time.
    std::sort(im.hits.begin(), im.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->colliderId() < b.collider->colliderId();
    });
    // A short output span keeps the nearest hits; the return value counts what was copied, not
    // what was found.
    size_t n = std::min(im.hits.size(), out.size());
    std::copy_n(im.hits.begin(), n, out.begin());
    return static_cast<int>(n);
}

RaycastHit PhysicsModule::Raycast(Vector2 origin, Vector2 direction, float distance,
                                  uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    // The results come sorted, so one slot receives the nearest hit. On a miss it stays default
    // constructed.
    RaycastAll(origin, direction, distance, std::span<RaycastHit>(&hit, 1), layerMask, triggers);
    return hit;
}

namespace {
int CopySorted(std::vector<Collider*>& found, std::span<Collider*> out) {
    // With a short output span the lowest ids are kept, independent of the order in which the
    // broad phase visited them.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
        return a->colliderId() < b->colliderId();
    });
    size_t n = std::min(found.size(), out.size());
    std::copy_n(found.begin(), n, out.begin());
    return static_cast<int>(n);
}
} // namespace

int PhysicsModule::OverlapCircleAll(Vector2 center, float radius, std::span<Collider*> out,
                                    uint32_t layerMask, QueryTriggers triggers) {
    Impl& im = *impl_;
    im.found.clear();
    b2CircleShape circle;
    circle.m_p.SetZero();
    // The circle sits at its own origin and q.xf places it. A zero or negative radius becomes the
    // minimum extent.
    circle.m_radius = std::max(radius, kMinExtent);
    Impl::QueryCallback q;
    q.impl = &im;
    q.mask = layerMask;
    q.triggers = triggers == QueryTriggers::Include;
    q.shape = &circle;
    q.xf.Set(ToB2(center), 0);
    b2AABB box;
    circle.ComputeAABB(&box, q.xf, 0);
    im.world.QueryAABB(&q, box);
    return CopySorted(im.found, out);
}

Collider* PhysicsModule::OverlapCircle(Vector2 center, float radius, uint32_t layerMask,
                                       QueryTriggers triggers) {
    Collider* c = nullptr;
    // The single slot receives the overlapping collider with the lowest id, not the nearest one,
    // and stays null when there is none.
    OverlapCircleAll(center, radius, std::span<Collider*>(&c, 1), layerMask, triggers);
    return c;
}

int PhysicsModule::OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                 std::span<Collider*> out, uint32_t layerMask,
                                 QueryTriggers triggers) {
    Impl& im = *impl_;
    im.found.clear();
    b2PolygonShape poly;
    // SetAsBox takes half sizes, so 2 × 1 becomes 1 and 0.5. The sign of size does not matter.
    poly.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinExtent),
                  std::max(std::fabs(size.y) * 0.5f, kMinExtent));
    poly.m_radius = 0; // exact box, no skin
    Impl::QueryCallback q;
    q.impl = &im;
    q.mask = layerMask;
    q.triggers = triggers == QueryTriggers::Include;
    q.shape = &poly;
    q.xf.Set(ToB2(center), angle * Deg2Rad);
    b2AABB box;
    // The upright box around the turned one reaches past it at the corners; the overlap test in
    // the callback drops what lies only there.
    poly.ComputeAABB(&box, q.xf, 0);
    im.world.QueryAABB(&q, box);
    return CopySorted(im.found, out);
}

Collider* PhysicsModule::OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask,
                                    QueryTriggers triggers) {
    Collider* c = nullptr;
    OverlapBoxAll(center, size, angle, std::span<Collider*>(&c, 1), layerMask, triggers);
    return c;
}

int PhysicsModule::OverlapPointAll(Vector2 point, std::span<Collider*> out, uint32_t layerMask,
                                   QueryTriggers triggers) {
    Impl& im = *impl_;
    im.found.clear();
    Impl::QueryCallback q;
    q.impl = &im;
    q.mask = layerMask;
    q.triggers = triggers == QueryTriggers::Include;
    // shape is left null, which makes the callback test this point.
    q.point = ToB2(point);
    b2AABB box;
    box.lowerBound = ToB2(point - Vector2(1e-4f, 1e-4f));
    box.upperBound = ToB2(point + Vector2(1e-4f, 1e-4f));
    im.world.QueryAABB(&q, box);
    return CopySorted(im.found, out);
}

// ---------------------------------------------------------------- overlay and diagnostics

void PhysicsModule::OnInput() {
    if (!engine_.input().GetKeyDown(overlayKey))
        return;
    showColliders = !showColliders;
    // This switches the whole debug line layer, so lines added by others appear and vanish along
    // with the outlines.
    if (RenderModule* r = engine_.GetModule<RenderModule>())
        r->debugLines().enabled = showColliders;
}

void PhysicsModule::OnLateUpdate() {
    if (!showColliders)
        return;
    if (!impl_->renderLooked) {
        impl_->render = engine_.GetModule<RenderModule>();
        impl_->renderLooked = true;
    }
    if (impl_->render)
        AddColliderOutlines(impl_->render->debugLines());
}

// Draws the geometry last handed to Box2D at the body's pose, not the transforms, so the overlay
// shows what the solver works with even if an object was moved since.
void PhysicsModule::AddColliderOutlines(DebugLines& out) const {
    const Color solid = Color(0.2f, 0.95f, 0.3f);
    const Color trigger = Color(1.0f, 0.85f, 0.1f);
    const Color lit = Color(1.0f, 0.2f, 0.2f);
    const Color asleep = Color(0.55f, 0.55f, 0.55f);
    for (const Collider* c : colliders_) {
        const b2Body* b = c->body_;
        if (!b->IsEnabled())
            continue;
        Color color = c->isTrigger_ ? (c->pairCount_ > 0 ? lit : trigger) : solid;
        // Sleeping overrides the trigger colours. Static bodies are excluded so that they keep
        // their own colour.
        if (b->GetType() != b2_staticBody && !b->IsAwake())
            color = asleep;
        const b2Transform& xf = b->GetTransform();
        Vector2 center = FromB2(b2Mul(xf, b2Vec2(c->geom_[0], c->geom_[1])));
        if (c->shape_ == Collider::ShapeType::Box) {
            float degrees = (b->GetAngle() + c->geom_[2]) * Rad2Deg;
            out.AddBox(center, {c->geom_[3] * 2, c->geom_[4] * 2}, degrees, color);
        } else {
            out.AddCircle(center, c->geom_[3], color);
        }
    }
}

uint64_t PhysicsModule::WorldHash() const {
    // Bodies and pairs are hashed in list order, so two runs agree only if they also added and
    // removed them in the same order.
    Hasher h;
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        h.F32(b->GetPosition().x);
        h.F32(b->GetPosition().y);
        h.F32(b->GetAngle());
        h.F32(b->GetLinearVelocity().x);
        h.F32(b->GetLinearVelocity().y);
        h.F32(b->GetAngularVelocity());
        h.Bool(b->IsAwake());
        h.Bool(b->IsEnabled());
    }
    for (const auto& p : impl_->pairs)
        if (p.alive)
            h.U64(p.key);
    return h.value();
}

// ---------------------------------------------------------------- static helpers

namespace Physics2D {
PhysicsModule& Module() {
    Engine* e = Engine::TryGet();
    PhysicsModule* m = e ? PhysicsModule::Of(*e) : nullptr;
    // Throws instead of returning null, so the helpers below can use the result directly. A
    // missing engine ends in the same error.
    if (!m)
        throw GameError("The engine has no physics module");
    return *m;
}
} // namespace Physics2D

namespace LayerMask {
int NameToLayer(std::string_view name) {
    return Physics2D::Module().NameToLayer(name);
}
const std::string& LayerToName(int layer) {
    return Physics2D::Module().LayerToName(layer);
}
uint32_t GetMask(std::initializer_list<std::string_view> names) {
    return Physics2D::Module().GetMask(names);
}
} // namespace LayerMask

} // namespace engine
