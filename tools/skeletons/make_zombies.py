#!/usr/bin/env python3
"""Writes the zombie skeletons assets/skeletons/zombie_basic.json, zombie_fast.json,
zombie_big.json and zombie_ultra.json: one cartoon rig per kind (the common one, the lean
runner, the fat one and the huge boss) with their skins and animations.

Run from the repository root:  python3 tools/skeletons/make_zombies.py

Every rig faces right with its feet at y = 0, in world units at scale 1 (the game shows a
zombie at the pool's scale 0.4 times its body's 2.5). Torso, head and face parts are drawn in
the setup pose's world space and carried into their bone's space by the attachment offset;
limbs are drawn along their bone. Animation and event names are the ones the game asks for:
"caminata", "corre", "quieto", "ataque", "daño", "muerte" and the "enemigo ..." set of the big
ones; only the boss's attack carries events (the boss hurts the player through them).
"""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(__file__)
OUT_DIR = os.path.join(HERE, "..", "..", "assets", "skeletons")

INK = "#1b1424"
LINE = 0.028


def r(v):
    return round(v, 4)


def shade(c, k):
    v = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    if k < 1:
        v = [int(x * k) for x in v]
    else:
        v = [int(x + (255 - x) * (k - 1)) for x in v]
    return "#%02x%02x%02x" % tuple(max(0, min(255, x)) for x in v)


def outline(width=LINE, color=INK):
    return {"color": color, "width": width}


def grad(a, b, frm, to):
    return {"from": [r(frm[0]), r(frm[1])], "to": [r(to[0]), r(to[1])], "colors": [a, b]}


def poly(points, fill, width=LINE, ink=True):
    s = {"type": "polygon", "points": [[r(x), r(y)] for x, y in points], "fill": fill}
    if ink:
        s["outline"] = outline(width)
    return s


def ell(x, y, rx, ry, fill, width=LINE, ink=True, rot=0, seg=28):
    s = {"type": "ellipse", "x": r(x), "y": r(y), "rx": r(rx), "ry": r(ry), "fill": fill,
         "segments": seg}
    if rot:
        s["rotation"] = r(rot)
    if ink:
        s["outline"] = outline(width)
    return s


def box(x, y, w, h, fill, radius=0.0, rot=0, width=LINE, ink=True):
    s = {"type": "box", "x": r(x), "y": r(y), "width": r(w), "height": r(h), "fill": fill}
    if radius:
        s["radius"] = r(min(radius, w / 2, h / 2))
    if rot:
        s["rotation"] = r(rot)
    if ink:
        s["outline"] = outline(width)
    return s


def line(points, width, color, closed=False):
    s = {"type": "line", "points": [[r(x), r(y)] for x, y in points], "width": r(width),
         "color": color}
    if closed:
        s["closed"] = True
    return s


def capsule(length, t0, t1, fill, ink=True):
    """A tapered limb along the bone's x axis, t0 thick at the joint and t1 at the end."""
    pts = []
    for i in range(9):
        a = math.pi / 2 + math.pi * i / 8
        pts.append((math.cos(a) * t0 / 2, math.sin(a) * t0 / 2))
    for i in range(9):
        a = -math.pi / 2 + math.pi * i / 8
        pts.append((length + math.cos(a) * t1 / 2, math.sin(a) * t1 / 2))
    return poly(pts, fill, ink=ink)


def jag(x0, x1, y, depth, n, up=False):
    """Points of a torn edge from x0 to x1 around height y."""
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        d = depth * (0.4 + 0.6 * ((i * 7) % 5) / 4)
        pts.append((x, y + (d if up else -d) if i % 2 else y))
    return pts


class Rig:
    """Bones with their setup pose, and the world ↔ bone mapping of the setup pose."""

    def __init__(self, bones):
        self.bones = bones
        self.by = {b[0]: b for b in bones}

    def world(self, name):
        n, parent, x, y, rot, _ = self.by[name]
        if parent is None:
            return rot, (x, y)
        prot, (px, py) = self.world(parent)
        a = math.radians(prot)
        return prot + rot, (px + math.cos(a) * x - math.sin(a) * y,
                            py + math.sin(a) * x + math.cos(a) * y)

    def tip(self, name):
        rot, (x, y) = self.world(name)
        ln = self.by[name][5]
        a = math.radians(rot)
        return x + math.cos(a) * ln, y + math.sin(a) * ln

    def to_bone(self, name):
        rot, (tx, ty) = self.world(name)
        a = math.radians(-rot)
        return {"x": r(-(math.cos(a) * tx - math.sin(a) * ty)),
                "y": r(-(math.sin(a) * tx + math.cos(a) * ty)), "rotation": r(-rot)}

    def json(self):
        out = []
        for n, p, x, y, rt, ln in self.bones:
            b = {"name": n}
            if p:
                b["parent"] = p
            for k, v in (("x", x), ("y", y), ("rotation", rt), ("length", ln)):
                if v:
                    b[k] = r(v)
            out.append(b)
        return out


# ----------------------------------------------------------------------------- proportions

KINDS = {
    "basic": dict(hip=0.95, thigh=0.47, shin=0.42, leg_t=0.15, foot=0.2, lean=80, torso=0.56,
                  chest=0.2, back=0.17, belly=0.0, neck=0.08, head_rx=0.27, head_ry=0.28,
                  head_tilt=-12, arm=0.32, fore=0.3, arm_t=0.12, arm_reach=-4, hand=0.09,
                  brain=1.0),
    "fast": dict(hip=1.0, thigh=0.5, shin=0.46, leg_t=0.12, foot=0.19, lean=66, torso=0.55,
                 chest=0.15, back=0.13, belly=0.0, neck=0.1, head_rx=0.24, head_ry=0.27,
                 head_tilt=-25, arm=0.36, fore=0.35, arm_t=0.09, arm_reach=-14, hand=0.09,
                 brain=0.9),
    "big": dict(hip=0.8, thigh=0.42, shin=0.34, leg_t=0.25, foot=0.26, lean=86, torso=0.76,
                chest=0.42, back=0.3, belly=0.24, neck=0.03, head_rx=0.29, head_ry=0.28,
                head_tilt=-6, arm=0.38, fore=0.34, arm_t=0.21, arm_reach=-22, hand=0.14,
                brain=0.8, round=True),
    "ultra": dict(hip=1.42, thigh=0.74, shin=0.64, leg_t=0.38, foot=0.44, lean=62, torso=1.32,
                  chest=0.66, back=0.56, belly=0.12, neck=0.02, head_rx=0.42, head_ry=0.4,
                  head_tilt=-48, arm=0.82, fore=0.8, arm_t=0.42, arm_reach=-50, hand=0.28,
                  brain=0.85, round=True, hump=0.35),
}


