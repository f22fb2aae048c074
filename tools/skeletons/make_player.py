#!/usr/bin/env python3
"""Writes assets/skeletons/player.json: the player's character, a cartoon survivor in a green
hoodie and a backwards cap, with the twelve weapons (and the special weapon of each character)
as attachments of the hand slots, blinking and death eyes, and the animations the player code
plays (idle, walk, run, hurt, death, flight, pick-up, weapon drop, one firing animation per
weapon family, the scythe attack).

Run from the repository root:  python3 tools/skeletons/make_player.py
Prints the muzzle point of every weapon in its weapon bone's space (weapons.json "muzzle").

Everything is drawn in the setup pose's world space (feet at the origin, facing right, about
2.3 units tall) and carried into each slot bone's space through the attachment's offset.
The default skin holds the human; "personaje inicial" is the human's named skin. The six
monsters ("zombie", "momia", "Drácula", "Hombre lobo", "Esqueleto", "frankenstein") redraw the
body in their colours under the same attachment names, and three of them have the transformed
form of their special attack ("... especial"); only the mummy fills the bandage slot "vendas".
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "skeletons", "player.json")

INK = "#1d1a24"
LINE = 0.03
THIN = 0.02


def r(v):
    return round(v, 4)


def shade(c, k):
    v = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    if k < 1:
        v = [int(x * k) for x in v]
    else:
        v = [int(x + (255 - x) * (k - 1)) for x in v]
    return "#%02x%02x%02x" % tuple(max(0, min(255, x)) for x in v)


# --- colours ---------------------------------------------------------------------------------
SKIN = "#f6c49a"
SKIN_D = shade(SKIN, 0.82)
HAIR = "#7a3f1d"
CAP = "#e23b3b"
HOODIE = "#3fa65a"
HOODIE_D = shade(HOODIE, 0.72)
JEANS = "#3c5d9c"
JEANS_D = shade(JEANS, 0.72)
SHOE = "#f2f2f2"
SOLE = "#c8463c"
PACK = "#b8742e"
STEEL = "#5c6470"
STEEL_L = "#9aa3b0"
DARK = "#2b2d35"
WOOD = "#9a5e2c"
WOOD_D = "#6e3f1a"
EYE_W = "#ffffff"
PUPIL = INK

# --- bones: name, parent, world x, world y, world rotation, length ---------------------------
SHOULDER_R = (0.02, 1.34)
SHOULDER_L = (0.08, 1.36)
GRIP = (0.36, 1.14)        # right hand: the weapon bone's origin
HOLD_LONG = (0.84, 1.14)   # left hand on the forestock of long weapons
HOLD_SHORT = (0.42, 1.03)  # left hand under the grip of short weapons
ELBOW_L = (0.3, 1.2)


def two_link(s, t, l1, l2, bend=-1):
    """Elbow of a two-bone arm from shoulder s to target t (bend -1: elbow below)."""
    dx, dy = t[0] - s[0], t[1] - s[1]
    d = min(math.hypot(dx, dy), l1 + l2 - 1e-4)
    a = math.atan2(dy, dx)
    cos_b = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    b = math.acos(max(-1, min(1, cos_b)))
    ang = a - bend * b
    return (s[0] + l1 * math.cos(ang), s[1] + l1 * math.sin(ang))


def ang(p, q):
    return math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))


ELBOW_R = two_link(SHOULDER_R, GRIP, 0.23, 0.22, bend=1)

WORLD = {}  # name -> (x, y, rot, length, parent)


def bone(name, parent, x, y, rot, length=0):
    WORLD[name] = (x, y, rot, length, parent)


bone("root", None, 0, 0, 0)
bone("cadera", "root", 0, 0.82, 90, 0.1)
bone("torso", "cadera", 0, 0.86, 90, 0.54)
bone("mochila", "torso", -0.24, 1.16, 90, 0.3)
bone("cuello", "torso", 0.02, 1.42, 90, 0.06)
bone("cabeza", "cuello", 0.03, 1.5, 90, 0.55)
bone("pelo", "cabeza", -0.02, 2.06, 90, 0.12)
bone("brazoIzquierdo", "torso", SHOULDER_L[0], SHOULDER_L[1], ang(SHOULDER_L, ELBOW_L), 0.24)
bone("manoIzquierda", "brazoIzquierdo", ELBOW_L[0], ELBOW_L[1], 0, 0.1)
bone("huesoArmaIzquierda", "manoIzquierda", HOLD_SHORT[0], HOLD_SHORT[1], 0, 0.3)
bone("brazoDerecho", "torso", SHOULDER_R[0], SHOULDER_R[1], ang(SHOULDER_R, ELBOW_R), 0.23)
bone("antebrazoDerecho", "brazoDerecho", ELBOW_R[0], ELBOW_R[1], ang(ELBOW_R, GRIP), 0.22)
bone("manoDerecha", "antebrazoDerecho", GRIP[0], GRIP[1], 0, 0.1)
bone("huesoArmaDerecha", "manoDerecha", GRIP[0], GRIP[1], 0, 0.4)
bone("dedo", "manoDerecha", GRIP[0] + 0.02, GRIP[1] + 0.27, 0, 0.05)
for side, fem, x in (("Izquierdo", "Izquierda", -0.07), ("Derecho", "Derecha", 0.09)):
    bone("muslo" + side, "cadera", x, 0.82, -90, 0.36)
    bone("pierna" + fem, "muslo" + side, x, 0.46, -90, 0.32)
    bone("pie" + side, "pierna" + fem, x, 0.14, 0, 0.2)

ORDER = ["root", "cadera", "torso", "mochila", "cuello", "cabeza", "pelo", "brazoIzquierdo",
         "manoIzquierda", "huesoArmaIzquierda", "brazoDerecho", "antebrazoDerecho", "manoDerecha",
         "huesoArmaDerecha", "dedo", "musloIzquierdo", "piernaIzquierda", "pieIzquierdo",
         "musloDerecho", "piernaDerecha", "pieDerecho"]


def local_bones():
    out = []
    for n in ORDER:
        x, y, rot, length, parent = WORLD[n]
        b = {"name": n}
        if parent:
            px, py, prot, _, _ = WORLD[parent]
            a = math.radians(-prot)
            dx, dy = x - px, y - py
            lx = math.cos(a) * dx - math.sin(a) * dy
            ly = math.sin(a) * dx + math.cos(a) * dy
            b["parent"] = parent
            for k, v in (("x", lx), ("y", ly), ("rotation", rot - prot)):
                if abs(v) > 1e-6:
                    b[k] = r(v)
        elif rot:
            b["rotation"] = rot
        if length:
            b["length"] = length
        out.append(b)
    return out


def to_bone(name):
    """Attachment offset mapping setup-pose world coordinates into the bone's space."""
    x, y, rot, _, _ = WORLD[name]
    a = math.radians(-rot)
    return {"x": r(-(math.cos(a) * x - math.sin(a) * y)), "y": r(-(math.sin(a) * x + math.cos(a) * y)),
            "rotation": r(-rot)}


def weapon_space(name):
    """Offset for shapes drawn in the weapon bone's own space placed at a world point."""
    return {}


# --- slots, back to front ---------------------------------------------------------------------
SLOTS = [
    ("mochila", "mochila", "mochila"),
    ("musloIzquierdo", "musloIzquierdo", "muslo"),
    ("piernaIzquierda", "piernaIzquierda", "pierna"),
    ("pieIzquierdo", "pieIzquierdo", "pie"),
    ("musloDerecho", "musloDerecho", "muslo"),
    ("piernaDerecha", "piernaDerecha", "pierna"),
    ("pieDerecho", "pieDerecho", "pie"),
    ("torso", "torso", "torso"),
    ("vendas", "torso", "vendas"),  # only the mummy's skin has it
    ("cuello", "cuello", "cuello"),
    ("cabeza", "cabeza", "cabeza"),
    ("pelo", "pelo", "pelo"),
    ("ojo atras", "cabeza", "ojo"),
    ("ojo", "cabeza", "ojo"),
    ("ceja", "cabeza", "ceja"),
    ("nariz", "cabeza", "nariz"),
    ("boca", "cabeza", "boca"),
    ("gorra", "cabeza", "gorra"),
    ("brazoIzquierdo", "brazoIzquierdo", "brazoIzquierdo"),
    ("socaloManoIzquierda", "manoIzquierda", "manoArmaLarga"),
    ("socaloArmaIzquierda", "huesoArmaIzquierda", None),
    ("socaloArmaDerecha", "huesoArmaDerecha", "Agua"),
    ("brazoDerecho", "brazoDerecho", "brazoDerecho"),
    ("antebrazoDerecho", "antebrazoDerecho", "antebrazoDerecho"),
    ("socaloManoDerecha", "manoDerecha", "manoDerecha"),
    ("dedo", "dedo", None),
]
SLOT_BONE = {s[0]: s[1] for s in SLOTS}


def ol(color=INK, width=LINE):
    return {"color": color, "width": width}


def grad(p0, p1, c0, c1):
    return {"from": [r(p0[0]), r(p0[1])], "to": [r(p1[0]), r(p1[1])], "colors": [c0, c1]}


def poly(points, fill, outline=True, width=LINE):
    s = {"type": "polygon", "points": [[r(x), r(y)] for x, y in points], "fill": fill}
    if outline:
        s["outline"] = ol(width=width)
    return s


def ell(x, y, rx, ry, fill, outline=True, width=LINE, rotation=0, segments=None):
    s = {"type": "ellipse", "x": r(x), "y": r(y), "rx": r(rx), "ry": r(ry), "fill": fill}
    if rotation:
        s["rotation"] = r(rotation)
    if segments:
        s["segments"] = segments
    if outline:
        s["outline"] = ol(width=width)
    return s


def box(x, y, w, h, fill, radius=0.0, outline=True, width=LINE, rotation=0):
    s = {"type": "box", "x": r(x), "y": r(y), "width": r(w), "height": r(h), "fill": fill}
    if radius:
        s["radius"] = r(min(radius, w / 2, h / 2))
    if rotation:
        s["rotation"] = r(rotation)
    if outline:
        s["outline"] = ol(width=width)
    return s


