/*
 * Builds a SkeletonData from JSON text and throws DataError at the first problem found. Build
 * reads bones, slots, skins, events, animations and mix times in that order, because later
 * sections look up names that earlier ones have added. Shapes become triangles during loading,
 * with the attachment's own transform already applied to them. Animations keep indices into the
 * bone and slot lists and pointers into the event list, so those lists must be complete before the
 * first animation is read. Objects are closed with Finish after their last key, so a newly
 * supported key has to be read before that call.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/Data.h"
#include "engine/Error.h"
#include "engine/Files.h"

#include <algorithm>
#include <cmath>

namespace engine::SkeletonJson {

namespace {

constexpr float kBig = 1e6f;     // bound of coordinates and scales
constexpr float kMaxTime = 1e4f; // bound of key times and durations (seconds)

// Adds "(in bone 'x')" to an error raised while reading an item.
template <class F> void InItem(const char* kind, const std::string& name, F&& read) {
    // Calls can nest: an error inside an attachment gets "(in attachment 'a')" from the inner call
    // and then "(in skin 'b')" from the outer one. Only DataError is caught; other exceptions pass
    // through unchanged.
    try {
        read();
    } catch (const DataError& e) {
        throw DataError(std::string(e.what()) + " (in " + kind + " '" + name + "')");
    }
}

// Refuses an empty name because Build takes an empty parent or attachment string to mean none, so
// an item with such a name could not be referred to.
std::string ReadName(const DataObject& o, std::string_view key = "name") {
    std::string n = o.String(key);
    if (n.empty())
        o.Fail(key, "expected a non-empty name");
    return n;
}

Vector2 ReadPoint(const DataObject& o) {
    const nlohmann::json& j = o.raw();
    // The size is tested before the elements, so j[0] and j[1] are touched only when both exist.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        o.Fail({}, "expected a point [x, y]");
    const double x = j[0].get<double>(), y = j[1].get<double>();
    // The range is checked on the doubles, before narrowing, so 1e300 is reported instead of
    // overflowing a float. Exactly 1e6 and -1e6 still pass.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kBig || std::fabs(y) > kBig)
        o.Fail({}, "expected finite coordinates within 1e6");
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<Vector2> ReadPoints(const DataObject& shape, std::string_view key, size_t minCount) {
    const DataObject arr = shape.Array(key);
    // Reported on the shape rather than on the array, so the message points at the key that holds
    // too few points.
    if (arr.Size() < minCount)
        shape.Fail(key, "expected at least " + std::to_string(minCount) + " points");
    std::vector<Vector2> pts;
    for (size_t i = 0; i < arr.Size(); ++i)
        pts.push_back(ReadPoint(arr.At(i)));
    return pts;
}

// A colour, or a linear gradient {"from": [x, y], "to": [x, y], "colors": [c0, c1]}.
Paint ReadPaint(const DataObject& o, std::string_view key) {
    // Must come before the lookup below: indexing a const JSON object with a key it lacks is
    // undefined behaviour, not an exception.
    if (!o.Has(key))
        o.Fail(key, "missing key");
    const nlohmann::json& j = o.raw()[std::string(key)];
    // A value that is not an object is left to ColorValue, which also rejects values that are no
    // colour.
    if (!j.is_object())
        return Paint::Solid(o.ColorValue(key));
    const DataObject g = o.Object(key);
    const Vector2 from = g.Vec2("from"), to = g.Vec2("to");
    const DataObject colors = g.Array("colors");
    if (colors.Size() != 2)
        g.Fail("colors", "expected two colours [from, to]");
    // ColorValue reads by key; wrap each element as a one-key object view.
    Color c[2];
    for (size_t i = 0; i < 2; ++i) {
        nlohmann::json wrap = {{"c", colors.raw()[i]}};
        // The view is given the address of wrap, so wrap is declared first in the same loop pass
        // and outlives it.
        DataObject w(
            std::make_shared<const std::string>(colors.Where("[" + std::to_string(i) + "]")), "",
            &wrap);
        // The error is replaced so that it names the element, such as "[1]", and not the made-up
        // key "c", which the file does not contain.
        try {
            c[i] = w.ColorValue("c");
        } catch (const DataError&) {
            colors.Fail("[" + std::to_string(i) + "]",
                        "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
    }
    g.Finish();
    return Paint::Linear(from, to, c[0], c[1]);
}

int ReadSegments(const DataObject& s, int def, int lo, int hi) {
    return s.Int("segments", lo, hi, def);
}

// Fill (optional) and outline (optional; at least one of them) of a closed outline.
void BuildClosedShape(ShapeMesh& mesh, const DataObject& s, std::span<const Vector2> outline,
                      const Affine2& xf, bool convex) {
    // Works on points in the shape's own space; xf places them. The polygon and box branches of
    // BuildShape share this code.
    const bool hasFill = s.Has("fill"), hasOutline = s.Has("outline");
    if (!hasFill && !hasOutline)
        s.Fail({}, "a shape needs a \"fill\", an \"outline\" or both");
    // The fill goes into the mesh before the outline, so the outline's triangles come later and
    // draw over the fill's edge.
    if (hasFill) {
        const Paint fill = ReadPaint(s, "fill");
        // Boxes pass true and take the convex fill. Polygons may be concave and go through
        // FillPolygon, whose false result is turned into an error on "points".
        if (convex)
            Shapes::FillConvex(mesh, outline, fill, xf);
        else if (!Shapes::FillPolygon(mesh, outline, fill, xf))
            s.Fail("points", "the polygon cannot be filled (its outline crosses itself)");
    }
    if (hasOutline) {
        const DataObject o = s.Object("outline");
        const Paint paint = ReadPaint(o, "color");
        // The lower bound rules out zero and negative widths, which would give an outline no area.
        const float width = o.Float("width", 1e-5f, kBig);
        o.Finish();
        Shapes::StrokePolyline(mesh, outline, width, true, paint, xf);
    }
}

// Appends one shape to the attachment's mesh, so the shapes of an attachment pile up in file
// order. A branch reads just the keys of its own type, and the Finish at the end serves all four,
// which is why "rx" on a box counts as an unknown key.
void BuildShape(ShapeMesh& mesh, const DataObject& s, const Affine2& attachXf) {
    const std::string type = s.String("type");
    if (type == "polygon") {
        const std::vector<Vector2> pts = ReadPoints(s, "points", 3);
        // Also runs when the polygon has only an outline, so adding a fill later cannot turn an
        // accepted polygon into a self-crossing one.
        if (!Shapes::IsSimplePolygon(pts))
            s.Fail("points", "the polygon outline crosses itself, repeats a point or has no area");
        BuildClosedShape(mesh, s, pts, attachXf, false);
    } else if (type == "ellipse") {
        const Vector2 c{s.Float("x", -kBig, kBig, 0), s.Float("y", -kBig, kBig, 0)};
        // The radii have no default and must be positive, unlike the centre and rotation, which
        // fall back to 0.
        const Vector2 r{s.Float("rx", 1e-5f, kBig), s.Float("ry", 1e-5f, kBig)};
        const float rot = s.Float("rotation", -kBig, kBig, 0);
        const int seg = ReadSegments(s, Shapes::kDefaultEllipseSegments, 3, 256);
        std::vector<Vector2> pts;
        Shapes::EllipsePoints(pts, {}, r, seg);
        // The ring is built around the origin and moved here, so the rotation turns the ellipse
        // about its own centre. With centre (10, 0) and rx 2, a half turn takes ring point (2, 0)
        // to (8, 0), not to (-12, 0).
        const Affine2 xf = attachXf * Affine2::TRS(c, rot, {1, 1});
        if (s.Has("fill")) {
            // A centre vertex keeps gradients exact; the ring alone would skew them.
            Shapes::FillEllipse(mesh, {}, r, ReadPaint(s, "fill"), seg, xf);
        }
        // BuildClosedShape is not used because it would fill from the ring alone. Its check and
        // its outline step are repeated here, so a change to the outline keys has to be made in
        // both places.
        if (!s.Has("fill") && !s.Has("outline"))
            s.Fail({}, "a shape needs a \"fill\", an \"outline\" or both");
        if (s.Has("outline")) {
            const DataObject o = s.Object("outline");
            const Paint paint = ReadPaint(o, "color");
            const float width = o.Float("width", 1e-5f, kBig);
            o.Finish();
            Shapes::StrokePolyline(mesh, pts, width, true, paint, xf);
        }
    } else if (type == "box") {
        const Vector2 c{s.Float("x", -kBig, kBig, 0), s.Float("y", -kBig, kBig, 0)};
        const Vector2 size{s.Float("width", 1e-5f, kBig), s.Float("height", 1e-5f, kBig)};
        const float radius = s.Float("radius", 0, kBig, 0);
        // Two corners share a side, so each may use at most half of it. A 40 by 10 box allows a
        // radius up to 5, where the short sides become fully round; 5.1 fails.
        if (radius > std::min(size.x, size.y) * 0.5f)
            s.Fail("radius", "the corner radius is more than half the box's smaller side");
        const float rot = s.Float("rotation", -kBig, kBig, 0);
        const int seg = ReadSegments(s, Shapes::kDefaultCornerSegments, 1, 64);
        std::vector<Vector2> pts;
        Shapes::RoundedBoxPoints(pts, {}, size, radius, seg);
        // As with the ellipse, the points are centred on the origin, so x and y give the box's
        // middle and not a corner.
        const Affine2 xf = attachXf * Affine2::TRS(c, rot, {1, 1});
        BuildClosedShape(mesh, s, pts, xf, true);
    } else if (type == "line") {
        const std::vector<Vector2> pts = ReadPoints(s, "points", 2);
        const float width = s.Float("width", 1e-5f, kBig);
        const bool closed = s.Bool("closed", false);
        // The points are already in attachment space, so no shape transform is added. A line takes
        // its colour from its own "color" key and has neither fill nor outline.
        Shapes::StrokePolyline(mesh, pts, width, closed, ReadPaint(s, "color"), attachXf);
    } else {
        s.Fail("type", "unknown shape type '" + type +
                           "' (expected \"polygon\", \"ellipse\", \"box\" or \"line\")");
    }
    // Stays after the branches: by now the keys of the chosen type have been read, so whatever is
    // left over does not belong to it.
    s.Finish();
}

// A default Curve stands for linear and is returned both for a missing key and for "linear". Input
// that fits no accepted form falls through the tests to the one Fail at the end.
Curve ReadCurve(const DataObject& key) {
    Curve c;
    if (!key.Has("curve"))
        return c;
    const nlohmann::json& j = key.raw()["curve"];
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "linear")
            return c;
        if (s == "stepped") {
            c.type = Curve::Type::Stepped;
            return c;
        }
    } else if (j.is_array() && j.size() == 4 &&
               std::all_of(j.begin(), j.end(),
                           [](const nlohmann::json& v) { return v.is_number(); })) {
        float v[4];
        for (size_t i = 0; i < 4; ++i)
            v[i] = static_cast<float>(j[i].get<double>());
        // Keeping x1 and x2 in [0, 1] makes time run forward along the curve, so one time gives
        // one value. The y values may overshoot but must stay below 100 in size: [0.3, -0.5, 0.7,
        // 1.5] passes, [1.2, 0, 0.7, 1] fails.
        const bool ok = v[0] >= 0 && v[0] <= 1 && v[2] >= 0 && v[2] <= 1 && std::isfinite(v[1]) &&
                        std::isfinite(v[3]) && std::fabs(v[1]) < 100 && std::fabs(v[3]) < 100;
        if (ok) {
            c.type = Curve::Type::Bezier;
            c.x1 = v[0];
            c.y1 = v[1];
            c.x2 = v[2];
            c.y2 = v[3];
            return c;
        }
    }
    key.Fail("curve", "expected \"linear\", \"stepped\" or [x1, y1, x2, y2] with x1, x2 in [0, 1]");
}

// Reads "t" of key i and checks that times increase.
float ReadKeyTime(const DataObject& key, float previous, bool first) {
    const float t = key.Float("t", 0, kMaxTime);
    // Equal times are refused too, so neighbouring keys have a positive gap between them: 0, 0.5,
    // 0.5 fails at the third key. The first key is exempt, since callers pass 0 as its previous
    // time and it may itself be at 0.
    if (!first && !(t > previous))
        key.Fail("t", "key times must increase");
    return t;
}

// Reads the timelines of one animation. A method turns one key list into one Timeline of parallel
// arrays and appends it to anim. It holds references, so data and anim must outlive it.
struct AnimationReader {
    SkeletonData& data;
    Animation& anim;
    // Latest key time met so far; ReadAnimation also feeds events and draw order keys into it and
    // takes the default duration from it.
    float lastKey = 0;

    // Keeps the maximum, because a later list can end earlier than one already read.
    void Touch(float t) { lastKey = std::max(lastKey, t); }

    // Continuous timeline of a bone: "rotate" [{t, angle}], "translate"/"scale" [{t, x, y}].
    void BoneTimeline(const DataObject& entry, std::string_view key, TimelineType type, int bone) {
        const DataObject keys = entry.Array(key);
        if (keys.Size() == 0)
            entry.Fail(key, "expected at least one key");
        // times and curves get one entry per key. values gets one number per key for rotate and
        // two for translate and scale, so key i has x at 2*i and y at 2*i + 1; three scale keys
        // give six values.
        Timeline tl;
        tl.type = type;
        tl.target = bone;
        tl.property = Animation::BoneProperty(bone, type);
        for (size_t i = 0; i < keys.Size(); ++i) {
            const DataObject k = keys.At(i);
            const float t = ReadKeyTime(k, tl.times.empty() ? 0 : tl.times.back(), i == 0);
            tl.times.push_back(t);
            if (type == TimelineType::Rotate) {
                tl.values.push_back(k.Float("angle", -kBig, kBig));
            } else {
                // A missing axis takes the value that changes nothing, 1 for scale and 0 for
                // translate: a scale key with only x = 2 reads as (2, 1).
                const float def = type == TimelineType::Scale ? 1.0f : 0.0f;
                tl.values.push_back(k.Float("x", -kBig, kBig, def));
                tl.values.push_back(k.Float("y", -kBig, kBig, def));
            }
            tl.curves.push_back(ReadCurve(k));
            k.Finish();
            Touch(t);
        }
        anim.MarkKeyed(tl.property, data.PropertyCount());
        anim.timelines.push_back(std::move(tl));
    }

    void SlotColor(const DataObject& entry, int slot) {
        const DataObject keys = entry.Array("color");
        if (keys.Size() == 0)
            entry.Fail("color", "expected at least one key");
        Timeline tl;
        tl.type = TimelineType::Color;
        tl.target = slot;
        // The property index is worked out from the number of bones, so the bone list must be
        // complete before a colour timeline is read.
        tl.property = Animation::SlotColorProperty(static_cast<int>(data.bones.size()), slot);
        for (size_t i = 0; i < keys.Size(); ++i) {
            const DataObject k = keys.At(i);
            const float t = ReadKeyTime(k, tl.times.empty() ? 0 : tl.times.back(), i == 0);
            tl.times.push_back(t);
            const Color c = k.ColorValue("color");
            // Four numbers per key, so key i starts at values[4*i]; the alpha of key 2 is at index
            // 11.
            tl.values.insert(tl.values.end(), {c.r, c.g, c.b, c.a});
            tl.curves.push_back(ReadCurve(k));
            k.Finish();
            Touch(t);
        }
        anim.MarkKeyed(tl.property, data.PropertyCount());
        anim.timelines.push_back(std::move(tl));
    }

    void SlotAttachment(const DataObject& entry, int slot) {
        const DataObject keys = entry.Array("attachment");
        if (keys.Size() == 0)
            entry.Fail("attachment", "expected at least one key");
        // Keys here switch names and cannot be blended, so values and curves stay empty, and a
        // "curve" key is not read.
        Timeline tl;
        tl.type = TimelineType::Attachment;
        tl.target = slot;
        for (size_t i = 0; i < keys.Size(); ++i) {
            const DataObject k = keys.At(i);
            const float t = ReadKeyTime(k, tl.times.empty() ? 0 : tl.times.back(), i == 0);
            tl.times.push_back(t);
            // The key must be written out even to hide the attachment, so that a forgotten name is
            // not taken for null.
            if (!k.Has("name"))
                k.Fail("name", "missing key (null for no attachment)");
            const nlohmann::json& n = k.raw()["name"];
            // Stays -1 for a null name, meaning the slot shows nothing from this key on.
            int id = -1;
            if (!n.is_null()) {
                const std::string name = k.String("name");
                id = data.FindName(name);
                bool found = false;
                // One skin with this slot and name pair is enough, whichever it is. Knowing the
                // name is not enough: "hat" may have an id because slot "head" uses it, yet be
                // missing for slot "hand".
                for (const Skin& skin : data.skins)
                    found = found || skin.Find(slot, id) >= 0;
                if (id < 0 || !found)
                    k.Fail("name", "no skin has attachment '" + name + "' for slot '" +
                                       data.slots[static_cast<size_t>(slot)].name + "'");
            }
            tl.names.push_back(id);
            k.Finish();
            Touch(t);
        }
        anim.timelines.push_back(std::move(tl));
    }
};

// Fills anim from one "animations" entry. The four sections are optional, but data must already
// hold its bones, slots, skins and events, because names are turned into indices and pointers
// here.
void ReadAnimation(SkeletonData& data, const DataObject& a, Animation& anim) {
    AnimationReader r{data, anim};
    // Called with -1, which is no property index, before a timeline is read, so an animation
    // without timelines is also given the property count.
    anim.MarkKeyed(-1, data.PropertyCount());
    if (a.Has("bones")) {
        const DataObject list = a.Array("bones");
        std::vector<bool> seen(data.bones.size(), false);
        for (size_t i = 0; i < list.Size(); ++i) {
            const DataObject e = list.At(i);
            const std::string name = ReadName(e, "bone");
            const int bone = data.FindBoneIndex(name);
            if (bone < 0)
                e.Fail("bone", "unknown bone '" + name + "'");
            // Two entries for one bone could otherwise add two timelines that drive the same
            // property.
            if (seen[static_cast<size_t>(bone)])
                e.Fail("bone", "bone '" + name + "' is listed twice (put its keys in one entry)");
            seen[static_cast<size_t>(bone)] = true;
            bool any = false;
            if (e.Has("rotate"))
                r.BoneTimeline(e, "rotate", TimelineType::Rotate, bone), any = true;
            if (e.Has("translate"))
                r.BoneTimeline(e, "translate", TimelineType::Translate, bone), any = true;
            if (e.Has("scale"))
                r.BoneTimeline(e, "scale", TimelineType::Scale, bone), any = true;
            // An entry that names a bone but animates nothing is treated as a mistake instead of
            // being ignored.
            if (!any)
                e.Fail({}, "expected \"rotate\", \"translate\" or \"scale\" keys");
            e.Finish();
        }
    }
    if (a.Has("slots")) {
        const DataObject list = a.Array("slots");
        // Same rule as for bones: one entry per slot, holding its attachment keys, its colour keys
        // or both.
        std::vector<bool> seen(data.slots.size(), false);
        for (size_t i = 0; i < list.Size(); ++i) {
            const DataObject e = list.At(i);
            const std::string name = ReadName(e, "slot");
            const int slot = data.FindSlotIndex(name);
            if (slot < 0)
                e.Fail("slot", "unknown slot '" + name + "'");
            if (seen[static_cast<size_t>(slot)])
                e.Fail("slot", "slot '" + name + "' is listed twice (put its keys in one entry)");
            seen[static_cast<size_t>(slot)] = true;
            bool any = false;
            if (e.Has("attachment"))
                r.SlotAttachment(e, slot), any = true;
            if (e.Has("color"))
                r.SlotColor(e, slot), any = true;
            if (!any)
                e.Fail({}, "expected \"attachment\" or \"color\" keys");
            e.Finish();
        }
    }
    if (a.Has("events")) {
        const DataObject list = a.Array("events");
        float prev = 0;
        for (size_t i = 0; i < list.Size(); ++i) {
            const DataObject e = list.At(i);
            const float t = e.Float("t", 0, kMaxTime);
            // Unlike timeline keys, events may share a time, so 0.5, 0.5 passes and 0.5, 0.4
            // fails.
            if (i > 0 && t < prev)
                e.Fail("t", "event times must not decrease");
            prev = t;
            const std::string name = ReadName(e);
            const int ev = data.FindEventIndex(name);
            if (ev < 0)
                e.Fail("name", "unknown event '" + name + "' (declare it in \"events\")");
            const EventData& d = data.events[static_cast<size_t>(ev)];
            AnimationEvent k;
            // Points into data.events, so that vector must not grow or reallocate afterwards.
            // Build finishes the events before it reads an animation for this reason.
            k.data = &d;
            k.time = t;
            // Values missing from the key fall back to those in the event's declaration, so a key
            // may give just a time and a name.
            k.intValue = e.Int("int", -2147483647, 2147483647, d.intValue);
            k.floatValue = e.Float("float", -kBig, kBig, d.floatValue);
            k.stringValue = e.String("string", d.stringValue);
            e.Finish();
            anim.events.push_back(std::move(k));
            r.Touch(t);
        }
    }
    if (a.Has("drawOrder")) {
        const DataObject list = a.Array("drawOrder");
        for (size_t i = 0; i < list.Size(); ++i) {
            const DataObject e = list.At(i);
            DrawOrderKey k;
            k.time =
                ReadKeyTime(e, anim.drawOrder.empty() ? 0 : anim.drawOrder.back().time, i == 0);
            if (!e.Has("order"))
                e.Fail("order", "missing key (null for the setup order)");
            // For null, k.order stays empty, which stands for the setup order. An empty list is
            // not the same: if there are slots, the completeness check below rejects it.
            if (!e.raw()["order"].is_null()) {
                const DataObject order = e.Array("order");
                std::vector<bool> seen(data.slots.size(), false);
                for (size_t j = 0; j < order.Size(); ++j) {
                    const std::string n = order.At(j).AsString();
                    const int slot = data.FindSlotIndex(n);
                    if (slot < 0)
                        order.Fail("[" + std::to_string(j) + "]", "unknown slot '" + n + "'");
                    if (seen[static_cast<size_t>(slot)])
                        order.Fail("[" + std::to_string(j) + "]",
                                   "slot '" + n + "' is listed twice");
                    seen[static_cast<size_t>(slot)] = true;
                    // Stores slot indices in drawing order, first drawn first.
                    k.order.push_back(slot);
                }
                // With the duplicate check above, this makes the order a full permutation of the
                // slots. For slots a, b, c, the list [c, a] fails and names b, the first one
                // missing.
                for (size_t s = 0; s < seen.size(); ++s)
                    if (!seen[s])
                        e.Fail("order", "every slot must be listed once; missing slot '" +
                                            data.slots[s].name + "'");
            }
            e.Finish();
            r.Touch(k.time);
            anim.drawOrder.push_back(std::move(k));
        }
    }
    // Without a "duration" key the animation ends at its last key, or has length 0 if there are no
    // keys.
    anim.duration = r.lastKey;
    if (a.Has("duration")) {
        anim.duration = a.Float("duration", 0, kMaxTime);
        // A longer duration is allowed and leaves time after the last key: with the last key at
        // 1.5 s, 2 adds half a second, 1.5 adds none and 1 fails.
        if (anim.duration < r.lastKey)
            a.Fail("duration",
                   "shorter than the animation's last key at " + std::to_string(r.lastKey) + " s");
    }
    a.Finish();
}

// Removes just the last extension, so "hero.v2.json" gives "hero.v2".
std::string Stem(const std::string& fileName) {
    const std::filesystem::path p(fileName);
    return p.stem().string();
}

std::shared_ptr<SkeletonData> Build(const DataFile& file, const std::string& fileName) {
    auto data = std::make_shared<SkeletonData>();
    SkeletonData& d = *data;
    d.fileName = fileName;
    const DataObject root = file.Root(1, 1);
    d.name = root.String("name", Stem(fileName));
    // Catches a name written as "" and also an empty default, which comes from an empty fileName.
    if (d.name.empty())
        root.Fail("name", "expected a non-empty name");

    // Bones: parents before children.
    const DataObject bones = root.Array("bones");
    if (bones.Size() == 0)
        root.Fail("bones", "expected at least one bone");
    for (size_t i = 0; i < bones.Size(); ++i) {
        const DataObject b = bones.At(i);
        BoneData bd;
        bd.name = ReadName(b);
        InItem("bone", bd.name, [&] {
            const std::string parent = b.String("parent", "");
            if (!parent.empty()) {
                // The search covers only bones already added, so a parent's index is lower than
                // its child's. This also rules out cycles and a bone that is its own parent.
                bd.parent = d.FindBoneIndex(parent);
                if (bd.parent < 0)
                    b.Fail("parent", "unknown bone '" + parent +
                                         "' (a parent must be listed before its children)");
            }
            bd.x = b.Float("x", -kBig, kBig, 0);
            bd.y = b.Float("y", -kBig, kBig, 0);
            bd.rotation = b.Float("rotation", -kBig, kBig, 0);
            // Negative scales are accepted and mirror the bone; zero is accepted too.
            bd.scaleX = b.Float("scaleX", -kBig, kBig, 1);
            bd.scaleY = b.Float("scaleY", -kBig, kBig, 1);
            bd.length = b.Float("length", 0, kBig, 0);
            b.Finish();
        });
        // Tested outside InItem because the message already holds the bone's name. Slots, skins
        // and events follow the same pattern.
        if (!d.AddBone(bd))
            b.Fail("name", "duplicate bone name '" + bd.name + "'");
    }

    // If the file has no slots, root merely fills the variable; slotCount is then 0, which keeps
    // both loops over the slots from indexing it.
    const DataObject slots = root.Has("slots") ? root.Array("slots") : root;
    const size_t slotCount = root.Has("slots") ? slots.Size() : 0;
    for (size_t i = 0; i < slotCount; ++i) {
        const DataObject s = slots.At(i);
        SlotData sd;
        sd.name = ReadName(s);
        InItem("slot", sd.name, [&] {
            const std::string bone = ReadName(s, "bone");
            sd.bone = d.FindBoneIndex(bone);
            if (sd.bone < 0)
                s.Fail("bone", "unknown bone '" + bone + "'");
            if (s.Has("color"))
                sd.color = s.ColorValue("color");
            // Only the name is kept for now, because the skins that define attachments have not
            // been read. It is resolved after them.
            sd.attachmentName = s.String("attachment", "");
            s.Finish();
        });
        if (!d.AddSlot(sd))
            s.Fail("name", "duplicate slot name '" + sd.name + "'");
    }

    // Skins; the default skin is skins[0] whether or not the file lists it (or lists it first).
    std::vector<DataObject> skinObjs;
    // Skins take two passes: this one collects objects and names to find the default skin, and a
    // second one builds them in the adjusted order.
    std::vector<std::string> skinNames;
    int defaultAt = -1;
    if (root.Has("skins")) {
        const DataObject skins = root.Array("skins");
        for (size_t i = 0; i < skins.Size(); ++i) {
            skinObjs.push_back(skins.At(i));
            skinNames.push_back(ReadName(skinObjs.back()));
            // Remembers the first "default" only. A second one stays in the list and later fails
            // as a duplicate name.
            if (skinNames.back() == "default" && defaultAt < 0)
                defaultAt = static_cast<int>(i);
        }
    }
    std::vector<int> order;
    if (defaultAt >= 0)
        order.push_back(defaultAt);
    // The other skins keep their file order. For [red, default, blue], defaultAt is 1 and order
    // becomes 1, 0, 2.
    for (int i = 0; i < static_cast<int>(skinObjs.size()); ++i)
        if (i != defaultAt)
            order.push_back(i);
    // An empty default skin is added before the listed ones, so index 0 is taken by it even in a
    // file without skins.
    if (defaultAt < 0) {
        Skin def;
        def.name = "default";
        d.AddSkin(std::move(def));
    }
    for (int i : order) {
        const DataObject& so = skinObjs[static_cast<size_t>(i)];
        Skin skin;
        skin.name = skinNames[static_cast<size_t>(i)];
        InItem("skin", skin.name, [&] {
            const DataObject list = so.Array("attachments");
            for (size_t j = 0; j < list.Size(); ++j) {
                const DataObject a = list.At(j);
                Attachment att;
                att.name = ReadName(a);
                InItem("attachment", att.name, [&] {
                    const std::string slot = ReadName(a, "slot");
                    att.slot = d.FindSlotIndex(slot);
                    if (att.slot < 0)
                        a.Fail("slot", "unknown slot '" + slot + "'");
                    // Equal names share one id across slots and skins. The later FindName calls,
                    // for setup attachments and attachment keys, rely on the names being entered
                    // here.
                    att.nameId = d.InternName(att.name);
                    // The slot and name pair must be unique within one skin. The same name may be
                    // used again for another slot, or for the same slot in another skin.
                    for (const Skin::Entry& e : skin.entries)
                        if (e.slot == att.slot && e.nameId == att.nameId)
                            a.Fail("name", "duplicate attachment '" + att.name + "' for slot '" +
                                               slot + "'");
                    // This transform is baked into the mesh points, which is why DrawSkeleton
                    // applies only the bone's matrix. Changing it after loading would mean
                    // rebuilding the mesh.
                    const Affine2 xf = Affine2::TRS(
                        {a.Float("x", -kBig, kBig, 0), a.Float("y", -kBig, kBig, 0)},
                        a.Float("rotation", -kBig, kBig, 0),
                        {a.Float("scaleX", -kBig, kBig, 1), a.Float("scaleY", -kBig, kBig, 1)});
                    const DataObject shapes = a.Array("shapes");
                    if (shapes.Size() == 0)
                        a.Fail("shapes", "expected at least one shape");
                    for (size_t k = 0; k < shapes.Size(); ++k)
                        BuildShape(att.mesh, shapes.At(k), xf);
                    a.Finish();
                });
                // Done after the last shape, so the stored mesh does not keep the working data
                // used to build it.
                att.mesh.scratchIndices = {};
                att.mesh.scratchPoints = {};
                // The current size is the index the attachment is about to get, so the entry must
                // be added before the push_back. That line also moves att away.
                skin.entries.push_back(
                    {att.slot, att.nameId, static_cast<int>(d.attachments.size())});
                d.attachments.push_back(std::move(att));
            }
            so.Finish();
        });
        // Orders entries by slot, then by name id: (2, 0), (0, 5), (0, 1) becomes (0, 1), (0, 5),
        // (2, 0). Pairs are unique, so there are no ties. It has to happen before the skin is
        // moved into the data.
        std::sort(skin.entries.begin(), skin.entries.end(),
                  [](const Skin::Entry& x, const Skin::Entry& y) {
                      return x.slot != y.slot ? x.slot < y.slot : x.nameId < y.nameId;
                  });
        // The skin has been moved from when the message is built, so the name comes from
        // skinNames.
        if (!d.AddSkin(std::move(skin)))
            so.Fail("name", "duplicate skin name '" + skinNames[static_cast<size_t>(i)] + "'");
    }

    // Setup attachments must exist in some skin.
    for (size_t i = 0; i < slotCount; ++i) {
        SlotData& sd = d.slots[i];
        // An empty name means the slot starts without an attachment, so there is nothing to
        // resolve.
        if (sd.attachmentName.empty())
            continue;
        sd.attachmentNameId = d.FindName(sd.attachmentName);
        bool found = false;
        // As with attachment keys, a match in one skin is enough, so a setup attachment may be
        // absent from the default skin.
        for (const Skin& skin : d.skins)
            found = found || skin.Find(static_cast<int>(i), sd.attachmentNameId) >= 0;
        // Fetches the slot's object again so the error carries its path. The index fits because
        // d.slots was filled in file order.
        if (sd.attachmentNameId < 0 || !found)
            slots.At(i).Fail("attachment", "no skin has attachment '" + sd.attachmentName +
                                               "' for slot '" + sd.name + "'");
    }

    if (root.Has("events")) {
        const DataObject events = root.Array("events");
        for (size_t i = 0; i < events.Size(); ++i) {
            const DataObject e = events.At(i);
            EventData ed;
            ed.name = ReadName(e);
            InItem("event", ed.name, [&] {
                ed.intValue = e.Int("int", -2147483647, 2147483647, 0);
                ed.floatValue = e.Float("float", -kBig, kBig, 0);
                ed.stringValue = e.String("string", "");
                e.Finish();
            });
            // ed has been moved from, so the message reads the name from the file again.
            if (!d.AddEvent(std::move(ed)))
                e.Fail("name", "duplicate event name '" + e.String("name") + "'");
        }
    }
    // Shrinking may reallocate, so it has to come before an animation takes the address of an
    // event.
    d.events.shrink_to_fit(); // animations point into it from here on

    if (root.Has("animations")) {
        const DataObject anims = root.Array("animations");
        for (size_t i = 0; i < anims.Size(); ++i) {
            const DataObject a = anims.At(i);
            Animation anim;
            anim.name = ReadName(a);
            InItem("animation", anim.name, [&] { ReadAnimation(d, a, anim); });
            // Checked after the animation has been read, so an error inside a duplicate is
            // reported before its name is.
            if (d.FindAnimationIndex(anim.name) >= 0)
                a.Fail("name", "duplicate animation name '" + anim.name + "'");
            d.AddAnimation(std::move(anim));
        }
    }

    if (root.Has("mix")) {
        const DataObject mix = root.Object("mix");
        // Used when "mix" gives no "default": the value is then 0 seconds.
        d.defaultMix = mix.Float("default", 0, kMaxTime, 0);
        if (mix.Has("pairs")) {
            const DataObject pairs = mix.Array("pairs");
            for (size_t i = 0; i < pairs.Size(); ++i) {
                const DataObject p = pairs.At(i);
                // Both names must belong to loaded animations, so this section comes after them.
                // The pair's duration has no default and must be given.
                const std::string from = ReadName(p, "from"), to = ReadName(p, "to");
                if (!d.FindAnimation(from))
                    p.Fail("from", "unknown animation '" + from + "'");
                if (!d.FindAnimation(to))
                    p.Fail("to", "unknown animation '" + to + "'");
                d.SetMix(from, to, p.Float("duration", 0, kMaxTime));
                p.Finish();
            }
        }
        mix.Finish();
    }
    // Last, once the top-level sections have been read, so a misspelt section name is not silently
    // skipped.
    root.Finish();
    return data;
}

} // namespace

// Touches no files; fileName is just a label and the source of the default name.
std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& fileName) {
    return Build(DataFile::Parse(text, fileName), fileName);
}

std::shared_ptr<SkeletonData> Load(const std::filesystem::path& path) {
    std::string text, err;
    const std::string name = path.filename().string();
    // Passes a size limit for skeleton files. A failed read becomes a DataError, so callers handle
    // it the same way as bad content.
    if (!Files::ReadAll(path, text, &err, Files::SKELETON_BYTES))
        throw DataError(name + ": cannot read (" + err + ")");
    return Parse(text, name);
}

} // namespace engine::SkeletonJson