def make_rig(P):
    hip = P["hip"]
    bones = [
        ("root", None, 0, 0, 0, 0),
        ("cadera", "root", 0, hip, 0, 0.1),
        ("torso", "cadera", 0, 0, P["lean"], P["torso"]),
        ("cuello", "torso", P["torso"], 0, 10, P["neck"]),
        ("cabeza", "cuello", P["neck"], 0, P["head_tilt"], P["head_ry"] * 1.8),
        ("cerebro", "cabeza", P["head_ry"] * 1.55, P["head_rx"] * 0.15, 0, 0.08),
        ("mandibula", "cabeza", P["head_ry"] * 0.35, -P["head_rx"] * 0.55, -20, P["head_rx"] * 0.7),
        ("brazoAtras", "torso", P["torso"] * 0.9, P["back"] * 0.25,
         -P["lean"] + P["arm_reach"] + 6, P["arm"]),
        ("antebrazoAtras", "brazoAtras", P["arm"], 0, 6, P["fore"]),
        ("manoAtras", "antebrazoAtras", P["fore"], 0, 0, P["hand"]),
        ("musloAtras", "cadera", -0.03, 0, -100, P["thigh"]),
        ("piernaAtras", "musloAtras", P["thigh"], 0, 6, P["shin"]),
        ("pieAtras", "piernaAtras", P["shin"], 0, 96, P["foot"]),
        ("musloFrente", "cadera", 0.03, 0, -78, P["thigh"]),
        ("piernaFrente", "musloFrente", P["thigh"], 0, -8, P["shin"]),
        ("pieFrente", "piernaFrente", P["shin"], 0, 86, P["foot"]),
        ("brazoFrente", "torso", P["torso"] * 0.9, -P["chest"] * 0.2,
         -P["lean"] + P["arm_reach"], P["arm"]),
        ("antebrazoFrente", "brazoFrente", P["arm"], 0, 4, P["fore"]),
        ("manoFrente", "antebrazoFrente", P["fore"], 0, 0, P["hand"]),
    ]
    return Rig(bones)


SLOTS = [
    ("brazoAtras", "brazoAtras"),
    ("antebrazoAtras", "antebrazoAtras"),
    ("manoAtras", "manoAtras"),
    ("musloAtras", "musloAtras"),
    ("piernaAtras", "piernaAtras"),
    ("pieAtras", "pieAtras"),
    ("musloFrente", "musloFrente"),
    ("piernaFrente", "piernaFrente"),
    ("pieFrente", "pieFrente"),
    ("espalda", "torso"),
    ("torso", "torso"),
    ("ropa", "torso"),
    ("cuello", "cuello"),
    ("cabeza", "cabeza"),
    ("cara", "cabeza"),
    ("mandibula", "mandibula"),
    ("ojo atras", "cabeza"),
    ("ojo", "cabeza"),
    ("cerebro", "cerebro"),
    ("brazoFrente", "brazoFrente"),
    ("antebrazoFrente", "antebrazoFrente"),
    ("manoFrente", "manoFrente"),
]
SLOT_BONE = dict(SLOTS)
# Slots the hurt animations flash.
FLESH = ["torso", "ropa", "cabeza", "cara", "mandibula", "cuello", "brazoFrente",
         "antebrazoFrente", "manoFrente", "brazoAtras", "antebrazoAtras", "manoAtras",
         "musloFrente", "piernaFrente", "musloAtras", "piernaAtras", "espalda"]


def att(rig, slot, name, shapes, world_space=False):
    a = {"slot": slot, "name": name}
    if world_space:
        a.update(rig.to_bone(SLOT_BONE[slot]))
    a["shapes"] = shapes
    return a


# ----------------------------------------------------------------------------- drawing


def hand(P, skin, claws=True):
    h = P["hand"]
    s = [ell(h * 0.45, 0, h * 0.6, h * 0.5, skin)]
    if claws:
        for i, a in enumerate((-35, 0, 30)):
            rad = math.radians(a)
            x0, y0 = h * 0.8, math.sin(rad) * h * 0.35
            s.append(capsule(h * 0.75, h * 0.28, h * 0.16, skin))
            s[-1]["points"] = [[r(x0 + math.cos(rad) * px - math.sin(rad) * py),
                                r(y0 + math.sin(rad) * px + math.cos(rad) * py)]
                               for px, py in s[-1]["points"]]
    return s


def foot(P, shoe, bare=None):
    f, t = P["foot"], P["leg_t"]
    if bare:
        return [poly([(-t * 0.4, -t * 0.2), (f, -t * 0.15), (f * 1.05, t * 0.1), (f * 0.5, t * 0.35),
                      (-t * 0.4, t * 0.3)], bare),
                line([(f * 0.8, t * 0.1), (f * 0.95, -t * 0.1)], LINE * 0.6, INK)]
    return [poly([(-t * 0.5, -t * 0.45), (f * 1.1, -t * 0.4), (f * 1.15, t * 0.05),
                   (f * 0.6, t * 0.42), (-t * 0.5, t * 0.45)],
                  grad(shade(shoe, 1.25), shoe, (0, t * 0.4), (0, -t * 0.4))),
            box(f * 0.3, -t * 0.42, f * 1.5, t * 0.14, shade(shoe, 0.6), radius=t * 0.05)]