def line(points, color=INK, width=THIN, closed=False):
    s = {"type": "line", "points": [[r(x), r(y)] for x, y in points], "width": r(width), "color": color}
    if closed:
        s["closed"] = True
    return s


def limb(p, q, thick, fill, cap=True):
    """A rounded limb between two world points."""
    cx, cy = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    length = math.hypot(q[0] - p[0], q[1] - p[1])
    return box(cx, cy, length + (thick if cap else 0), thick, fill, radius=thick / 2, rotation=ang(p, q))


def att(slot, name, shapes, space="world"):
    a = {"slot": slot, "name": name}
    if space == "world":
        a.update(to_bone(SLOT_BONE[slot]))
    elif space == "weapon":
        # Drawn in the weapon bone's space (grip at the origin, x forward), a little oversized
        # so that the weapon reads on a phone.
        a.update({"scaleX": WEAPON_SCALE, "scaleY": WEAPON_SCALE})
    a["shapes"] = shapes
    return a


def at(x, y, shapes_fn):
    return shapes_fn


# --- the body -------------------------------------------------------------------------------
def body():
    A = []
    # Backpack: behind the torso.
    A.append(att("mochila", "mochila", [
        box(-0.28, 1.12, 0.26, 0.42, grad((-0.4, 1.3), (-0.15, 0.95), shade(PACK, 1.15), shade(PACK, 0.75)),
            radius=0.08),
        box(-0.33, 1.02, 0.14, 0.16, shade(PACK, 0.8), radius=0.04, width=THIN),
        line([(-0.2, 1.32), (-0.05, 1.38)], INK, 0.05),
    ]))
    # Legs: thighs and shins along their bones, drawn in bone space (x along the bone).
    for leg, col in (("Izquierdo", JEANS_D), ("Derecho", JEANS)):
        pass
    return A


def leg_parts(dark):
    jeans = JEANS_D if dark else JEANS
    thigh = [box(0.18, 0, 0.44, 0.22, grad((0, 0.11), (0, -0.11), shade(jeans, 1.12), jeans), radius=0.1)]
    shin = [box(0.16, 0, 0.38, 0.19, grad((0, 0.1), (0, -0.1), shade(jeans, 1.12), jeans), radius=0.09),
            box(0.31, 0, 0.06, 0.21, shade(jeans, 0.8), radius=0.02, width=THIN)]
    shoe_c = shade(SHOE, 0.85) if dark else SHOE
    foot = [poly([(-0.09, -0.12), (0.26, -0.12), (0.28, -0.06), (0.22, 0.0), (0.08, 0.05), (-0.09, 0.04)],
                 grad((0, 0.05), (0, -0.12), shoe_c, shade(shoe_c, 0.8))),
            poly([(-0.1, -0.15), (0.29, -0.15), (0.29, -0.1), (-0.1, -0.1)], SOLE, width=THIN),
            line([(0.05, 0.0), (0.13, -0.05)], SOLE, 0.025), line([(0.0, 0.01), (0.07, -0.05)], SOLE, 0.025)]
    return thigh, shin, foot


def torso():
    pts = [(-0.2, 0.84), (0.24, 0.84), (0.27, 0.95), (0.26, 1.2), (0.2, 1.4), (0.02, 1.47), (-0.17, 1.42),
           (-0.25, 1.22), (-0.25, 0.95)]
    shapes = [poly(pts, grad((-0.25, 1.1), (0.27, 1.1), HOODIE_D, shade(HOODIE, 1.1))),
              # pocket and zip
              poly([(0.0, 0.9), (0.22, 0.9), (0.2, 1.04), (0.02, 1.04)], HOODIE_D, width=THIN),
              line([(0.14, 1.44), (0.16, 1.2), (0.16, 0.86)], shade(HOODIE, 0.55), 0.018),
              # waistband
              box(0.02, 0.87, 0.48, 0.07, HOODIE_D, radius=0.03, width=THIN),
              # hood strings
              line([(0.1, 1.42), (0.12, 1.28)], "#f4f0e0", 0.02), line([(0.17, 1.41), (0.2, 1.29)], "#f4f0e0", 0.02),
              # backpack strap over the shoulder
              poly([(-0.08, 1.44), (0.02, 1.45), (-0.02, 1.05), (-0.11, 1.06)], shade(PACK, 0.85), width=THIN)]
    return shapes


def head():
    c = (0.05, 1.8)
    face = [ell(-0.25, 1.78, 0.075, 0.1, SKIN_D),  # ear (rear side)
            ell(c[0], c[1], 0.37, 0.35, grad((-0.3, 1.8), (0.42, 1.8), SKIN_D, SKIN)),
            ell(0.22, 1.66, 0.1, 0.05, "#f59a8c", outline=False),  # cheek blush
            box(-0.05, 1.62, 0.1, 0.035, "#f4ecd8", radius=0.01, width=0.012, rotation=20),  # plaster
            line([(-0.08, 1.62), (-0.02, 1.62)], "#d0b48a", 0.01)]
    return face


def hair():
    return [poly([(-0.32, 1.72), (-0.36, 1.86), (-0.31, 2.0), (-0.18, 2.1), (0.0, 2.14), (0.18, 2.1),
                   (0.3, 2.02), (0.36, 1.93), (0.27, 1.95), (0.28, 1.88), (0.16, 1.93), (0.04, 1.96), (-0.1, 1.93),
                   (-0.18, 1.86), (-0.22, 1.76), (-0.26, 1.7)],
                  grad((0, 2.14), (0, 1.7), shade(HAIR, 1.2), HAIR)),
            poly([(0.26, 1.95), (0.42, 1.98), (0.33, 1.88)], HAIR, width=THIN),
            poly([(0.12, 1.95), (0.22, 2.02), (0.2, 1.92)], HAIR, width=THIN)]


def cap():
    # A backwards cap: dome over the hair, peak sticking out behind the head.
    return [poly([(-0.3, 1.98), (-0.26, 2.1), (-0.1, 2.2), (0.08, 2.22), (0.24, 2.16), (0.33, 2.04),
                  (0.3, 1.97), (0.05, 2.0)],
                 grad((0, 2.22), (0, 1.97), shade(CAP, 1.15), shade(CAP, 0.85))),
            poly([(-0.28, 1.98), (-0.5, 1.93), (-0.52, 1.99), (-0.3, 2.06)], shade(CAP, 0.7)),
            box(0.02, 1.99, 0.6, 0.05, shade(CAP, 0.7), radius=0.02, width=THIN, rotation=4),
            ell(0.08, 2.2, 0.03, 0.018, shade(CAP, 0.6), outline=False)]


def eye_shapes(cx, cy, s, kind):
    if kind == "open":
        return [ell(cx, cy, 0.075 * s, 0.095 * s, EYE_W, width=0.022),
                ell(cx + 0.025 * s, cy - 0.005, 0.035 * s, 0.045 * s, PUPIL, outline=False, segments=18),
                ell(cx + 0.035 * s, cy + 0.02 * s, 0.012 * s, 0.014 * s, "#ffffff", outline=False, segments=10)]
    if kind == "half":
        return [poly([(cx - 0.075 * s, cy), (cx + 0.075 * s, cy), (cx + 0.06 * s, cy - 0.055 * s),
                      (cx, cy - 0.085 * s), (cx - 0.06 * s, cy - 0.055 * s)], EYE_W, width=0.022),
                ell(cx + 0.025 * s, cy - 0.035 * s, 0.032 * s, 0.03 * s, PUPIL, outline=False, segments=14),
                line([(cx - 0.08 * s, cy + 0.005), (cx + 0.08 * s, cy + 0.005)], INK, 0.026)]
    if kind == "angry":
        return eye_shapes(cx, cy, s, "open") + [
            poly([(cx - 0.09 * s, cy + 0.11 * s), (cx + 0.09 * s, cy + 0.03 * s), (cx + 0.09 * s, cy + 0.11 * s)],
                 SKIN_D, width=0.02)]
    if kind == "closed":
        return [line([(cx - 0.07 * s, cy - 0.01), (cx, cy - 0.04 * s), (cx + 0.07 * s, cy - 0.01)], INK, 0.026)]
    if kind == "dead":
        d = 0.05 * s
        return [line([(cx - d, cy - d), (cx + d, cy + d)], INK, 0.03), line([(cx - d, cy + d), (cx + d, cy - d)], INK, 0.03)]
    raise ValueError(kind)


def face_parts():
    A = []
    for slot, cx, cy, s in (("ojo atras", 0.08, 1.84, 0.82), ("ojo", 0.25, 1.83, 1.0)):
        for name, kind in (("ojo", "open"), ("ojo medio", "half"), ("ojo cerrado", "closed"), ("ojo muerto", "dead"),
                           ("ojo enojado", "angry")):
            A.append(att(slot, name, eye_shapes(cx, cy, s, kind)))
    A.append(att("ceja", "ceja", [line([(0.02, 1.98), (0.1, 2.0)], INK, 0.03),
                                  line([(0.19, 1.99), (0.28, 1.99), (0.33, 1.96)], INK, 0.03)]))
    A.append(att("nariz", "nariz", [ell(0.37, 1.75, 0.055, 0.045, grad((0.32, 1.78), (0.4, 1.72), SKIN, SKIN_D),
                                        width=0.022)]))
    A.append(att("boca", "boca", [poly([(0.16, 1.63), (0.34, 1.64), (0.3, 1.58), (0.22, 1.565)], "#7a1f2a", width=0.02),
                                  poly([(0.19, 1.625), (0.31, 1.635), (0.29, 1.615), (0.2, 1.612)], "#ffffff",
                                       outline=False)]))
    A.append(att("boca", "boca grito", [ell(0.26, 1.6, 0.06, 0.05, "#7a1f2a", width=0.02),
                                        ell(0.26, 1.585, 0.035, 0.02, "#e0656f", outline=False)]))
    return A