def torso_pts(P):
    """The torso's outline in torso-bone space: x up the body, -y the belly side."""
    L, c, b, belly = P["torso"], P["chest"], P["back"], P["belly"]
    if P.get("round"):
        # A fat body: a rounded barrel, the belly forward and low.
        cx, cy = L * 0.5, (b - c) / 2 - belly * 0.45
        rx, ry = L * 0.62, (b + c) / 2 + belly * 0.5
        pts = []
        for i in range(28):
            a = 2 * math.pi * i / 28
            ca, sa = math.cos(a), math.sin(a)
            k = 2.0 / 2.6
            x = cx + rx * math.copysign(abs(ca) ** k, ca)
            y = cy + ry * math.copysign(abs(sa) ** k, sa)
            if x < -0.06:
                x = -0.06
            # A hump over the shoulders, a belly that sags.
            if sa > 0 and ca > 0.2:
                y += P.get("hump", 0) * ca * sa
            if sa < 0 and ca < 0.3:
                y -= belly * 0.25 * (-sa)
            pts.append((x, y))
        return dedupe(pts)
    return [(-0.06, -c * 0.85 - belly * 0.6), (L * 0.3, -c - belly), (L * 0.62, -c * 1.02 - belly * 0.5),
            (L * 0.92, -c * 0.85), (L * 1.04, -c * 0.35), (L * 1.06, b * 0.3), (L * 0.9, b),
            (L * 0.45, b * 0.95), (-0.06, b * 0.85)]


def dedupe(pts, eps=1e-3):
    out = []
    for p in pts:
        if not out or abs(out[-1][0] - p[0]) > eps or abs(out[-1][1] - p[1]) > eps:
            out.append(p)
    while len(out) > 3 and abs(out[0][0] - out[-1][0]) <= eps and abs(out[0][1] - out[-1][1]) <= eps:
        out.pop()
    return out


def clamp_pts(pts, xmax=None, ymax=None, ymin=None):
    out = []
    for x, y in pts:
        if xmax is not None:
            x = min(x, xmax)
        if ymax is not None:
            y = min(y, ymax)
        if ymin is not None:
            y = max(y, ymin)
        out.append((x, y))
    return dedupe(out)


def torso_shape(P, top, bottom):
    L = P["torso"]
    return poly(torso_pts(P), grad(top, bottom, (L, 0), (0, 0)))


def head_shapes(rig, P, skin, kind, palette):
    rot, (hx, hy) = rig.world("cabeza")
    a = math.radians(rot)
    # Head centre: along the head bone, a bit forward.
    cx = hx + math.cos(a) * P["head_ry"] * 0.9 + P["head_rx"] * 0.15
    cy = hy + math.sin(a) * P["head_ry"] * 0.9
    rx, ry = P["head_rx"], P["head_ry"]
    shapes = []
    if kind == "big":
        shapes.append(ell(cx + rx * 0.1, cy - ry * 0.6, rx * 1.05, ry * 0.55, shade(skin, 0.85)))
    shapes.append(ell(cx, cy, rx, ry, grad(shade(skin, 1.12), shade(skin, 0.8), (cx + rx, cy + ry),
                                           (cx - rx, cy - ry))))
    # Ear.
    shapes.append(ell(cx - rx * 0.45, cy - ry * 0.05, rx * 0.16, ry * 0.2, shade(skin, 0.85)))
    return shapes, (cx, cy)


def face_shapes(P, c, skin, palette, kind):
    cx, cy = c
    rx, ry = P["head_rx"], P["head_ry"]
    s = []
    # Sunken eye sockets.
    s.append(ell(cx + rx * 0.55, cy + ry * 0.18, rx * 0.34, ry * 0.3, shade(skin, 0.68), ink=False))
    s.append(ell(cx + rx * 0.08, cy + ry * 0.2, rx * 0.24, ry * 0.22, shade(skin, 0.7), ink=False))
    # Nose nub and brow.
    s.append(poly([(cx + rx * 0.86, cy + ry * 0.02), (cx + rx * 1.12, cy - ry * 0.12),
                   (cx + rx * 0.86, cy - ry * 0.22)], shade(skin, 0.8), width=LINE * 0.8))
    s.append(line([(cx + rx * 0.25, cy + ry * 0.55), (cx + rx * 0.55, cy + ry * 0.5),
                   (cx + rx * 0.9, cy + ry * 0.6)], LINE * 1.4, INK))
    # Stitches across the cheek.
    sx, sy = cx - rx * 0.05, cy - ry * 0.25
    s.append(line([(sx - rx * 0.3, sy + ry * 0.12), (sx + rx * 0.2, sy - ry * 0.1)], LINE * 0.7,
                  shade(skin, 0.45)))
    for i in range(3):
        t = i / 2
        px = sx - rx * 0.25 + rx * 0.4 * t
        py = sy + ry * 0.1 - ry * 0.18 * t
        s.append(line([(px - rx * 0.04, py - ry * 0.08), (px + rx * 0.04, py + ry * 0.08)],
                      LINE * 0.6, shade(skin, 0.45)))
    if kind == "ultra":
        # Scar and horns of bone.
        s.append(line([(cx - rx * 0.2, cy + ry * 0.9), (cx + rx * 0.15, cy + ry * 0.1),
                       (cx - rx * 0.1, cy - ry * 0.4)], LINE * 1.2, "#5a1a24"))
    return s


def eye_shapes(c, P, kind, front, state, glow):
    cx, cy = c
    rx, ry = P["head_rx"], P["head_ry"]
    if front:
        ex, ey, er = cx + rx * 0.55, cy + ry * 0.2, rx * 0.3
    else:
        ex, ey, er = cx + rx * 0.1, cy + ry * 0.22, rx * 0.2
    if state == "cerrado":
        return [line([(ex - er, ey), (ex, ey - er * 0.35), (ex + er, ey)], LINE * 1.2, INK)]
    if state == "muerto":
        d = er * 0.7
        return [line([(ex - d, ey - d), (ex + d, ey + d)], LINE * 1.3, INK),
                line([(ex - d, ey + d), (ex + d, ey - d)], LINE * 1.3, INK)]
    white = "#fffbe0" if not glow else "#ffe9e0"
    pupil = INK if not glow else glow
    s = [ell(ex, ey, er, er * 1.1, white, width=LINE * 0.9)]
    if front:
        s.append(ell(ex + er * 0.3, ey - er * 0.1, er * 0.32, er * 0.36, pupil, ink=False))
        s.append(line([(ex - er * 0.6, ey - er * 0.5), (ex - er * 0.2, ey - er * 0.2)], LINE * 0.5,
                      "#d0302a"))
    else:
        s.append(ell(ex + er * 0.2, ey - er * 0.35, er * 0.3, er * 0.3, pupil, ink=False))
        # Heavy lid.
        s.append(poly([(ex - er * 1.05, ey + er * 0.1), (ex + er * 1.05, ey + er * 0.25),
                       (ex + er * 0.9, ey + er * 0.9), (ex - er * 0.9, ey + er * 0.8)],
                      shade("#7a9a50", 0.8) if not glow else "#4a3a5a", width=LINE * 0.7))
    if glow:
        s.insert(0, ell(ex, ey, er * 1.6, er * 1.6, glow + "55", ink=False))
    return s


def jaw_shapes(rig, P, skin):
    """The lower jaw with its teeth, in mandibula bone space (x along the jaw, forward-down)."""
    L = P["head_rx"] * 0.75
    t = P["head_ry"] * 0.32
    s = [poly([(-L * 0.1, t * 0.4), (L * 1.05, t * 0.5), (L * 1.1, -t * 0.3), (L * 0.7, -t * 0.85),
               (-L * 0.1, -t * 0.6)], grad(skin, shade(skin, 0.75), (0, t), (0, -t)))]
    # Mouth: a dark gap with teeth.
    s.append(poly([(L * 0.15, t * 0.45), (L * 1.02, t * 0.52), (L * 0.95, t * 0.1), (L * 0.2, t * 0.05)],
                  "#3a0f18", width=LINE * 0.7))
    for i in range(4):
        x = L * (0.3 + i * 0.2)
        s.append(poly([(x - L * 0.07, t * 0.5), (x + L * 0.07, t * 0.5), (x, t * 0.15)], "#f4eed0",
                      width=LINE * 0.5))
    return s


def brain_shapes(P):
    k = P["head_rx"] * P["brain"]
    s = [ell(0, 0, k * 0.78, k * 0.42, grad("#ffb3cb", "#d9628d", (0, k * 0.4), (0, -k * 0.4)))]
    s.append(line([(-k * 0.55, k * 0.05), (-k * 0.3, k * 0.22), (-k * 0.05, k * 0.02), (k * 0.2, k * 0.22),
                   (k * 0.45, k * 0.04)], LINE * 0.7, "#a83a66"))
    s.append(line([(-k * 0.4, -k * 0.15), (-k * 0.1, -k * 0.05), (k * 0.15, -k * 0.2), (k * 0.4, -k * 0.1)],
                  LINE * 0.6, "#a83a66"))
    s.append(ell(-k * 0.35, k * 0.22, k * 0.15, k * 0.07, "#ffe0ea", ink=False))
    return s


def style_of(pal):
    return pal.get("style", "shirt")