def arms():
    A = []
    # back upper arm (darker), forearm and hand drawn by the left hand slot's attachments
    A.append(att("brazoIzquierdo", "brazoIzquierdo", [limb(SHOULDER_L, ELBOW_L, 0.15, HOODIE_D)]))
    sleeve = shade(HOODIE_D, 0.95)
    for name, hand in (("manoArmaLarga", HOLD_LONG), ("manoArmaCorta", HOLD_SHORT)):
        A.append(att("socaloManoIzquierda", name, [
            limb(ELBOW_L, hand, 0.13, sleeve),
            ell(hand[0], hand[1], 0.075, 0.065, grad((hand[0], hand[1] + 0.06), (hand[0], hand[1] - 0.06), SKIN, SKIN_D)),
            line([(hand[0] - 0.03, hand[1] + 0.045), (hand[0] + 0.05, hand[1] + 0.03)], shade(SKIN, 0.7), 0.012)]))
    A.append(att("socaloManoIzquierda", "manoAbierta", [
        limb(ELBOW_L, HOLD_SHORT, 0.13, sleeve),
        ell(HOLD_SHORT[0] + 0.02, HOLD_SHORT[1], 0.085, 0.06, SKIN_D),
        line([(HOLD_SHORT[0] + 0.08, HOLD_SHORT[1] + 0.02), (HOLD_SHORT[0] + 0.14, HOLD_SHORT[1] + 0.05)], SKIN_D, 0.035)]))
    # front arm
    A.append(att("brazoDerecho", "brazoDerecho", [limb(SHOULDER_R, ELBOW_R, 0.16, HOODIE)]))
    A.append(att("antebrazoDerecho", "antebrazoDerecho", [
        limb(ELBOW_R, (GRIP[0] - 0.04, GRIP[1] + 0.005), 0.14, HOODIE),
        box(GRIP[0] - 0.07, GRIP[1] + 0.0, 0.06, 0.15, shade(HOODIE, 0.8), radius=0.025, width=THIN,
            rotation=ang(ELBOW_R, GRIP) + 90)]))
    g = GRIP
    fist = [ell(g[0] + 0.01, g[1] - 0.005, 0.08, 0.07, grad((g[0], g[1] + 0.07), (g[0], g[1] - 0.07), SKIN, SKIN_D)),
            ell(g[0] + 0.055, g[1] + 0.03, 0.035, 0.025, SKIN, width=0.018, rotation=-15),
            line([(g[0] - 0.03, g[1] - 0.03), (g[0] + 0.05, g[1] - 0.04)], shade(SKIN, 0.7), 0.012)]
    A.append(att("socaloManoDerecha", "manoDerecha", fist))
    spray = [ell(g[0] + 0.01, g[1] + 0.05, 0.085, 0.09, grad((g[0], g[1] + 0.14), (g[0], g[1] - 0.04), SKIN, SKIN_D)),
             line([(g[0] + 0.06, g[1] + 0.1), (g[0] + 0.07, g[1] + 0.0)], shade(SKIN, 0.7), 0.012),
             ell(g[0] - 0.06, g[1] + 0.1, 0.03, 0.04, SKIN, width=0.018)]
    A.append(att("socaloManoDerecha", "manoSpray", spray))
    A.append(att("socaloManoDerecha", "manoAbierta", [
        ell(g[0] + 0.02, g[1], 0.085, 0.06, grad((g[0], g[1] + 0.06), (g[0], g[1] - 0.06), SKIN, SKIN_D)),
        line([(g[0] + 0.08, g[1] + 0.02), (g[0] + 0.15, g[1] + 0.05)], SKIN, 0.035),
        line([(g[0] + 0.08, g[1] - 0.01), (g[0] + 0.16, g[1] - 0.0)], SKIN, 0.035)]))
    d = WORLD["dedo"]
    A.append(att("dedo", "dedo", [box(d[0] + 0.03, d[1] - 0.01, 0.1, 0.045, SKIN, radius=0.022, width=0.018, rotation=-20)]))
    return A


# --- weapons: drawn in the weapon bone's space (grip at 0, 0; x forward) ----------------------
WEAPON_SCALE = 1.2
MUZZLES = {}


def steel(y0, y1, c0=STEEL_L, c1=STEEL):
    return grad((0, y1), (0, y0), c0, c1)


def w_shotgun():
    MUZZLES["Shotgun"] = (0.9, 0.06)
    return [
        poly([(-0.46, -0.1), (-0.1, -0.02), (-0.04, 0.06), (-0.46, 0.04)], grad((0, 0.05), (0, -0.1), WOOD, WOOD_D)),
        box(0.08, 0.03, 0.3, 0.11, steel(-0.02, 0.08, "#7a828e", DARK), radius=0.02),
        box(0.52, 0.065, 0.76, 0.055, steel(0.04, 0.09), radius=0.015),
        box(0.45, 0.01, 0.6, 0.045, steel(-0.01, 0.03, STEEL, DARK), radius=0.015),
        box(0.42, 0.0, 0.24, 0.085, grad((0, 0.04), (0, -0.04), WOOD, WOOD_D), radius=0.03),
        line([(0.34, -0.02), (0.34, 0.03)], WOOD_D, 0.015), line([(0.42, -0.02), (0.42, 0.03)], WOOD_D, 0.015),
        line([(0.5, -0.02), (0.5, 0.03)], WOOD_D, 0.015),
        box(0.89, 0.07, 0.04, 0.08, DARK, radius=0.01, width=THIN),
        poly([(-0.02, -0.02), (0.06, -0.02), (0.05, -0.1), (-0.05, -0.1)], DARK, width=THIN),
    ]


def pistol(body_c, slide_c, grip_c, scale=1.0):
    s = scale
    MUZZLES.setdefault("_pistol", (0.3 * s, 0.075 * s))
    return [
        poly([(-0.04 * s, 0.0), (0.07 * s, 0.0), (0.04 * s, -0.14 * s), (-0.07 * s, -0.14 * s)], grip_c),
        box(0.12 * s, 0.075 * s, 0.34 * s, 0.085 * s, grad((0, 0.12 * s), (0, 0.03 * s), shade(slide_c, 1.25), slide_c),
            radius=0.02),
        box(0.1 * s, 0.015 * s, 0.26 * s, 0.05 * s, body_c, radius=0.015, width=THIN),
        line([(0.02 * s, 0.1 * s), (0.22 * s, 0.1 * s)], shade(slide_c, 0.7), 0.012),
        line([(0.06 * s, 0.0), (0.1 * s, -0.05 * s), (0.15 * s, -0.01 * s)], INK, 0.02),
        ell(0.28 * s, 0.075 * s, 0.012, 0.018, INK, outline=False),
    ]


def w_pistol():
    MUZZLES["Pistol"] = (0.3, 0.075)
    return pistol(DARK, STEEL, "#3a3030")


def w_double():
    MUZZLES["DoublePistol"] = (0.3, 0.075)
    return pistol("#7a5a14", "#e0b13c", "#5a2e1c")


def w_uzi():
    MUZZLES["Uzi"] = (0.4, 0.07)
    return [
        line([(-0.05, 0.04), (-0.26, 0.02), (-0.26, 0.09), (-0.05, 0.09)], DARK, 0.03),
        box(0.0, -0.12, 0.08, 0.2, DARK, radius=0.02),
        box(0.1, 0.05, 0.34, 0.12, steel(0.0, 0.11, "#6e7682", DARK), radius=0.025),
        box(0.32, 0.065, 0.14, 0.045, steel(0.04, 0.09), radius=0.012),
        ell(0.33, 0.065, 0.012, 0.012, INK, outline=False), ell(0.28, 0.065, 0.012, 0.012, INK, outline=False),
        box(0.06, 0.12, 0.06, 0.03, DARK, radius=0.01, width=THIN),
        line([(0.06, 0.0), (0.1, -0.05), (0.15, -0.01)], INK, 0.02),
    ]


def w_water():
    MUZZLES["Water"] = (0.68, 0.065)
    return [
        poly([(-0.05, 0.0), (0.07, 0.0), (0.03, -0.15), (-0.09, -0.15)], "#f08c1a"),
        box(0.2, 0.04, 0.56, 0.12, grad((0, 0.1), (0, -0.02), "#ffb347", "#e0701a"), radius=0.05),
        box(0.58, 0.065, 0.18, 0.05, "#47c46b", radius=0.02),
        ell(0.12, 0.2, 0.2, 0.11, grad((0, 0.31), (0, 0.09), "#9fe0ff", "#2b8fd8")),
        ell(0.06, 0.24, 0.07, 0.03, "#e8f8ff", outline=False),
        box(0.42, -0.04, 0.2, 0.06, "#47c46b", radius=0.03, width=THIN),
        line([(0.32, -0.04), (0.52, -0.04)], "#2d8a48", 0.012),
        box(0.66, 0.065, 0.03, 0.075, "#2d8a48", radius=0.01, width=THIN),
    ]


def w_ray():
    MUZZLES["Desintegrator"] = (0.56, 0.06)
    return [
        poly([(-0.04, 0.0), (0.06, 0.0), (0.03, -0.15), (-0.08, -0.15)], "#3a2f5c"),
        ell(0.02, 0.06, 0.13, 0.1, grad((0, 0.16), (0, -0.04), "#7ff0e0", "#1f9c94")),
        box(0.24, 0.06, 0.32, 0.07, grad((0, 0.1), (0, 0.02), "#9ff7ee", "#2bb5ab"), radius=0.03),
        ell(0.18, 0.06, 0.025, 0.06, "#f2d04a", width=THIN), ell(0.26, 0.06, 0.025, 0.055, "#f2d04a", width=THIN),
        ell(0.34, 0.06, 0.025, 0.05, "#f2d04a", width=THIN),
        poly([(0.4, 0.1), (0.52, 0.13), (0.52, -0.01), (0.4, 0.02)], "#3a2f5c"),
        ell(0.54, 0.06, 0.035, 0.06, "#ff5ad2", width=THIN),
        ell(0.55, 0.06, 0.015, 0.03, "#ffe0f6", outline=False),
        ell(0.0, 0.1, 0.04, 0.025, "#e6fffb", outline=False),
    ]