def body_parts(rig, P, kind, pal):
    """Every attachment of one skin: pal holds the colours and the clothes' style."""
    skin, shirt, pants, shoe = pal["skin"], pal["shirt"], pal["pants"], pal["shoe"]
    A = []
    bskin = shade(skin, 0.8)
    T = P["torso"]
    at, lt = P["arm_t"], P["leg_t"]

    # Arms: upper arm in the shirt's sleeve (or bare), forearm bare, clawed hands.
    sleeve = pal.get("sleeve", True)
    for side, k in (("Atras", 0.78), ("Frente", 1.0)):
        upper = shirt if sleeve else skin
        A.append(att(rig, "brazo" + side, "brazo" + side,
                     [capsule(P["arm"], at * 1.1, at * 0.95, shade(upper, k))] +
                     ([poly(jag(P["arm"] * 0.55, P["arm"] * 0.95, -at * 0.5, at * 0.18, 4) +
                            [(P["arm"] * 0.95, at * 0.5), (P["arm"] * 0.55, at * 0.5)],
                            shade(upper, k * 0.9), width=LINE * 0.7)] if sleeve else [])))
        fore = [capsule(P["fore"], at * 0.9, at * 0.75, shade(skin, k))]
        if pal.get("bone_arm") and side == "Frente":
            fore.append(capsule(P["fore"] * 0.35, at * 0.3, at * 0.25, "#f3ecd6"))
            fore[-1]["points"] = [[r(x + P["fore"] * 0.45), r(y - at * 0.05)] for x, y in fore[-1]["points"]]
        if pal.get("chains"):
            fore.append(box(P["fore"] * 0.85, 0, at * 0.35, at * 1.05, "#8a8f9c", radius=at * 0.1))
            fore.append(line([(P["fore"] * 0.78, -at * 0.5), (P["fore"] * 0.78, at * 0.5)], LINE * 0.8, "#4a4f5c"))
        A.append(att(rig, "antebrazo" + side, "antebrazo" + side, fore))
        A.append(att(rig, "mano" + side, "mano" + side, hand(P, shade(skin, k))))

    # Legs: trousers, one torn at the shin; shoes (the back foot of some skins is bare).
    for side, k in (("Atras", 0.75), ("Frente", 1.0)):
        p = shade(pants, k)
        A.append(att(rig, "muslo" + side, "muslo" + side,
                     [capsule(P["thigh"], lt * 1.2, lt * 1.05, p)]))
        shin = [capsule(P["shin"], lt * 1.05, lt * 0.9, shade(skin, k))]
        torn = pal.get("torn_leg") == side
        if torn:
            S = P["shin"]
            shin.append(poly([(-lt * 0.55, -lt * 0.58), (S * 0.35, -lt * 0.55), (S * 0.45, -lt * 0.25),
                              (S * 0.32, 0), (S * 0.5, lt * 0.25), (S * 0.42, lt * 0.6),
                              (-lt * 0.55, lt * 0.62)], p))
        else:
            shin.append(poly([(-lt * 0.55, -lt * 0.58), (P["shin"] * 0.92, -lt * 0.5),
                              (P["shin"] * 0.85, -lt * 0.1), (P["shin"] * 0.95, lt * 0.5),
                              (-lt * 0.55, lt * 0.62)], p))
        A.append(att(rig, "pierna" + side, "pierna" + side, shin))
        bare = side == "Atras" and pal.get("bare_foot")
        A.append(att(rig, "pie" + side, "pie" + side,
                     foot(P, shade(shoe, k), bare=shade(skin, k) if bare else None)))

    # Torso: skin beneath, shirt over it (torn hem, a rip that shows the ribs), details.
    c, b = P["chest"], P["back"]
    body = [torso_shape(P, shade(skin, 1.05), shade(skin, 0.85))]
    if P.get("round") and style_of(pal) in ("bare",):
        pass
    A.append(att(rig, "espalda", "espalda", [ell(T * 0.78, b * 0.6, T * 0.22, b * 0.5, bskin)]
                 + ([poly([(T * (0.5 + 0.14 * i), b * 0.85), (T * (0.58 + 0.14 * i), b * 1.7 + 0.02 * i),
                           (T * (0.64 + 0.14 * i), b * 0.8)], "#efe6cc") for i in range(4)]
                    if pal.get("spikes") else [])))
    A.append(att(rig, "torso", "torso", body))
    style = pal.get("style", "shirt")
    cl = []
    hem = -0.02
    outline_pts = torso_pts(P)
    if style in ("shirt", "tank", "track", "gown"):
        pts = outline_pts if style != "tank" else clamp_pts(outline_pts, xmax=T * 0.9)
        cl.append(poly(pts, grad(shade(shirt, 1.1), shade(shirt, 0.8), (T, 0), (0, 0))))
        # A torn hem: notches of skin along the bottom.
        lo = min(y for x, y in outline_pts)
        hi = max(y for x, y in outline_pts)
        n = 5
        for i in range(n):
            y0 = hi - (hi - lo) * (i + 0.25) / n
            y1 = hi - (hi - lo) * (i + 0.75) / n
            depth = 0.05 + 0.03 * ((i * 3) % 2)
            cl.append(poly([(-0.05, y0), (depth, (y0 + y1) / 2), (-0.05, y1)], shade(skin, 0.9),
                           width=LINE * 0.6))
        if style == "track":
            cl.append(line([(T * 0.98, -c * 0.15), (T * 0.5, -c * 0.55), (0.0, -c * 0.6)], LINE * 2.2, "#fff3d6"))
        if style == "gown":
            for i in range(3):
                cl.append(line([(T * (0.25 + 0.25 * i), b * 0.95), (T * (0.2 + 0.25 * i), b * 1.3)],
                               LINE * 0.8, shade(shirt, 0.6)))
            for i in range(4):
                cl.append(ell(T * (0.2 + 0.22 * i), -c * 0.3 + 0.02 * i, 0.018, 0.018, shade(shirt, 0.6), ink=False))
        if pal.get("plaid"):
            for i in range(1, 5):
                cl.append(line([(T * i / 5, -c * 0.9), (T * i / 5, b * 0.9)], LINE * 0.8, shade(shirt, 0.7)))
            for i in range(-1, 2):
                cl.append(line([(0.02, i * c * 0.5), (T * 0.95, i * c * 0.5)], LINE * 0.8, shade(shirt, 0.7)))
        # The rip over the ribs.
        rx0, ry0 = T * 0.55, -c * 0.45
        cl.append(poly([(rx0 - 0.09, ry0), (rx0 - 0.03, ry0 + 0.05), (rx0 + 0.05, ry0 + 0.02),
                        (rx0 + 0.1, ry0 + 0.06), (rx0 + 0.08, ry0 - 0.05), (rx0, ry0 - 0.09)],
                       shade(skin, 0.7), width=LINE * 0.8))
        for i in range(3):
            cl.append(line([(rx0 - 0.05 + 0.05 * i, ry0 - 0.05), (rx0 - 0.03 + 0.05 * i, ry0 + 0.03)],
                           LINE * 0.8, "#f3ecd6"))
    if style in ("overalls", "apron"):
        under = pal.get("under", "#f2efe6")
        cl.append(poly(outline_pts, grad(under, shade(under, 0.85), (T, 0), (0, 0))))
        col = shirt
        if style == "overalls":
            cl.append(poly(clamp_pts(outline_pts, xmax=T * 0.58),
                           grad(shade(col, 1.1), shade(col, 0.8), (T, 0), (0, 0))))
            cl.append(line([(T * 0.55, -c * 0.55), (T * 1.0, -c * 0.12)], LINE * 3, shade(col, 0.9)))
            cl.append(line([(T * 0.55, b * 0.3), (T * 1.0, b * 0.4)], LINE * 3, shade(col, 0.8)))
            cl.append(ell(T * 0.56, -c * 0.55, 0.04, 0.04, "#f0c040"))
            cl.append(box(T * 0.32, -c * 0.55 - P["belly"] * 0.6, 0.16, 0.14, shade(col, 0.85), radius=0.02))
        else:
            apron = clamp_pts(outline_pts, xmax=T * 0.92, ymax=-c * 0.15)
            apron = [(x - 0.2 if x < 0.05 else x, y) for x, y in apron]
            cl.append(poly(dedupe(apron), grad("#fbfbf6", "#d8d4c8", (T, 0), (0, 0))))
            for (x, y, rr) in ((0.3, -0.8, 0.07), (0.55, -0.7, 0.05), (0.1, -0.5, 0.06), (0.7, -0.9, 0.04)):
                cl.append(ell(T * x, c * y - P["belly"] * 0.4, rr, rr * 0.8, "#9c1c24", ink=False))
            cl.append(line([(T * 0.92, -c * 0.5), (T * 1.02, b * 0.2)], LINE * 1.5, "#d8d4c8"))
    if style == "bare":
        # The boss: no shirt, ribs, scars, and a belt of rope.
        for i in range(4):
            y = T * (0.45 + 0.11 * i)
            cl.append(line([(y, -c * 0.75), (y + 0.04, -c * 0.25)], LINE * 1.4, shade(skin, 0.65)))
        cl.append(line([(T * 0.92, -c * 0.7), (T * 0.7, -c * 0.1), (T * 0.5, b * 0.2)], LINE * 1.2, "#5a1a24"))
        cl.append(line([(T * 0.88, -c * 0.62), (T * 0.86, -c * 0.5)], LINE * 0.8, "#5a1a24"))
        cl.append(line([(T * 0.74, -c * 0.3), (T * 0.72, -c * 0.18)], LINE * 0.8, "#5a1a24"))
    # Belt line at the waist.
    cl.append(box(0.02, -(c - b) / 2 - P["belly"] * 0.3, 0.09, (c + b) * 1.02 + P["belly"] * 0.6,
                  shade(pants, 0.7), radius=0.02))
    # Blood stains.
    for (x, y, rr) in pal.get("stains", ((0.75, -0.4, 0.05), (0.35, 0.2, 0.04))):
        cl.append(ell(T * x, (c if y < 0 else b) * y, rr, rr * 0.75, "#8e1c28aa", ink=False))
    A.append(att(rig, "ropa", "ropa", cl))

    # Neck, head, face.
    A.append(att(rig, "cuello", "cuello", [capsule(P["neck"] + 0.06, P["head_rx"] * 0.6,
                                                   P["head_rx"] * 0.55, bskin)]))
    head, hc = head_shapes(rig, P, skin, kind, pal)
    if pal.get("hair"):
        cx, cy = hc
        rx, ry = P["head_rx"], P["head_ry"]
        hair = [(cx - rx * 0.95, cy + ry * 0.1), (cx - rx * 0.9, cy + ry * 0.75), (cx - rx * 0.6, cy + ry * 0.55),
                (cx - rx * 0.55, cy + ry * 0.95), (cx - rx * 0.3, cy + ry * 0.7), (cx - rx * 0.5, cy + ry * 0.3),
                (cx - rx * 0.7, cy + ry * 0.15)]
        head.append(poly(hair, pal["hair"], width=LINE * 0.8))
        head.append(poly([(cx + rx * 0.3, cy + ry * 0.9), (cx + rx * 0.5, cy + ry * 1.12),
                          (cx + rx * 0.6, cy + ry * 0.85)], pal["hair"], width=LINE * 0.8))
    if kind == "ultra":
        cx, cy = hc
        rx, ry = P["head_rx"], P["head_ry"]
        for dx in (-0.5, 0.15):
            head.append(poly([(cx + rx * dx, cy + ry * 0.8), (cx + rx * (dx + 0.05), cy + ry * 1.45),
                              (cx + rx * (dx + 0.3), cy + ry * 0.75)], "#efe6cc"))
    A.append(att(rig, "cabeza", "cabeza", head, world_space=True))
    A.append(att(rig, "cara", "cara", face_shapes(P, hc, skin, pal, kind), world_space=True))
    A.append(att(rig, "mandibula", "mandibula", jaw_shapes(rig, P, skin)))
    glow = pal.get("glow")
    for slot, front in (("ojo atras", False), ("ojo", True)):
        A.append(att(rig, slot, "ojo", eye_shapes(hc, P, kind, front, "abierto", glow), world_space=True))
        A.append(att(rig, slot, "ojo cerrado", eye_shapes(hc, P, kind, front, "cerrado", glow), world_space=True))
        A.append(att(rig, slot, "ojo muerto", eye_shapes(hc, P, kind, front, "muerto", glow), world_space=True))
    A.append(att(rig, "cerebro", "cerebro", brain_shapes(P)))
    return A