def w_spray():
    MUZZLES["Spray"] = (0.14, 0.28)
    return [
        box(0.0, 0.06, 0.15, 0.34, grad((-0.07, 0), (0.07, 0), "#b8221e", "#ff5a4a"), radius=0.04),
        box(0.0, 0.05, 0.153, 0.11, "#f4f0e0", radius=0.0, width=THIN),
        line([(-0.04, 0.06), (0.05, 0.06)], "#b8221e", 0.025),
        box(0.0, 0.25, 0.11, 0.05, STEEL_L, radius=0.015, width=THIN),
        box(0.03, 0.29, 0.08, 0.045, "#ffffff", radius=0.012, width=THIN),
        box(0.09, 0.285, 0.05, 0.02, DARK, radius=0.008, outline=False),
    ]


def w_m16():
    MUZZLES["Rifle"] = (0.9, 0.045)
    return [
        poly([(-0.42, -0.08), (-0.1, -0.0), (-0.08, 0.07), (-0.42, 0.05)], grad((0, 0.06), (0, -0.08), "#3d3f45", "#1e1f24")),
        box(0.08, 0.04, 0.36, 0.1, steel(-0.01, 0.09, "#5a5e66", DARK), radius=0.015),
        poly([(0.06, 0.09), (0.2, 0.09), (0.2, 0.15), (0.08, 0.15)], DARK, width=THIN),
        box(0.45, 0.04, 0.38, 0.085, grad((0, 0.08), (0, 0.0), "#4b4f57", "#24262b"), radius=0.02),
        line([(0.3, 0.04), (0.6, 0.04)], "#15161a", 0.015),
        box(0.76, 0.045, 0.3, 0.03, STEEL, radius=0.01, width=THIN),
        poly([(0.6, 0.08), (0.63, 0.16), (0.66, 0.16), (0.66, 0.08)], DARK, width=THIN),
        poly([(0.12, -0.01), (0.2, -0.01), (0.24, -0.2), (0.15, -0.21)], "#26282e"),
        poly([(-0.02, -0.01), (0.06, -0.01), (0.04, -0.12), (-0.05, -0.12)], DARK, width=THIN),
    ]


def w_sniper():
    MUZZLES["Sniper"] = (1.08, 0.05)
    camo = "#5f7a3a"
    return [
        poly([(-0.5, -0.1), (-0.3, -0.09), (-0.1, -0.01), (-0.05, 0.07), (-0.5, 0.06)], grad((0, 0.06), (0, -0.1), camo, "#3d5224")),
        box(0.2, 0.03, 0.56, 0.08, grad((0, 0.07), (0, -0.01), camo, "#3d5224"), radius=0.03),
        ell(-0.22, -0.02, 0.04, 0.025, "#3d5224", outline=False),
        box(0.78, 0.05, 0.62, 0.035, steel(0.03, 0.07), radius=0.012),
        box(1.07, 0.05, 0.06, 0.055, DARK, radius=0.01, width=THIN),
        box(0.14, 0.15, 0.36, 0.07, grad((0, 0.19), (0, 0.11), "#4a4d55", "#1f2025"), radius=0.03),
        ell(0.33, 0.15, 0.025, 0.05, "#59c3ff", width=THIN),
        ell(-0.05, 0.15, 0.02, 0.04, "#1f2025", width=THIN),
        line([(0.06, 0.11), (0.06, 0.07)], DARK, 0.03), line([(0.22, 0.11), (0.22, 0.07)], DARK, 0.03),
        line([(0.5, 0.01), (0.46, -0.14)], DARK, 0.015), line([(0.5, 0.01), (0.56, -0.14)], DARK, 0.015),
        poly([(-0.02, -0.01), (0.06, -0.01), (0.04, -0.12), (-0.05, -0.12)], DARK, width=THIN),
    ]


def w_rocket():
    MUZZLES["RocketLauncher"] = (0.66, 0.13)
    olive = "#6f7d3a"
    return [
        box(0.08, 0.13, 1.0, 0.17, grad((0, 0.22), (0, 0.04), shade(olive, 1.2), shade(olive, 0.8)), radius=0.05),
        box(-0.36, 0.13, 0.1, 0.21, shade(olive, 0.7), radius=0.03),
        box(0.55, 0.13, 0.1, 0.21, shade(olive, 0.7), radius=0.03),
        box(0.2, 0.13, 0.05, 0.171, "#f2c230", outline=False), box(0.3, 0.13, 0.05, 0.171, "#f2c230", outline=False),
        poly([(0.6, 0.2), (0.72, 0.13), (0.6, 0.06)], "#e23b3b", width=THIN),
        poly([(-0.02, 0.05), (0.07, 0.05), (0.04, -0.1), (-0.06, -0.1)], DARK),
        poly([(0.36, 0.05), (0.44, 0.05), (0.42, -0.06), (0.35, -0.06)], DARK, width=THIN),
        box(0.06, 0.25, 0.12, 0.06, DARK, radius=0.015, width=THIN),
        ell(0.11, 0.25, 0.015, 0.02, "#ff4040", outline=False),
    ]


def w_grenade():
    MUZZLES["Grenade"] = (0.06, 0.1)
    g = "#4d7a2a"
    return [
        ell(0.05, 0.06, 0.09, 0.11, grad((0, 0.17), (0, -0.05), shade(g, 1.3), shade(g, 0.8))),
        line([(-0.03, 0.06), (0.13, 0.06)], shade(g, 0.6), 0.014), line([(0.05, -0.04), (0.05, 0.16)], shade(g, 0.6), 0.014),
        line([(-0.02, 0.11), (0.12, 0.11)], shade(g, 0.6), 0.012), line([(-0.02, 0.01), (0.12, 0.01)], shade(g, 0.6), 0.012),
        box(0.05, 0.18, 0.07, 0.04, STEEL_L, radius=0.01, width=THIN),
        line([(0.08, 0.19), (0.17, 0.12), (0.15, 0.05)], STEEL, 0.02),
        ell(0.0, 0.22, 0.03, 0.03, "#00000000", width=0.014),
    ]


# The special weapon, one look per character (the human never keeps it).
def w_special(kind):
    MUZZLES["SpecialWeapon/" + kind] = (0.72, 0.08)
    grip = poly([(-0.04, 0.0), (0.06, 0.0), (0.03, -0.14), (-0.08, -0.14)], DARK)
    if kind == "zombie":
        return [grip,
                box(0.2, 0.07, 0.56, 0.13, grad((0, 0.14), (0, 0.0), "#8fd14f", "#3f7a1f"), radius=0.06),
                ell(0.1, 0.2, 0.11, 0.08, grad((0, 0.28), (0, 0.12), "#c8ff6a", "#6fbf2a")),
                ell(0.06, 0.23, 0.03, 0.02, "#f0ffd0", outline=False),
                poly([(0.46, 0.12), (0.72, 0.14), (0.72, 0.02), (0.46, 0.02)], "#5a3a6a"),
                ell(0.3, 0.0, 0.04, 0.03, "#c8ff6a", width=THIN), ell(0.38, -0.01, 0.025, 0.03, "#c8ff6a", width=THIN)]
    if kind == "momia":
        gold = "#e8b83a"
        return [grip,
                box(0.25, 0.07, 0.6, 0.09, grad((0, 0.12), (0, 0.02), shade(gold, 1.2), shade(gold, 0.75)), radius=0.03),
                ell(0.62, 0.08, 0.07, 0.09, "#2fa6a0"),
                ell(0.62, 0.08, 0.03, 0.04, "#b6fff8", outline=False),
                line([(0.1, 0.07), (0.45, 0.07)], "#8a5a14", 0.02),
                poly([(0.0, 0.1), (0.1, 0.2), (0.2, 0.1)], "#2fa6a0", width=THIN)]
    if kind == "dracula":
        return [grip,
                box(0.25, 0.06, 0.55, 0.07, "#4a1020", radius=0.03),
                poly([(0.45, 0.06), (0.3, 0.25), (0.2, 0.17), (0.1, 0.24), (0.15, 0.06)], "#2a0a14"),
                poly([(0.45, 0.06), (0.3, -0.13), (0.2, -0.05), (0.1, -0.12), (0.15, 0.06)], "#2a0a14"),
                line([(0.3, 0.25), (0.62, 0.07), (0.3, -0.13)], "#d8c8a0", 0.012),
                poly([(0.55, 0.09), (0.72, 0.07), (0.55, 0.04)], "#c0c8d0", width=THIN)]
    if kind == "lobo":
        return [grip,
                box(0.22, 0.08, 0.58, 0.14, grad((0, 0.15), (0, 0.01), "#8a7060", "#4a3a30"), radius=0.05),
                poly([(0.5, 0.15), (0.74, 0.12), (0.6, 0.08), (0.74, 0.05), (0.5, 0.01)], "#e0e6f0"),
                ell(0.15, 0.2, 0.07, 0.07, "#f4f0c8"), ell(0.13, 0.22, 0.06, 0.06, "#8a7060", outline=False)]
    if kind == "esqueleto":
        bone_c = "#efe8d4"
        return [grip,
                box(0.22, 0.08, 0.6, 0.1, grad((0, 0.13), (0, 0.03), bone_c, "#c8bfa4"), radius=0.05),
                ell(-0.08, 0.08, 0.06, 0.08, bone_c), ell(-0.08, 0.0, 0.05, 0.05, bone_c),
                ell(0.62, 0.09, 0.11, 0.1, bone_c),
                ell(0.6, 0.11, 0.025, 0.03, INK, outline=False), ell(0.67, 0.11, 0.025, 0.03, INK, outline=False),
                line([(0.6, 0.03), (0.7, 0.03)], INK, 0.015)]
    if kind == "frankenstein":
        return [grip,
                box(0.22, 0.07, 0.6, 0.11, grad((0, 0.13), (0, 0.01), "#7a828e", "#3a3f48"), radius=0.02),
                ell(0.2, 0.07, 0.03, 0.09, "#c87a30", width=THIN), ell(0.3, 0.07, 0.03, 0.085, "#c87a30", width=THIN),
                ell(0.4, 0.07, 0.03, 0.08, "#c87a30", width=THIN),
                ell(0.62, 0.08, 0.08, 0.08, "#8ff0ff"), ell(0.62, 0.08, 0.04, 0.04, "#ffffff", outline=False),
                line([(0.62, 0.16), (0.58, 0.22), (0.64, 0.25)], "#8ff0ff", 0.014)]
    raise ValueError(kind)


def weapons():
    A = []
    W = [("Shotgun", w_shotgun()), ("Pistola", w_pistol()), ("Doble-Pistola", w_double()), ("Uzi", w_uzi()),
         ("Agua", w_water()), ("Desintegrador", w_ray()), ("Spray", w_spray()), ("M16", w_m16()),
         ("Sniper", w_sniper()), ("Rocket-Launcher", w_rocket()), ("Granadas", w_grenade())]
    for name, shapes in W:
        A.append(att("socaloArmaDerecha", name, shapes, space="weapon"))
    A.append(att("socaloArmaIzquierda", "Doble-Pistola", w_double(), space="weapon"))
    specials = [("momia/arma-especial", "momia"), ("arma-especial", "zombie"), ("Drácula/arma-especial", "dracula"),
                ("Hombre lobo/arma-especial", "lobo"), ("Esqueleto/arma-especial", "esqueleto"),
                ("frankenstein/arma-especial", "frankenstein")]
    for name, kind in specials:
        A.append(att("socaloArmaDerecha", name, w_special(kind), space="weapon"))
    return A


# --- animations ---------------------------------------------------------------------------------
def rot(*keys):
    out = []
    for k in keys:
        t, a = k[0], k[1]
        e = {"t": t, "angle": a}
        if len(k) > 2 and k[2]:
            e["curve"] = k[2]
        out.append(e)
    return out


def tr(*keys):
    out = []
    for k in keys:
        e = {"t": k[0], "x": k[1], "y": k[2]}
        if len(k) > 3 and k[3]:
            e["curve"] = k[3]
        out.append(e)
    return out


def sc(*keys):
    return [{"t": t, "x": x, "y": y} for t, x, y in keys]


EASE = [0.4, 0, 0.6, 1]
OUTQ = [0.2, 0.8, 0.4, 1]


def flash(slot_names, color="#ff7070", t1=0.05, t2=0.3):
    return [{"slot": s, "color": [{"t": 0, "color": "#ffffff"}, {"t": t1, "color": color}, {"t": t2, "color": "#ffffff"}]}
            for s in slot_names]


def animations():
    A = []
    A.append({"name": "quieto", "duration": 1.6, "bones": [
        {"bone": "cadera", "translate": tr((0, 0, 0, EASE), (0.8, 0, -0.018, EASE), (1.6, 0, 0))},
        {"bone": "torso", "rotate": rot((0, 0, EASE), (0.8, 1.2, EASE), (1.6, 0))},
        {"bone": "mochila", "rotate": rot((0, 0, EASE), (0.8, -1.5, EASE), (1.6, 0))},
        {"bone": "musloDerecho", "rotate": rot((0, 4), (0.8, 5), (1.6, 4))},
        {"bone": "musloIzquierdo", "rotate": rot((0, -5), (0.8, -4), (1.6, -5))},
        {"bone": "piernaDerecha", "rotate": rot((0, -4), (0.8, -6), (1.6, -4))},
        {"bone": "piernaIzquierda", "rotate": rot((0, 5), (0.8, 3), (1.6, 5))}]})

    def gait(name, dur, swing, knee, bob, lean, events):
        h = dur / 2
        q = dur / 4
        return {"name": name, "duration": dur, "bones": [
            {"bone": "musloDerecho", "rotate": rot((0, swing), (h, -swing), (dur, swing))},
            {"bone": "musloIzquierdo", "rotate": rot((0, -swing), (h, swing), (dur, -swing))},
            {"bone": "piernaDerecha", "rotate": rot((0, -6), (q, -knee), (h, -6), (dur, -6))},
            {"bone": "piernaIzquierda", "rotate": rot((0, -6), (h, -6), (h + q, -knee), (dur, -6))},
            {"bone": "pieDerecho", "rotate": rot((0, 8), (q, 18), (h, -6), (dur, 8))},
            {"bone": "pieIzquierdo", "rotate": rot((0, -6), (h, 8), (h + q, 18), (dur, -6))},
            {"bone": "cadera", "translate": tr((0, 0, 0), (q, 0, bob), (h, 0, 0), (h + q, 0, bob), (dur, 0, 0))},
            {"bone": "torso", "rotate": rot((0, lean), (q, lean - 2), (h, lean), (h + q, lean - 2), (dur, lean))},
            {"bone": "mochila", "rotate": rot((0, 0), (q, 3), (h, 0), (h + q, 3), (dur, 0))}],
            "events": [{"t": 0.0, "name": "paso"}, {"t": h, "name": "paso"}] if events else []}

    A.append(gait("caminata", 0.8, 22, 30, 0.03, -2, True))
    A.append(gait("corre", 0.6, 36, 62, 0.06, -7, True))

    body_slots = ["torso", "cabeza", "brazoDerecho", "antebrazoDerecho", "brazoIzquierdo", "cuello"]
    A.append({"name": "daño", "duration": 0.3, "bones": [
        {"bone": "cabeza", "rotate": rot((0, 0), (0.06, 9, OUTQ), (0.3, 0, EASE))},
        {"bone": "cuello", "translate": tr((0, 0, 0), (0.06, -0.02, 0.0), (0.3, 0, 0))}],
        "slots": flash(body_slots) + [{"slot": "boca", "attachment": [{"t": 0, "name": "boca grito"}, {"t": 0.25, "name": "boca"}]}]})

    A.append({"name": "muerte", "duration": 1.4, "bones": [
        {"bone": "cadera", "rotate": rot((0, 0), (0.15, -6), (0.7, 84, [0.5, 0, 1, 1]), (0.85, 78), (1.0, 84)),
         "translate": tr((0, 0, 0), (0.15, 0.05, 0.04), (0.7, -0.35, -0.6, [0.5, 0, 1, 1]), (0.85, -0.37, -0.52),
                         (1.0, -0.38, -0.6))},
        {"bone": "musloDerecho", "rotate": rot((0, 0), (0.3, 30), (0.7, 10), (0.85, 25), (1.0, 12))},
        {"bone": "musloIzquierdo", "rotate": rot((0, 0), (0.3, -20), (0.7, 20), (0.85, 35), (1.0, 18))},
        {"bone": "brazoDerecho", "rotate": rot((0, 0), (0.4, 70), (0.8, 40), (1.0, 50))},
        {"bone": "brazoIzquierdo", "rotate": rot((0, 0), (0.4, 80), (0.8, 60), (1.0, 70))},
        {"bone": "huesoArmaDerecha", "rotate": rot((0, 0), (0.6, -60), (1.0, -80)),
         "translate": tr((0, 0, 0), (0.6, 0.1, 0.2), (1.0, 0.2, 0.0))},
        {"bone": "cabeza", "rotate": rot((0, 0), (0.7, -12), (0.9, 4), (1.1, 0))}],
        "slots": [{"slot": "ojo", "attachment": [{"t": 0, "name": "ojo"}, {"t": 0.25, "name": "ojo muerto"}]},
                  {"slot": "ojo atras", "attachment": [{"t": 0, "name": "ojo"}, {"t": 0.25, "name": "ojo muerto"}]},
                  {"slot": "boca", "attachment": [{"t": 0, "name": "boca grito"}]}],
        "events": [{"t": 0.7, "name": "caida"}]})

    A.append({"name": "flap", "duration": 0.5, "bones": [
        {"bone": "cadera", "translate": tr((0, 0, 0.25, EASE), (0.25, 0, 0.4, EASE), (0.5, 0, 0.25))},
        {"bone": "brazoDerecho", "rotate": rot((0, 50, EASE), (0.25, -10, EASE), (0.5, 50))},
        {"bone": "brazoIzquierdo", "rotate": rot((0, 60, EASE), (0.25, 0, EASE), (0.5, 60))},
        {"bone": "musloDerecho", "rotate": rot((0, 20), (0.5, 20))},
        {"bone": "musloIzquierdo", "rotate": rot((0, 10), (0.5, 10))}]})

    A.append({"name": "pickup", "duration": 0.45, "bones": [
        {"bone": "cadera", "translate": tr((0, 0, 0), (0.18, 0.0, -0.22, OUTQ), (0.45, 0, 0, EASE))},
        {"bone": "musloDerecho", "rotate": rot((0, 0), (0.18, 60, OUTQ), (0.45, 0, EASE))},
        {"bone": "piernaDerecha", "rotate": rot((0, 0), (0.18, -80, OUTQ), (0.45, 0, EASE))},
        {"bone": "musloIzquierdo", "rotate": rot((0, 0), (0.18, 40, OUTQ), (0.45, 0, EASE))},
        {"bone": "piernaIzquierda", "rotate": rot((0, 0), (0.18, -70, OUTQ), (0.45, 0, EASE))},
        {"bone": "torso", "rotate": rot((0, 0), (0.18, -18, OUTQ), (0.45, 0, EASE))},
        {"bone": "brazoIzquierdo", "rotate": rot((0, 0), (0.18, -40), (0.45, 0))}]})

    # The emptied weapon is tossed behind and shrinks away; the spray grows into the hand after
    # the event.
    A.append({"name": "dropweapon", "duration": 1.0, "bones": [
        {"bone": "huesoArmaDerecha",
         "rotate": rot((0, 0), (0.2, 120), (0.45, 300), (0.9, 300), (1.0, 360)),
         "translate": tr((0, 0, 0), (0.2, -0.2, 0.45, OUTQ), (0.45, -0.6, 0.3), (0.9, 0, 0), (1.0, 0, 0)),
         "scale": sc((0, 1, 1), (0.3, 0.9, 0.9), (0.45, 0.01, 0.01), (0.9, 0.01, 0.01), (1.0, 1, 1))}],
        "events": [{"t": 0.95, "name": "dropweapon"}]})

    # Firing: recoil within the first 0.09 s (the code stretches each to one shot interval).
    def fire(name, kick, back=0, extra=None, events=None, dur=0.1):
        bones = [{"bone": "antebrazoDerecho", "rotate": rot((0, 0), (0.025, kick, OUTQ), (0.09, 0, EASE))},
                 {"bone": "brazoDerecho", "rotate": rot((0, 0), (0.025, back, OUTQ), (0.09, 0, EASE))},
                 {"bone": "brazoIzquierdo", "rotate": rot((0, 0), (0.025, kick * 0.6, OUTQ), (0.09, 0, EASE))}]
        if extra:
            bones += extra
        a = {"name": name, "duration": dur, "bones": bones}
        if events:
            a["events"] = events
        return a

    A.append(fire("disparo shotgun", 9, 4))
    A.append(fire("disparo pistola", 14, 2))
    A.append(fire("disparo doble pistola", 10, 2, events=[{"t": 0.06, "name": "secondPistolShoot"}]))
    A.append(fire("disparo spray", 2, 0, extra=[
        {"bone": "dedo", "translate": tr((0, 0, 0), (0.02, 0, -0.025), (0.09, 0, 0))}]))
    A.append(fire("shoot", 5, 2))
    A.append(fire("disparo misil", 7, -5))
    A.append({"name": "granada", "duration": 0.3, "bones": [
        {"bone": "brazoDerecho", "rotate": rot((0, 0), (0.04, 45, OUTQ), (0.12, -25), (0.26, 0, EASE))},
        {"bone": "antebrazoDerecho", "rotate": rot((0, 0), (0.04, 40, OUTQ), (0.12, -10), (0.26, 0, EASE))}],
        "events": [{"t": 0.04, "name": "grenadeThrow"}]})
    # A lunging claw swipe (the melee forms and the minions).
    A.append({"name": "ataque", "duration": 0.4, "bones": [
        {"bone": "torso", "rotate": rot((0, 0), (0.12, 10, OUTQ), (0.22, -14), (0.4, 0, EASE))},
        {"bone": "brazoDerecho", "rotate": rot((0, 0), (0.12, 95, OUTQ), (0.24, -50), (0.4, 0, EASE))},
        {"bone": "antebrazoDerecho", "rotate": rot((0, 0), (0.12, 30), (0.24, -15), (0.4, 0))},
        {"bone": "brazoIzquierdo", "rotate": rot((0, 0), (0.16, 70), (0.3, -30), (0.4, 0, EASE))},
        {"bone": "cadera", "translate": tr((0, 0, 0), (0.2, 0.08, -0.03), (0.4, 0, 0))}]})
    A.append({"name": "ataque guadaña", "duration": 0.5, "bones": [
        {"bone": "brazoDerecho", "rotate": rot((0, 0), (0.15, 110, OUTQ), (0.3, -60), (0.5, 0, EASE))},
        {"bone": "antebrazoDerecho", "rotate": rot((0, 0), (0.15, 20), (0.3, -10), (0.5, 0))}]})
    return A