# ----------------------------------------------------------------------------- animations


def rot(*keys):
    out = []
    for k in keys:
        t, a = k[0], k[1]
        d = {"t": r(t), "angle": r(a)}
        if len(k) > 2 and k[2]:
            d["curve"] = k[2]
        out.append(d)
    return out


def tr(*keys):
    return [{"t": r(t), "x": r(x), "y": r(y)} for t, x, y in keys]


def sc(*keys):
    return [{"t": r(t), "x": r(x), "y": r(y)} for t, x, y in keys]


EASE = [0.4, 0, 0.6, 1]


def loop(duration, *pairs):
    """Keys that return to the first value at the end."""
    ks = list(pairs) + [(duration, pairs[0][1])]
    return rot(*ks)


def walk(name, dur, stride, lift, bob, sway, arm_swing, jaw=True, drag=0.0):
    h = dur / 2
    q = dur / 4
    anim = {"name": name, "duration": r(dur), "bones": [
        {"bone": "musloFrente", "rotate": loop(dur, (0, stride), (h, -stride * 0.7))},
        {"bone": "musloAtras", "rotate": loop(dur, (0, -stride * 0.7 - drag), (h, stride - drag))},
        {"bone": "piernaFrente", "rotate": loop(dur, (0, 0), (q, 0), (h, lift), (h + q, lift * 0.3))},
        {"bone": "piernaAtras", "rotate": loop(dur, (0, lift), (q, lift * 0.3), (h, 0), (h + q, 0))},
        {"bone": "pieFrente", "rotate": loop(dur, (0, -8), (h, 12))},
        {"bone": "pieAtras", "rotate": loop(dur, (0, 12), (h, -8))},
        {"bone": "cadera", "translate": tr((0, 0, 0), (q, 0, bob), (h, 0, 0), (h + q, 0, bob), (dur, 0, 0))},
        {"bone": "torso", "rotate": loop(dur, (0, -sway), (h, sway * 0.6))},
        {"bone": "cabeza", "rotate": loop(dur, (0, 6), (q, -4), (h, 8), (h + q, -2))},
        {"bone": "brazoFrente", "rotate": loop(dur, (0, arm_swing), (h, -arm_swing))},
        {"bone": "brazoAtras", "rotate": loop(dur, (0, -arm_swing), (h, arm_swing))},
        {"bone": "antebrazoFrente", "rotate": loop(dur, (0, 4), (h, -6))},
        {"bone": "antebrazoAtras", "rotate": loop(dur, (0, -6), (h, 4))},
    ]}
    if jaw:
        anim["bones"].append({"bone": "mandibula", "rotate": loop(dur, (0, 0), (q, -14), (h, 0), (h + q, -10))})
    return anim