# --- the six monsters: skins of the same slots and attachment names --------------------------
def pal(skin, top, pants, shoe, sole, hair, eye_w="#ffffff", pupil=INK, top_k=0.72, pants_k=0.72):
    return {"SKIN": skin, "SKIN_D": shade(skin, 0.82), "HOODIE": top, "HOODIE_D": shade(top, top_k),
            "JEANS": pants, "JEANS_D": shade(pants, pants_k), "SHOE": shoe, "SOLE": sole, "HAIR": hair,
            "EYE_W": eye_w, "PUPIL": pupil}


def dressed(p):
    """The human's body drawn again in a monster's colours (every slot a skin must fill)."""
    saved = {k: globals()[k] for k in p}
    globals().update(p)
    try:
        A = []
        thigh_b, shin_b, foot_b = leg_parts(True)
        thigh_f, shin_f, foot_f = leg_parts(False)
        for side, th, sh, ft in (("Izquierdo", thigh_b, shin_b, foot_b), ("Derecho", thigh_f, shin_f, foot_f)):
            A.append({"slot": "muslo" + side, "name": "muslo", "shapes": th})
            A.append({"slot": "pierna" + ("Izquierda" if side == "Izquierdo" else "Derecha"), "name": "pierna",
                      "shapes": sh})
            A.append({"slot": "pie" + side, "name": "pie", "shapes": ft})
        A.append(att("torso", "torso", torso()))
        A.append(att("cuello", "cuello", [box(0.02, 1.46, 0.16, 0.12, SKIN_D, radius=0.04)]))
        A.append(att("cabeza", "cabeza", head()[:2]))
        A += face_parts()
        A += arms()
    finally:
        globals().update(saved)
    return A


def torn(x0, x1, y, depth, n, fill):
    """A ragged hem hanging below y: teeth of the given depth between x0 and x1."""
    pts = [(x0, y + 0.05)]
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        pts.append((x, y - (depth if i % 2 else depth * 0.3)))
    pts.append((x1, y + 0.05))
    return poly(pts, fill, width=THIN)


def put(A, slot, name, shapes, add=False):
    """Replaces (or with add, extends) the shapes of one attachment, adding it when missing."""
    for a in A:
        if a["slot"] == slot and a["name"] == name:
            a["shapes"] = (a["shapes"] + shapes) if add else shapes
            return A
    A.append(att(slot, name, shapes))
    return A


def stitches(p, q, n, color=INK):
    out = [line([p, q], color, 0.016)]
    for i in range(n):
        t = (i + 0.5) / n
        x, y = p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t
        out.append(line([(x - 0.012, y - 0.03), (x + 0.012, y + 0.03)], color, 0.014))
    return out


HEAD_C = (0.05, 1.8)


def head_shape(fill, rx=0.37, ry=0.35, dy=0.0):
    return ell(HEAD_C[0], HEAD_C[1] + dy, rx, ry, grad((-0.3, 1.8), (0.42, 1.8), shade(fill, 0.82), fill))


def fangs(x=0.26, y=1.6):
    return [poly([(x - 0.06, y + 0.01), (x - 0.045, y - 0.045), (x - 0.03, y + 0.01)], "#ffffff", width=0.012),
            poly([(x + 0.02, y + 0.01), (x + 0.035, y - 0.045), (x + 0.05, y + 0.01)], "#ffffff", width=0.012)]


def zombie():
    G = "#8cc63f"
    A = dressed(pal(G, "#7a4f9c", "#5a4a3a", "#8a8378", "#4a3f36", "#3a2a1a", eye_w="#f4f0a0", pupil="#c01818"))
    put(A, "cabeza", "cabeza", [head_shape(G), ell(-0.25, 1.78, 0.075, 0.1, shade(G, 0.8)),
                                ell(-0.08, 1.64, 0.07, 0.045, shade(G, 0.7), outline=False),
                                ell(0.16, 1.98, 0.05, 0.03, shade(G, 0.72), outline=False)]
        + stitches((-0.12, 2.0), (0.0, 1.9), 3))
    put(A, "pelo", "pelo", [poly([(-0.3, 1.9), (-0.24, 2.06), (-0.12, 2.12), (-0.08, 2.0), (-0.22, 1.9)], "#3a2a1a"),
                            poly([(0.2, 2.1), (0.3, 2.02), (0.24, 1.98)], "#3a2a1a", width=THIN)])
    # keeps the survivor's red cap: the player stays apart from the zombies around it
    put(A, "boca", "boca", [poly([(0.14, 1.64), (0.36, 1.62), (0.32, 1.56), (0.18, 1.57)], "#3a0f14", width=0.02),
                            box(0.2, 1.625, 0.03, 0.03, "#f4f0d0", width=0.01), box(0.29, 1.615, 0.03, 0.03, "#f4f0d0", width=0.01)])
    put(A, "torso", "torso", [torn(-0.22, 0.25, 0.86, 0.09, 6, "#5a3a78"),
                              ell(0.06, 1.12, 0.06, 0.04, "#8cc63f", width=THIN),
                              line([(0.18, 1.3), (0.22, 1.2)], "#4a2a5a", 0.02)], add=True)
    put(A, "mochila", "mochila", [box(-0.28, 1.12, 0.24, 0.38, grad((-0.4, 1.3), (-0.15, 0.95), "#6a5a40", "#3a2f20"),
                                      radius=0.06),
                                  line([(-0.36, 1.0), (-0.2, 1.2)], "#2a2014", 0.03)])
    return A


def mummy():
    B = "#e6d8b0"
    A = dressed(pal(B, "#dccb9a", "#d2c090", "#b8a678", "#8a7a50", "#c8b888", eye_w="#1d1a24", pupil="#ffd83a",
                    top_k=0.8, pants_k=0.8))
    wraps = [line([(-0.3, 1.7 + 0.09 * i), (0.4, 1.74 + 0.09 * i - 0.04 * (i % 2))], shade(B, 0.72), 0.02)
             for i in range(-2, 4)]
    put(A, "cabeza", "cabeza", [head_shape(B)] + wraps + [ell(0.18, 1.83, 0.16, 0.07, "#2a2018", outline=False)])
    put(A, "pelo", "pelo", [poly([(-0.3, 2.0), (-0.1, 2.14), (0.2, 2.1), (0.3, 2.0), (0.0, 2.06)], shade(B, 0.9))])
    put(A, "gorra", "gorra", [line([(-0.2, 2.09), (-0.36, 2.16), (-0.5, 2.1)], shade(B, 0.85), 0.05),
                              line([(-0.2, 2.09), (-0.36, 2.16), (-0.5, 2.1)], shade(B, 0.6), 0.012)])
    put(A, "boca", "boca", [line([(0.18, 1.6), (0.34, 1.6)], shade(B, 0.5), 0.02)])
    put(A, "nariz", "nariz", [ell(0.37, 1.75, 0.05, 0.04, shade(B, 0.92), width=0.02)])
    put(A, "torso", "torso", [line([(-0.24, 0.95 + 0.1 * i), (0.26, 1.0 + 0.1 * i)], shade(B, 0.7), 0.018)
                              for i in range(5)], add=True)
    put(A, "vendas", "vendas", [poly([(0.2, 1.05), (0.34, 0.98), (0.36, 0.72), (0.3, 0.6), (0.27, 0.74), (0.26, 0.96)],
                                     shade(B, 0.95)),
                                line([(0.3, 0.95), (0.32, 0.7)], shade(B, 0.65), 0.012)])
    put(A, "mochila", "mochila", [poly([(-0.22, 1.3), (-0.42, 1.1), (-0.48, 0.86), (-0.38, 0.9), (-0.3, 1.12)],
                                       shade(B, 0.88)),
                                  line([(-0.28, 1.2), (-0.42, 0.95)], shade(B, 0.6), 0.012)])
    return A


def dracula():
    P = "#e8e4f4"
    A = dressed(pal(P, "#1f1b2e", "#1a1726", "#2a2730", "#111014", "#15121c", eye_w="#fff4f4", pupil="#d01030"))
    put(A, "cabeza", "cabeza", [ell(-0.25, 1.8, 0.06, 0.13, shade(P, 0.8), rotation=20), head_shape(P, ry=0.37, dy=-0.02)])
    put(A, "pelo", "pelo", [poly([(-0.34, 1.76), (-0.36, 1.96), (-0.22, 2.12), (0.04, 2.17), (0.26, 2.1), (0.36, 1.96),
                                  (0.2, 1.98), (0.1, 1.9), (0.02, 1.99), (-0.16, 1.95), (-0.26, 1.8)],
                                 grad((0, 2.17), (0, 1.76), "#3a3450", "#0e0c14"))])
    put(A, "gorra", "gorra", [line([(0.02, 2.1), (0.2, 2.08)], "#6a6488", 0.014)])
    put(A, "ceja", "ceja", [line([(0.0, 1.95), (0.12, 2.0)], INK, 0.035), line([(0.18, 2.0), (0.34, 1.94)], INK, 0.035)])
    put(A, "boca", "boca", [poly([(0.17, 1.63), (0.35, 1.63), (0.31, 1.6), (0.21, 1.6)], "#6a0a1a", width=0.018)]
        + fangs(0.27, 1.61))
    # white shirt front, red vest, bow tie
    put(A, "torso", "torso", [poly([(0.04, 1.44), (0.2, 1.42), (0.16, 1.0), (0.08, 0.96)], "#f4f2ea", width=THIN),
                              poly([(0.08, 1.3), (0.2, 1.3), (0.18, 1.0), (0.1, 0.98)], "#b01830", width=THIN),
                              poly([(0.08, 1.43), (0.2, 1.4), (0.14, 1.38)], "#b01830", width=THIN),
                              ell(0.14, 1.14, 0.014, 0.014, "#f2c230", outline=False)], add=True)
    put(A, "mochila", "mochila", [poly([(-0.12, 1.46), (-0.44, 1.3), (-0.58, 0.7), (-0.2, 0.62), (0.0, 0.8)],
                                       grad((-0.5, 1.2), (-0.1, 0.7), "#2a0a14", "#120408")),
                                  poly([(-0.14, 1.4), (-0.4, 1.26), (-0.5, 0.78), (-0.26, 0.72)], "#a0102a",
                                       outline=False),
                                  poly([(-0.12, 1.46), (-0.36, 1.62), (-0.3, 1.44)], "#2a0a14")])
    return A


def werewolf():
    F = "#8a6446"
    A = dressed(pal(F, "#4a6fa8", "#4a4030", "#6a4c34", "#3a2a1a", "#5a3e28", eye_w="#ffd23a", pupil=INK))
    ears = [poly([(-0.2, 2.02), (-0.26, 2.3), (-0.06, 2.1)], grad((0, 2.3), (0, 2.0), shade(F, 0.8), F)),
            poly([(-0.18, 2.06), (-0.22, 2.22), (-0.1, 2.1)], "#d8a080", outline=False),
            poly([(0.12, 2.1), (0.16, 2.36), (0.3, 2.04)], grad((0, 2.36), (0, 2.0), shade(F, 0.9), F)),
            poly([(0.15, 2.1), (0.17, 2.28), (0.25, 2.07)], "#d8a080", outline=False)]
    put(A, "cabeza", "cabeza", [head_shape(F), ell(0.14, 1.64, 0.2, 0.1, "#d8b890", outline=False)])
    put(A, "pelo", "pelo", [poly([(-0.36, 1.7), (-0.48, 1.78), (-0.4, 1.9), (-0.5, 2.0), (-0.3, 2.06), (-0.2, 1.9),
                                  (-0.26, 1.72)], shade(F, 0.7))])
    put(A, "gorra", "gorra", ears)
    put(A, "nariz", "nariz", [ell(0.36, 1.68, 0.14, 0.08, grad((0, 1.76), (0, 1.6), "#d8b890", shade(F, 0.9))),
                              ell(0.48, 1.72, 0.045, 0.035, INK, outline=False)])
    put(A, "boca", "boca", [line([(0.26, 1.59), (0.46, 1.62)], INK, 0.02)] + fangs(0.36, 1.6))
    put(A, "ceja", "ceja", [line([(0.02, 1.96), (0.14, 1.93)], INK, 0.04), line([(0.18, 1.95), (0.32, 1.99)], INK, 0.04)])
    # torn sleeves and shirt; fur tufts
    put(A, "torso", "torso", [torn(-0.22, 0.26, 0.9, 0.08, 6, F),
                              poly([(0.02, 1.46), (0.1, 1.3), (0.18, 1.44)], F, width=THIN)], add=True)
    put(A, "mochila", "mochila", [poly([(-0.2, 0.95), (-0.5, 0.8), (-0.66, 0.9), (-0.52, 1.02), (-0.24, 1.08)],
                                       grad((-0.6, 0.9), (-0.2, 1.0), "#d8b890", shade(F, 0.85)))])
    return A


def skeleton():
    W = "#f2ecd8"
    A = dressed(pal(W, "#26222e", "#26222e", "#1a1820", "#0e0c12", W, eye_w="#1d1a24", pupil="#6cf0ff", top_k=0.8))
    put(A, "cabeza", "cabeza", [head_shape(W, rx=0.35, ry=0.34, dy=0.03),
                                box(0.22, 1.6, 0.22, 0.14, shade(W, 0.92), radius=0.05),
                                line([(0.16, 1.56), (0.16, 1.64)], INK, 0.012), line([(0.22, 1.55), (0.22, 1.64)], INK, 0.012),
                                line([(0.28, 1.56), (0.28, 1.64)], INK, 0.012),
                                ell(0.2, 1.84, 0.15, 0.1, "#1d1a24", outline=False),
                                ell(0.04, 1.84, 0.09, 0.09, "#1d1a24", outline=False)])
    put(A, "pelo", "pelo", [line([(-0.14, 2.1), (-0.1, 2.0), (-0.16, 1.94)], shade(W, 0.6), 0.016)])
    put(A, "gorra", "gorra", [line([(0.12, 2.14), (0.16, 2.06), (0.12, 2.0)], shade(W, 0.6), 0.014)])
    put(A, "nariz", "nariz", [poly([(0.33, 1.76), (0.37, 1.7), (0.3, 1.7)], INK, outline=False)])
    put(A, "boca", "boca", [line([(0.12, 1.6), (0.34, 1.6)], INK, 0.016)])
    put(A, "ceja", "ceja", [line([(0.08, 1.96), (0.3, 1.95)], shade(W, 0.7), 0.02)])
    ribs = [line([(-0.16, 1.32 - 0.09 * i), (0.2, 1.32 - 0.09 * i)], W, 0.05) for i in range(4)]
    put(A, "torso", "torso", ribs + [line([(0.02, 1.42), (0.02, 0.92)], W, 0.05),
                                     ell(0.02, 0.9, 0.16, 0.06, W)], add=True)
    put(A, "cuello", "cuello", [box(0.02, 1.46, 0.08, 0.14, W, radius=0.03)])
    put(A, "mochila", "mochila", [line([(-0.2, 1.4), (-0.28, 1.1), (-0.2, 0.9)], W, 0.05)])
    return A


def frankenstein():
    G = "#93b07e"
    A = dressed(pal(G, "#3a3a44", "#2a3a5a", "#1e1e22", "#0e0e10", "#15141a", eye_w="#fdf6d0", pupil=INK))
    put(A, "cabeza", "cabeza", [box(HEAD_C[0], HEAD_C[1] + 0.02, 0.7, 0.7, grad((-0.3, 1.8), (0.42, 1.8), shade(G, 0.82), G),
                                    radius=0.16)] + stitches((0.02, 2.08), (0.3, 2.02), 4)
        + stitches((-0.24, 1.66), (-0.1, 1.58), 2))
    put(A, "pelo", "pelo", [box(0.04, 2.16, 0.76, 0.16, grad((0, 2.24), (0, 2.08), "#2a2834", "#0c0b10"), radius=0.03),
                            poly([(-0.34, 2.1), (-0.28, 2.02), (-0.2, 2.1), (-0.12, 2.02), (-0.04, 2.1), (0.04, 2.02),
                                  (0.12, 2.1), (0.2, 2.02), (0.28, 2.1), (0.38, 2.04), (0.4, 2.12)], "#0c0b10", outline=False)])
    put(A, "gorra", "gorra", [box(-0.34, 1.56, 0.12, 0.06, "#9aa3b0", radius=0.02),
                              ell(-0.4, 1.56, 0.03, 0.045, "#5c6470")])
    put(A, "cuello", "cuello", [box(0.02, 1.46, 0.2, 0.14, shade(G, 0.82), radius=0.04),
                                box(-0.12, 1.48, 0.12, 0.05, "#9aa3b0", radius=0.02, width=THIN),
                                box(0.16, 1.48, 0.12, 0.05, "#9aa3b0", radius=0.02, width=THIN)])
    put(A, "boca", "boca", [line([(0.14, 1.6), (0.34, 1.61)], INK, 0.024)] + stitches((0.16, 1.6), (0.32, 1.61), 3))
    put(A, "ceja", "ceja", [line([(0.0, 1.97), (0.34, 1.97)], INK, 0.05)])
    put(A, "mochila", "mochila", [box(-0.3, 1.12, 0.24, 0.4, grad((-0.4, 1.3), (-0.15, 0.95), "#7a828e", "#3a3f48"),
                                      radius=0.03),
                                  box(-0.3, 1.22, 0.12, 0.06, "#e8c03a", radius=0.01, width=THIN),
                                  line([(-0.3, 1.32), (-0.36, 1.5), (-0.28, 1.6)], "#e8c03a", 0.02)])
    return A