def idle(name, dur=1.6):
    h = dur / 2
    return {"name": name, "duration": r(dur), "bones": [
        {"bone": "torso", "rotate": loop(dur, (0, 0, EASE), (h, -4, EASE))},
        {"bone": "cabeza", "rotate": loop(dur, (0, 4), (h, -8))},
        {"bone": "cadera", "translate": tr((0, 0, 0), (h, 0, -0.015), (dur, 0, 0))},
        {"bone": "brazoFrente", "rotate": loop(dur, (0, -6), (h, 4))},
        {"bone": "brazoAtras", "rotate": loop(dur, (0, 4), (h, -6))},
        {"bone": "mandibula", "rotate": loop(dur, (0, 0), (h, -12))},
    ]}


def attack(name, dur, lunge, swipe, events=None):
    a = dur * 0.35
    b = dur * 0.55
    anim = {"name": name, "duration": r(dur), "bones": [
        {"bone": "torso", "rotate": rot((0, 0), (a, 12, EASE), (b, -lunge), (dur, 0))},
        {"bone": "cabeza", "rotate": rot((0, 0), (a, 10), (b, -18), (dur, 0))},
        {"bone": "mandibula", "rotate": rot((0, 0), (a, -30), (b, -4), (dur * 0.8, -20), (dur, 0))},
        {"bone": "brazoFrente", "rotate": rot((0, 0), (a, swipe), (b, -swipe * 0.9), (dur, 0))},
        {"bone": "brazoAtras", "rotate": rot((0, 0), (a * 1.2, swipe * 0.8), (b * 1.1, -swipe * 0.7), (dur, 0))},
        {"bone": "antebrazoFrente", "rotate": rot((0, 0), (a, 30), (b, -20), (dur, 0))},
        {"bone": "antebrazoAtras", "rotate": rot((0, 0), (a, 25), (b, -15), (dur, 0))},
        {"bone": "cadera", "translate": tr((0, 0, 0), (a, -0.04, 0), (b, 0.08, -0.03), (dur, 0, 0))},
    ]}
    if events:
        anim["events"] = [{"t": r(t), "name": "golpe"} for t in events]
    return anim


def hurt(name, dur=0.35, flash="#ff5a5a"):
    return {"name": name, "duration": r(dur), "bones": [
        {"bone": "torso", "rotate": rot((0, 0), (0.08, 14), (dur, 0))},
        {"bone": "cabeza", "rotate": rot((0, 0), (0.08, 22), (dur, 0))},
        {"bone": "brazoFrente", "rotate": rot((0, 0), (0.08, 25), (dur, 0))},
        {"bone": "brazoAtras", "rotate": rot((0, 0), (0.08, 20), (dur, 0))},
        {"bone": "cadera", "translate": tr((0, 0, 0), (0.08, -0.05, 0), (dur, 0, 0))}],
        "slots": [{"slot": s, "color": [{"t": 0, "color": "#ffffff"}, {"t": 0.04, "color": flash},
                                        {"t": dur, "color": "#ffffff"}]} for s in FLESH]}


def death(name, P, dur=1.1):
    hip = P["hip"]
    return {"name": name, "duration": r(dur), "bones": [
        {"bone": "cadera", "rotate": rot((0, 0), (dur * 0.25, 20), (dur * 0.6, 86, [0.5, 0, 1, 1]),
                                         (dur * 0.72, 80), (dur, 84)),
         "translate": tr((0, 0, 0), (dur * 0.25, -0.05, -hip * 0.1), (dur * 0.6, -hip * 0.55, -hip * 0.78),
                         (dur * 0.72, -hip * 0.55, -hip * 0.72), (dur, -hip * 0.55, -hip * 0.77))},
        {"bone": "torso", "rotate": rot((0, 0), (dur * 0.6, 10), (dur, 6))},
        {"bone": "cabeza", "rotate": rot((0, 0), (dur * 0.3, 25), (dur * 0.62, -10), (dur * 0.75, 8), (dur, 0))},
        {"bone": "mandibula", "rotate": rot((0, 0), (dur * 0.5, -35), (dur, -25))},
        {"bone": "musloFrente", "rotate": rot((0, 0), (dur * 0.6, -6), (dur, -10))},
        {"bone": "musloAtras", "rotate": rot((0, 0), (dur * 0.6, 26), (dur, 20))},
        {"bone": "piernaFrente", "rotate": rot((0, 0), (dur * 0.5, 30), (dur, 8))},
        {"bone": "brazoFrente", "rotate": rot((0, 0), (dur * 0.4, 60), (dur * 0.7, 100), (dur, 95))},
        {"bone": "brazoAtras", "rotate": rot((0, 0), (dur * 0.4, 50), (dur * 0.7, 85), (dur, 80))}],
        "slots": [{"slot": s, "attachment": [{"t": 0, "name": "ojo"}, {"t": dur * 0.55, "name": "ojo muerto"}]}
                  for s in ("ojo", "ojo atras")]}