# --- the special skins: the transformed forms --------------------------------------------------
def dracula_special():
    A = dracula()
    wing = lambda s: poly([(-0.05, 1.4), (-0.3 * s - 0.05, 1.86), (-0.7 * s - 0.05, 1.9), (-0.6 * s - 0.05, 1.64),
                           (-0.86 * s - 0.05, 1.5), (-0.62 * s - 0.05, 1.3), (-0.7 * s - 0.05, 1.06),
                           (-0.34 * s - 0.05, 1.14), (-0.1, 1.0)],
                          grad((-0.7, 1.8), (-0.1, 1.1), "#3a1030", "#10040c"))
    put(A, "mochila", "mochila", [wing(1.15), poly([(-0.08, 1.36), (-0.5, 1.72), (-0.56, 1.3), (-0.12, 1.06)],
                                                   "#a0102a", outline=False),
                                  line([(-0.06, 1.38), (-0.75, 1.88)], "#5a2040", 0.018),
                                  line([(-0.06, 1.38), (-0.95, 1.5)], "#5a2040", 0.018),
                                  line([(-0.06, 1.38), (-0.8, 1.06)], "#5a2040", 0.018)])
    put(A, "cabeza", "cabeza", [ell(0.2, 1.84, 0.2, 0.12, "#ff305080", outline=False)], add=True)
    put(A, "boca", "boca", [poly([(0.16, 1.64), (0.36, 1.64), (0.3, 1.55), (0.22, 1.55)], "#6a0a1a", width=0.018)]
        + fangs(0.27, 1.63))
    return A


def werewolf_special():
    F = "#5e4030"
    A = werewolf()
    put(A, "cabeza", "cabeza", [head_shape(F, rx=0.4, ry=0.37), ell(0.14, 1.62, 0.22, 0.1, "#b89070", outline=False)])
    put(A, "pelo", "pelo", [poly([(-0.38, 1.6), (-0.6, 1.72), (-0.46, 1.86), (-0.62, 2.0), (-0.4, 2.1), (-0.24, 1.92),
                                  (-0.3, 1.66)], shade(F, 0.7))])
    put(A, "boca", "boca", [poly([(0.24, 1.6), (0.5, 1.64), (0.46, 1.52), (0.3, 1.5)], "#5a0a10", width=0.02)]
        + fangs(0.36, 1.62) + fangs(0.4, 1.52))
    put(A, "torso", "torso", [poly([(-0.24, 0.84), (0.28, 0.84), (0.32, 1.2), (0.22, 1.44), (0.0, 1.5), (-0.2, 1.44),
                                    (-0.3, 1.2)], grad((-0.25, 1.1), (0.27, 1.1), shade(F, 0.8), F)),
                              poly([(0.0, 1.3), (0.14, 1.1), (0.26, 1.3), (0.14, 1.2)], "#b89070", width=THIN),
                              line([(-0.1, 1.0), (0.0, 0.92), (0.1, 1.0), (0.2, 0.92)], shade(F, 0.6), 0.018)])
    claws = lambda x, y: [ell(x, y, 0.1, 0.07, grad((x, y + 0.07), (x, y - 0.07), F, shade(F, 0.8)))] + [
        poly([(x + 0.06, y + 0.04 - 0.04 * i), (x + 0.18, y + 0.02 - 0.04 * i), (x + 0.07, y + 0.0 - 0.04 * i)],
             "#f4f0e0", width=0.01) for i in range(3)]
    put(A, "socaloManoDerecha", "manoAbierta", claws(GRIP[0] + 0.02, GRIP[1]))
    put(A, "socaloManoIzquierda", "manoAbierta", [limb(ELBOW_L, HOLD_SHORT, 0.14, F)] +
        claws(HOLD_SHORT[0] + 0.02, HOLD_SHORT[1]))
    put(A, "brazoDerecho", "brazoDerecho", [limb(SHOULDER_R, ELBOW_R, 0.19, F)])
    put(A, "antebrazoDerecho", "antebrazoDerecho", [limb(ELBOW_R, (GRIP[0] - 0.04, GRIP[1] + 0.005), 0.17, F)])
    put(A, "brazoIzquierdo", "brazoIzquierdo", [limb(SHOULDER_L, ELBOW_L, 0.18, shade(F, 0.85))])
    return A


def skeleton_special():
    R = "#1a1424"
    A = skeleton()
    # the reaper's hooded robe
    put(A, "pelo", "pelo", [poly([(-0.4, 1.6), (-0.42, 1.95), (-0.24, 2.2), (0.06, 2.26), (0.32, 2.14), (0.44, 1.9),
                                  (0.36, 2.02), (0.1, 2.1), (-0.16, 2.0), (-0.3, 1.7)],
                                 grad((0, 2.26), (0, 1.6), "#3a3050", R))])
    put(A, "torso", "torso", [poly([(-0.3, 0.5), (0.32, 0.5), (0.3, 1.2), (0.2, 1.46), (0.02, 1.52), (-0.2, 1.46),
                                    (-0.3, 1.2)], grad((-0.3, 1.0), (0.3, 1.0), R, "#3a3050")),
                              line([(0.0, 1.4), (0.04, 0.6)], "#0a0810", 0.02),
                              box(0.02, 0.94, 0.5, 0.05, "#6a1a2a", radius=0.02, width=THIN)])
    put(A, "cabeza", "cabeza", [ell(0.2, 1.84, 0.13, 0.07, "#6cf0ff60", outline=False)], add=True)
    blade = [line([(-0.05, -0.1), (0.0, 1.5)], "#6e3f1a", 0.05),
             poly([(0.0, 1.5), (0.5, 1.7), (0.9, 1.55), (1.1, 1.3), (0.8, 1.42), (0.4, 1.45), (0.02, 1.38)],
                  grad((0, 1.7), (0, 1.3), "#e8eef6", "#7a8494")),
             line([(0.06, 1.46), (0.8, 1.48)], "#ffffff", 0.014)]
    A.append(att("socaloArmaDerecha", "Esqueleto/especial/guadaña", blade, space="weapon"))
    return A


def build():
    default = []
    thigh_b, shin_b, foot_b = leg_parts(True)
    thigh_f, shin_f, foot_f = leg_parts(False)
    default += body()
    for side, th, sh, ft in (("Izquierdo", thigh_b, shin_b, foot_b), ("Derecho", thigh_f, shin_f, foot_f)):
        default.append({"slot": "muslo" + side, "name": "muslo", "shapes": th})
        default.append({"slot": "pierna" + ("Izquierda" if side == "Izquierdo" else "Derecha"), "name": "pierna",
                        "shapes": sh})
        default.append({"slot": "pie" + side, "name": "pie", "shapes": ft})
    default.append(att("torso", "torso", torso()))
    default.append(att("cuello", "cuello", [box(0.02, 1.46, 0.16, 0.12, SKIN_D, radius=0.04)]))
    default.append(att("cabeza", "cabeza", head()))
    default.append(att("pelo", "pelo", hair()))
    default.append(att("gorra", "gorra", cap()))
    default += face_parts()
    default += arms()
    default += weapons()

    doc = {
        "version": 1,
        "name": "player",
        "bones": local_bones(),
        "slots": [dict({"name": n, "bone": b}, **({"attachment": a} if a else {})) for n, b, a in SLOTS],
        "skins": [{"name": "default", "attachments": default},
                  {"name": "personaje inicial", "attachments": []},
                  {"name": "zombie", "attachments": zombie()},
                  {"name": "momia", "attachments": mummy()},
                  {"name": "Drácula", "attachments": dracula()},
                  {"name": "Drácula especial", "attachments": dracula_special()},
                  {"name": "Hombre lobo", "attachments": werewolf()},
                  {"name": "Hombre lobo especial", "attachments": werewolf_special()},
                  {"name": "Esqueleto", "attachments": skeleton()},
                  {"name": "Esqueleto especial", "attachments": skeleton_special()},
                  {"name": "frankenstein", "attachments": frankenstein()}],
        "events": [{"name": "paso"}, {"name": "caida"}, {"name": "dropweapon"}, {"name": "grenadeThrow"},
                   {"name": "secondPistolShoot"}],
        "animations": animations(),
        "mix": {"default": 0.1, "pairs": [{"from": "corre", "to": "quieto", "duration": 0.15},
                                          {"from": "quieto", "to": "corre", "duration": 0.08},
                                          {"from": "corre", "to": "muerte", "duration": 0.05},
                                          {"from": "quieto", "to": "muerte", "duration": 0.05}]},
    }
    return doc


def main():
    doc = build()
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print("wrote", os.path.normpath(OUT), file=sys.stderr)
    for k, v in sorted(MUZZLES.items()):
        if not k.startswith("_"):
            print("muzzle %-28s [%g, %g]" % (k, r(v[0] * WEAPON_SCALE), r(v[1] * WEAPON_SCALE)), file=sys.stderr)
    print("left hand short hold (huesoArmaIzquierda): world", HOLD_SHORT, file=sys.stderr)


if __name__ == "__main__":
    main()