def run(name, dur=0.5):
    anim = walk(name, dur, 42, -70, 0.05, 4, 20)
    for b in anim["bones"]:
        if b["bone"] == "torso":
            b["rotate"] = loop(dur, (0, -10), (dur / 2, -4))
    return anim


# ----------------------------------------------------------------------------- kinds

SKINS = {
    "basic": [
        ("zombie 1", dict(skin="#8cbf5e", shirt="#3f6fb0", pants="#6b4a32", shoe="#2d2a30", hair="#3a2a1c",
                          torn_leg="Frente")),
        ("zombie 2", dict(skin="#9bb86a", shirt="#c0392b", pants="#3a5a8c", shoe="#4a3020", plaid=True,
                          hair="#c8a050", bare_foot=True)),
        ("zombie 3", dict(skin="#7fb5a0", shirt="#e8e2cf", pants="#5a5a66", shoe="#222028", style="tank",
                          sleeve=False, torn_leg="Atras", stains=((0.7, -0.5, 0.07), (0.4, -0.3, 0.05),
                                                                   (0.2, 0.4, 0.05)))),
        ("zombie super", dict(skin="#8a6fc4", shirt="#2b2238", pants="#2e2a3a", shoe="#15121c", style="tank",
                              sleeve=False, glow="#b6ff3b", bone_arm=True, torn_leg="Frente",
                              hair="#15121c")),
    ],
    "fast": [
        ("corredor 1", dict(skin="#a9c47a", shirt="#f07f2a", pants="#f07f2a", shoe="#f4f4f4", style="track",
                            hair="#2a1e16")),
        ("corredor 2", dict(skin="#b6c9c0", shirt="#9cc7e6", pants="#9cc7e6", shoe="#e8e8e8", style="gown",
                            sleeve=False, bare_foot=True, torn_leg="Frente", hair="#6a6a6a")),
    ],
    "big": [
        ("gordo 1", dict(skin="#98b564", shirt="#3a6ea5", pants="#3a6ea5", shoe="#3a2a1e", style="overalls",
                         sleeve=False)),
        ("gordo 2", dict(skin="#b0b878", shirt="#f2efe6", pants="#4a4a58", shoe="#2a2a2a", style="apron",
                         sleeve=False, under="#e6dcc8", hair="#2a1e16")),
    ],
    "ultra": [
        ("jefe", dict(skin="#6e6a8c", shirt="#6e6a8c", pants="#3c2f2a", shoe="#2a1f1a", style="bare",
                      sleeve=False, glow="#ff3b30", spikes=True, chains=True, bone_arm=True,
                      torn_leg="Frente", bare_foot=True, stains=((0.6, -0.6, 0.09), (0.3, 0.3, 0.07)))),
    ],
}

ANIMS = {
    "basic": lambda P: [walk("caminata", 1.1, 24, -26, 0.03, 4, 8, drag=6), run("corre"), idle("quieto"),
                        attack("ataque", 0.6, 22, 38), hurt("daño"), death("muerte", P)],
    "fast": lambda P: [walk("caminata", 0.9, 26, -30, 0.03, 5, 10), run("corre", 0.42), idle("quieto"),
                       attack("ataque", 0.45, 26, 44), hurt("daño"), death("muerte", P)],
    "big": lambda P: [walk("enemigo caminata", 1.3, 18, -20, 0.05, 3, 6), idle("quieto", 2.0),
                      attack("enemigo ataque", 0.8, 16, 34), hurt("enemigo daño ultra", 0.4, "#ff7070"),
                      death("enemigo muerte", P, 1.3)],
    "ultra": lambda P: [walk("enemigo caminata", 1.6, 16, -18, 0.08, 3, 10), idle("quieto", 2.2),
                        attack("enemigo ataque ultra", 1.2, 18, 40, events=[0.66]),
                        hurt("enemigo daño", 0.4, "#ff8080"), death("enemigo muerte", P, 1.6)],
}


def build(kind):
    P = KINDS[kind]
    rig = make_rig(P)
    skins = []
    for i, (name, pal) in enumerate(SKINS[kind]):
        parts = body_parts(rig, P, kind, pal)
        skins.append({"name": name, "attachments": parts})
        if i == 0:
            skins.insert(0, {"name": "default", "attachments": copy.deepcopy(parts)})
    slots = []
    for n, b in SLOTS:
        s = {"name": n, "bone": b}
        s["attachment"] = "ojo" if n in ("ojo", "ojo atras") else n
        slots.append(s)
    anims = ANIMS[kind](P)
    doc = {
        "version": 1,
        "name": "zombie_" + kind,
        "bones": rig.json(),
        "slots": slots,
        "skins": skins,
        "animations": anims,
        "mix": {"default": 0.12, "pairs": []},
    }
    if kind == "ultra":
        doc["events"] = [{"name": "golpe"}]
    names = {a["name"] for a in anims}
    for a in anims:
        if a["name"] not in ("muerte", "enemigo muerte"):
            for d in ("muerte", "enemigo muerte"):
                if d in names:
                    doc["mix"]["pairs"].append({"from": a["name"], "to": d, "duration": 0.05})
    return doc


def main():
    for kind in KINDS:
        doc = build(kind)
        path = os.path.join(OUT_DIR, "zombie_%s.json" % kind)
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, ensure_ascii=False, indent=1) + "\n")
        print("wrote", os.path.normpath(path), file=sys.stderr)


if __name__ == "__main__":
    main()
