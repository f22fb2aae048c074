#!/usr/bin/env python3
"""Writes assets/skeletons/dummy.json: a test character of 25 bones and 30 vector slots with
walk, idle, run, attack, hurt, death, blink, weapon-drop and pick-up animations and a few skins.

Run from the repository root:  python3 tools/skeletons/make_dummy.py
Limbs are drawn in their bone's space; face and body parts are drawn in the setup pose's world
space and carried into bone space through the attachment's offset (the inverse of the bone's
setup transform), which keeps the drawing readable here.
"""
import json
import math
import os
import sys

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "skeletons", "dummy.json")

INK = "#1b1b22"
LINE = 0.022


def r(v):
    return round(v, 4)


# --- bones: name, parent, x, y, rotation, length -------------------------------------------
BONES = [
    ("root", None, 0, 0, 0, 0),
    ("cadera", "root", 0, 0.95, 0, 0.1),
    ("torso", "cadera", 0, 0, 90, 0.5),
    ("cuello", "torso", 0.5, 0, 0, 0.08),
    ("cabeza", "cuello", 0.08, 0, 0, 0.4),
    ("cerebro", "cabeza", 0.36, 0.02, 0, 0.05),
    ("mandibula", "cabeza", 0.06, -0.08, 0, 0.1),
    ("pelo", "cabeza", 0.3, 0.05, 0, 0.1),
    ("capa", "torso", 0.48, 0.08, 175, 0.45),
    ("capa2", "capa", 0.45, 0, 5, 0.4),
    ("brazoIzquierdo", "torso", 0.45, 0.03, 170, 0.3),
    ("antebrazoIzquierdo", "brazoIzquierdo", 0.3, 0, 35, 0.27),
    ("manoIzquierda", "antebrazoIzquierdo", 0.27, 0, 0, 0.08),
    ("huesoArmaIzquierda", "manoIzquierda", 0.05, 0, 55, 0.2),
    ("brazoDerecho", "torso", 0.45, -0.03, 165, 0.3),
    ("antebrazoDerecho", "brazoDerecho", 0.3, 0, 40, 0.27),
    ("manoDerecha", "antebrazoDerecho", 0.27, 0, 0, 0.08),
    ("dedo", "manoDerecha", 0.05, 0.03, 0, 0.05),
    ("huesoArmaDerecha", "manoDerecha", 0.05, 0, 55, 0.3),
    ("musloIzquierdo", "cadera", -0.04, -0.02, -90, 0.45),
    ("piernaIzquierda", "musloIzquierdo", 0.45, 0, 0, 0.4),
    ("pieIzquierdo", "piernaIzquierda", 0.4, 0, 90, 0.15),
    ("musloDerecho", "cadera", 0.04, -0.02, -90, 0.45),
    ("piernaDerecha", "musloDerecho", 0.45, 0, 0, 0.4),
    ("pieDerecho", "piernaDerecha", 0.4, 0, 90, 0.15),
]
BONE = {b[0]: b for b in BONES}


def world(name):
    """Setup world transform of a bone: (rotation degrees, (x, y))."""
    n, parent, x, y, rot, _ = BONE[name]
    if parent is None:
        return rot, (x, y)
    prot, (px, py) = world(parent)
    a = math.radians(prot)
    return prot + rot, (px + math.cos(a) * x - math.sin(a) * y, py + math.sin(a) * x + math.cos(a) * y)


def to_bone(name):
    """Attachment offset that maps setup-pose world coordinates into the bone's space."""
    rot, (tx, ty) = world(name)
    a = math.radians(-rot)
    return {"x": r(-(math.cos(a) * tx - math.sin(a) * ty)),
            "y": r(-(math.sin(a) * tx + math.cos(a) * ty)), "rotation": r(-rot)}


# --- slots, back to front: name, bone, setup attachment ----------------------------------
SLOTS = [
    ("capa2", "capa2", "capa2"),
    ("capa", "capa", "capa"),
    ("brazoIzquierdo", "brazoIzquierdo", "brazoIzquierdo"),
    ("antebrazoIzquierdo", "antebrazoIzquierdo", "antebrazoIzquierdo"),
    ("socaloArmaIzquierda", "huesoArmaIzquierda", None),
    ("socaloManoIzquierda", "manoIzquierda", "manoCerrada"),
    ("musloIzquierdo", "musloIzquierdo", "musloIzquierdo"),
    ("piernaIzquierda", "piernaIzquierda", "piernaIzquierda"),
    ("pieIzquierdo", "pieIzquierdo", "pieIzquierdo"),
    ("musloDerecho", "musloDerecho", "musloDerecho"),
    ("piernaDerecha", "piernaDerecha", "piernaDerecha"),
    ("pieDerecho", "pieDerecho", "pieDerecho"),
    ("torso", "torso", "torso"),
    ("cinturon", "cadera", "cinturon"),
    ("vendas", "torso", "vendas"),  # drawn only by the mummy skin
    ("cuello", "cuello", "cuello"),
    ("cabeza", "cabeza", "cabeza"),
    ("mandibula", "mandibula", "mandibula"),
    ("pelo", "pelo", "pelo"),
    ("ojo atras", "cabeza", "ojo"),
    ("ojo", "cabeza", "ojo"),
    ("ceja", "cabeza", "ceja"),
    ("nariz", "cabeza", "nariz"),
    ("boca", "mandibula", "boca"),
    ("cerebro", "cerebro", "cerebro"),  # drawn only by the zombie skin
    ("brazoDerecho", "brazoDerecho", "brazoDerecho"),
    ("antebrazoDerecho", "antebrazoDerecho", "antebrazoDerecho"),
    ("socaloArmaDerecha", "huesoArmaDerecha", "pistola"),
    ("socaloManoDerecha", "manoDerecha", "manoCerrada"),
    ("dedo", "dedo", "dedo"),
]
SLOT_BONE = {s[0]: s[1] for s in SLOTS}


def outline(color=INK, width=LINE):
    return {"color": color, "width": width}


def capsule(length, thick, fill):
    """A limb along the bone's x axis (bone space)."""
    return {"type": "box", "x": r(length / 2), "y": 0, "width": r(length + thick), "height": thick,
            "radius": r(thick / 2), "fill": fill, "outline": outline()}


def att(slot, name, shapes, world_space=False):
    a = {"slot": slot, "name": name}
    if world_space:
        a.update(to_bone(SLOT_BONE[slot]))
    a["shapes"] = shapes
    return a


def eye(cx, cy, scale, closed=False, angry=False):
    if closed:
        return [{"type": "line", "points": [[r(cx - 0.035 * scale), r(cy)], [r(cx), r(cy - 0.012 * scale)],
                                          [r(cx + 0.035 * scale), r(cy)]],
                 "width": 0.014, "color": INK}]
    shapes = [{"type": "ellipse", "x": r(cx), "y": r(cy), "rx": r(0.04 * scale), "ry": r(0.05 * scale),
               "fill": "#fbfbf4", "outline": outline(width=0.012)},
              {"type": "ellipse", "x": r(cx + 0.012 * scale), "y": r(cy - 0.005), "rx": r(0.017 * scale),
               "ry": r(0.022 * scale), "fill": "#c0262d" if angry else INK, "segments": 14}]
    if angry:
        shapes.append({"type": "polygon", "points": [[r(cx - 0.05), r(cy + 0.07)], [r(cx + 0.05), r(cy + 0.035)],
                                                     [r(cx + 0.05), r(cy + 0.055)], [r(cx - 0.05), r(cy + 0.09)]],
                       "fill": INK})
    return shapes


def body_skin(name, skin, shirt, pants, cape_top, cape_bottom):
    """Every body attachment in one colour scheme."""
    A = []
    back = {"skin": darker(skin), "shirt": darker(shirt), "pants": darker(pants)}
    A.append(att("capa2", "capa2", [{"type": "polygon", "points": [[0, -0.14], [0.42, -0.2], [0.46, 0.0], [0.4, 0.2], [0, 0.14]],
                                    "fill": {"from": [0, 0], "to": [0.45, 0], "colors": [cape_top, cape_bottom]},
                                    "outline": outline()}]))
    A.append(att("capa", "capa", [{"type": "polygon", "points": [[0, -0.1], [0.46, -0.14], [0.46, 0.14], [0, 0.1]],
                                  "fill": {"from": [0, 0], "to": [0.46, 0], "colors": [cape_top, cape_top]},
                                  "outline": outline()}]))
    A.append(att("brazoIzquierdo", "brazoIzquierdo", [capsule(0.3, 0.1, back["shirt"])]))
    A.append(att("antebrazoIzquierdo", "antebrazoIzquierdo", [capsule(0.27, 0.085, back["skin"])]))
    A.append(att("musloIzquierdo", "musloIzquierdo", [capsule(0.45, 0.13, back["pants"])]))
    A.append(att("piernaIzquierda", "piernaIzquierda", [capsule(0.4, 0.11, back["pants"])]))
    A.append(att("pieIzquierdo", "pieIzquierdo", [foot()]))
    A.append(att("musloDerecho", "musloDerecho", [capsule(0.45, 0.13, pants)]))
    A.append(att("piernaDerecha", "piernaDerecha", [capsule(0.4, 0.11, pants)]))
    A.append(att("pieDerecho", "pieDerecho", [foot()]))
    A.append(att("torso", "torso", [{"type": "polygon", "points": [[-0.14, 0.9], [0.14, 0.9], [0.17, 1.2], [0.16, 1.47],
                                                                  [0.0, 1.5], [-0.16, 1.47], [-0.17, 1.2]],
                                    "fill": {"from": [0, 0.9], "to": [0, 1.5], "colors": [darker(shirt), shirt]},
                                    "outline": outline()},
                                   {"type": "line", "points": [[0.03, 1.45], [0.05, 1.3], [0.04, 1.1]], "width": 0.012,
                                    "color": darker(darker(shirt))}], world_space=True))
    A.append(att("cinturon", "cinturon", [{"type": "box", "x": 0, "y": 0.93, "width": 0.31, "height": 0.06,
                                          "radius": 0.015, "fill": "#3b2a1e", "outline": outline(width=0.012)},
                                         {"type": "box", "x": 0.06, "y": 0.93, "width": 0.06, "height": 0.05,
                                          "fill": "#d8b440"}], world_space=True))
    A.append(att("cuello", "cuello", [capsule(0.08, 0.1, skin)]))
    A.append(att("cabeza", "cabeza", [{"type": "ellipse", "x": 0.03, "y": 1.74, "rx": 0.2, "ry": 0.22,
                                      "fill": {"from": [-0.17, 1.74], "to": [0.23, 1.74], "colors": [darker(skin), skin]},
                                      "outline": outline()}], world_space=True))
    A.append(att("mandibula", "mandibula", [{"type": "polygon", "points": [[-0.02, 1.62], [0.19, 1.63], [0.18, 1.57],
                                                                          [0.08, 1.535], [-0.02, 1.56]],
                                            "fill": {"from": [-0.17, 1.74], "to": [0.23, 1.74], "colors": [darker(skin), skin]}},
                                           {"type": "line", "points": [[0.19, 1.6], [0.17, 1.56], [0.08, 1.535]],
                                            "width": LINE, "color": INK}], world_space=True))
    A.append(att("nariz", "nariz", [{"type": "ellipse", "x": 0.23, "y": 1.72, "rx": 0.035, "ry": 0.028,
                                    "fill": darker(skin), "outline": outline(width=0.012)}], world_space=True))
    return A


def foot():
    return {"type": "polygon", "points": [[-0.05, -0.06], [0.2, -0.06], [0.2, 0.0], [0.12, 0.04], [-0.05, 0.05]],
            "fill": "#2b2b2b", "outline": outline()}


def darker(c):
    v = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(x * 0.78) for x in v)


def build():
    default = body_skin("default", "#f2c29b", "#3a6ea5", "#4a4a58", "#4a4a58", "#2e2e38")
    # Hair: a concave outline (spikes), the ear-clipping case.
    default.append(att("pelo", "pelo", [{"type": "polygon",
                                         "points": [[-0.2, 1.8], [-0.17, 1.93], [-0.1, 1.9], [-0.05, 2.0], [0.02, 1.92],
                                                    [0.09, 2.0], [0.13, 1.91], [0.22, 1.92], [0.2, 1.82], [0.1, 1.86],
                                                    [-0.02, 1.84], [-0.12, 1.83]],
                                         "fill": "#5a3a22", "outline": outline()}], world_space=True))
    for slot, cx, cy, s in (("ojo atras", 0.05, 1.77, 0.8), ("ojo", 0.15, 1.76, 1.0)):
        default.append(att(slot, "ojo", eye(cx, cy, s), world_space=True))
        default.append(att(slot, "ojo cerrado", eye(cx, cy, s, closed=True), world_space=True))
        default.append(att(slot, "ojo enojado", eye(cx, cy, s, angry=True), world_space=True))
    default.append(att("ceja", "ceja", [{"type": "line", "points": [[0.1, 1.84], [0.15, 1.855], [0.2, 1.84]],
                                         "width": 0.016, "color": INK}], world_space=True))
    default.append(att("boca", "boca", [{"type": "line", "points": [[0.1, 1.6], [0.14, 1.585], [0.18, 1.6]],
                                         "width": 0.014, "color": "#7a2020"}], world_space=True))
    default.append(att("brazoDerecho", "brazoDerecho", [capsule(0.3, 0.1, "#3a6ea5")]))
    default.append(att("antebrazoDerecho", "antebrazoDerecho", [capsule(0.27, 0.085, "#f2c29b")]))
    default.append(att("socaloManoDerecha", "manoCerrada", [{"type": "ellipse", "x": 0.04, "y": 0, "rx": 0.055, "ry": 0.05,
                                                             "fill": "#f2c29b", "outline": outline()}]))
    default.append(att("socaloManoDerecha", "manoAbierta", [{"type": "ellipse", "x": 0.04, "y": 0, "rx": 0.06, "ry": 0.045,
                                                             "fill": "#f2c29b", "outline": outline()},
                                                            {"type": "line", "points": [[0.08, 0.02], [0.13, 0.03]],
                                                             "width": 0.02, "color": "#f2c29b"}]))
    default.append(att("socaloManoIzquierda", "manoCerrada", [{"type": "ellipse", "x": 0.04, "y": 0, "rx": 0.05, "ry": 0.045,
                                                               "fill": darker("#f2c29b"), "outline": outline()}]))
    default.append(att("socaloManoIzquierda", "manoAbierta", [{"type": "ellipse", "x": 0.04, "y": 0, "rx": 0.055, "ry": 0.04,
                                                               "fill": darker("#f2c29b"), "outline": outline()}]))
    default.append(att("dedo", "dedo", [capsule(0.04, 0.025, "#f2c29b")]))
    gun = [{"type": "polygon", "points": [[-0.02, -0.03], [0.2, -0.03], [0.2, 0.03], [0.05, 0.03], [0.04, -0.01],
                                          [0.0, -0.01], [-0.03, 0.02]],
            "fill": {"from": [0, -0.03], "to": [0, 0.03], "colors": ["#55585e", "#9aa0a8"]}, "outline": outline(width=0.012)},
           {"type": "box", "x": 0.01, "y": -0.07, "width": 0.04, "height": 0.08, "radius": 0.01, "rotation": -10,
            "fill": "#3a2a20", "outline": outline(width=0.012)}]
    default.append(att("socaloArmaDerecha", "pistola", gun))
    default.append(att("socaloArmaIzquierda", "pistola", gun))
    default.append(att("socaloArmaDerecha", "escopeta",
                       [{"type": "box", "x": 0.2, "y": 0.0, "width": 0.5, "height": 0.045, "fill": "#606470",
                         "outline": outline(width=0.012)},
                        {"type": "polygon", "points": [[-0.12, -0.04], [0.05, -0.03], [0.05, 0.03], [-0.12, 0.02]],
                         "fill": "#6b4524", "outline": outline(width=0.012)}]))

    zombie = body_skin("zombie", "#8fbf6a", "#6b7f3a", "#40404c", "#40404c", "#2a2a30")
    zombie = [a for a in zombie if a["slot"] in ("cabeza", "cuello", "mandibula", "nariz", "antebrazoIzquierdo", "torso")]
    zombie.append(att("cerebro", "cerebro", [{"type": "ellipse", "x": -0.01, "y": 1.94, "rx": 0.12, "ry": 0.06,
                                               "fill": "#e88aa4", "outline": outline()},
                                              {"type": "line", "points": [[-0.08, 1.94], [-0.03, 1.96], [0.02, 1.93], [0.07, 1.95]],
                                               "width": 0.01, "color": "#a04a62"}], world_space=True))
    zombie.append(att("antebrazoDerecho", "antebrazoDerecho", [capsule(0.27, 0.085, "#8fbf6a")]))
    zombie.append(att("socaloManoDerecha", "manoCerrada", [{"type": "ellipse", "x": 0.04, "y": 0, "rx": 0.055, "ry": 0.05,
                                                            "fill": "#8fbf6a", "outline": outline()}]))

    dracula = body_skin("Drácula especial", "#e6e2ec", "#24202a", "#24202a", "#9c1020", "#3a0610")
    dracula = [a for a in dracula if a["slot"] in ("cabeza", "cuello", "mandibula", "nariz", "capa", "capa2", "torso")]
    dracula.append(att("pelo", "pelo", [{"type": "polygon",
                                         "points": [[-0.2, 1.8], [-0.15, 1.95], [0.0, 1.97], [0.05, 1.88], [0.1, 1.97],
                                                    [0.2, 1.9], [0.21, 1.8], [0.12, 1.86], [-0.1, 1.85]],
                                         "fill": "#101014", "outline": outline()}], world_space=True))

    mummy = [att("vendas", "vendas", [{"type": "line", "points": [[-0.16, 1.0], [0.16, 1.1]], "width": 0.05, "color": "#e8e0c8"},
                                      {"type": "line", "points": [[-0.16, 1.2], [0.17, 1.28]], "width": 0.05, "color": "#e8e0c8"},
                                      {"type": "line", "points": [[-0.16, 1.36], [0.16, 1.42]], "width": 0.05, "color": "#e8e0c8"}],
                 world_space=True)]

    def rot(*keys):
        return [dict({"t": t, "angle": a}, **({"curve": c} if c else {})) for t, a, c in keys]

    def lin(*keys):
        return [(t, a, None) for t, a in keys]

    walk_thigh = lin((0, 25), (0.4, -25), (0.8, 25))
    walk_thigh_b = lin((0, -25), (0.4, 25), (0.8, -25))
    animations = [
        {"name": "quieto", "duration": 1.6, "bones": [
            {"bone": "torso", "rotate": rot((0, 0, [0.4, 0, 0.6, 1]), (0.8, 2, [0.4, 0, 0.6, 1]), (1.6, 0, None))},
            {"bone": "cabeza", "rotate": rot((0, 0, None), (0.8, -3, None), (1.6, 0, None))},
            {"bone": "cadera", "translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.8, "x": 0, "y": -0.012}, {"t": 1.6, "x": 0, "y": 0}]},
            {"bone": "brazoDerecho", "rotate": rot((0, 0, None), (0.8, 3, None), (1.6, 0, None))},
            {"bone": "brazoIzquierdo", "rotate": rot((0, 0, None), (0.8, -3, None), (1.6, 0, None))}]},
        {"name": "caminata", "duration": 0.8, "bones": [
            {"bone": "musloDerecho", "rotate": rot(*walk_thigh)},
            {"bone": "musloIzquierdo", "rotate": rot(*walk_thigh_b)},
            {"bone": "piernaDerecha", "rotate": rot(*lin((0, -5), (0.2, -40), (0.4, -5), (0.8, -5)))},
            {"bone": "piernaIzquierda", "rotate": rot(*lin((0, -5), (0.4, -5), (0.6, -40), (0.8, -5)))},
            {"bone": "brazoDerecho", "rotate": rot(*lin((0, -20), (0.4, 20), (0.8, -20)))},
            {"bone": "brazoIzquierdo", "rotate": rot(*lin((0, 20), (0.4, -20), (0.8, 20)))},
            {"bone": "cadera", "translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.2, "x": 0, "y": 0.03}, {"t": 0.4, "x": 0, "y": 0},
                                             {"t": 0.6, "x": 0, "y": 0.03}, {"t": 0.8, "x": 0, "y": 0}]},
            {"bone": "torso", "rotate": rot(*lin((0, -3), (0.4, -1), (0.8, -3)))},
            {"bone": "capa", "rotate": rot(*lin((0, 4), (0.4, -4), (0.8, 4)))},
            {"bone": "capa2", "rotate": rot(*lin((0, -6), (0.4, 6), (0.8, -6)))}],
         "events": [{"t": 0.0, "name": "paso"}, {"t": 0.4, "name": "paso"}]},
        {"name": "corre", "duration": 0.5, "bones": [
            {"bone": "musloDerecho", "rotate": rot(*lin((0, 40), (0.25, -40), (0.5, 40)))},
            {"bone": "musloIzquierdo", "rotate": rot(*lin((0, -40), (0.25, 40), (0.5, -40)))},
            {"bone": "piernaDerecha", "rotate": rot(*lin((0, -10), (0.12, -70), (0.25, -10), (0.5, -10)))},
            {"bone": "piernaIzquierda", "rotate": rot(*lin((0, -10), (0.25, -10), (0.37, -70), (0.5, -10)))},
            {"bone": "brazoDerecho", "rotate": rot(*lin((0, -40), (0.25, 40), (0.5, -40)))},
            {"bone": "brazoIzquierdo", "rotate": rot(*lin((0, 40), (0.25, -40), (0.5, 40)))},
            {"bone": "torso", "rotate": rot(*lin((0, -10), (0.5, -10)))}],
         "events": [{"t": 0.0, "name": "paso"}, {"t": 0.25, "name": "paso"}]},
        {"name": "ataque", "duration": 0.5, "bones": [
            {"bone": "brazoDerecho", "rotate": rot((0, 0, None), (0.15, 100, None), (0.3, -50, None), (0.5, 0, None))},
            {"bone": "torso", "rotate": rot((0, 0, None), (0.15, 5, None), (0.3, -12, None), (0.5, 0, None))}],
         "events": [{"t": 0.3, "name": "golpe", "int": 1}]},
        {"name": "daño", "duration": 0.35, "bones": [
            {"bone": "cabeza", "rotate": rot((0, 0, None), (0.1, 15, None), (0.35, 0, None))},
            {"bone": "torso", "rotate": rot((0, 0, None), (0.1, 6, None), (0.35, 0, None))}],
         "slots": [{"slot": "torso", "color": [{"t": 0, "color": "#ffffff"}, {"t": 0.05, "color": "#ff6060"},
                                               {"t": 0.35, "color": "#ffffff"}]},
                   {"slot": "cabeza", "color": [{"t": 0, "color": "#ffffff"}, {"t": 0.05, "color": "#ff6060"},
                                                {"t": 0.35, "color": "#ffffff"}]},
                   {"slot": "mandibula", "color": [{"t": 0, "color": "#ffffff"}, {"t": 0.05, "color": "#ff6060"},
                                                   {"t": 0.35, "color": "#ffffff"}]}]},
        {"name": "muerte", "duration": 1.2, "bones": [
            {"bone": "cadera", "rotate": rot((0, 0, None), (0.6, -84, [0.5, 0, 1, 1]), (1.2, -90, None)),
             "translate": [{"t": 0, "x": 0, "y": 0}, {"t": 0.6, "x": -0.3, "y": -0.72, "curve": [0.5, 0, 1, 1]},
                           {"t": 1.2, "x": -0.3, "y": -0.8}]},
            {"bone": "musloDerecho", "rotate": rot((0, 0, None), (0.6, 8, None), (1.2, 4, None))},
            {"bone": "musloIzquierdo", "rotate": rot((0, 0, None), (0.6, -4, None), (1.2, -2, None))},
            {"bone": "brazoDerecho", "rotate": rot((0, 0, None), (0.6, 60, None))},
            {"bone": "cabeza", "rotate": rot((0, 0, None), (0.7, 10, None))}],
         "slots": [{"slot": "ojo", "attachment": [{"t": 0, "name": "ojo"}, {"t": 0.3, "name": "ojo cerrado"}]},
                   {"slot": "ojo atras", "attachment": [{"t": 0, "name": "ojo"}, {"t": 0.3, "name": "ojo cerrado"}]}],
         "events": [{"t": 0.6, "name": "caida"}],
         "drawOrder": [{"t": 0.5, "order": [s[0] for s in SLOTS if s[0] not in ("brazoDerecho", "antebrazoDerecho")][:12]
                        + ["brazoDerecho", "antebrazoDerecho"]
                        + [s[0] for s in SLOTS if s[0] not in ("brazoDerecho", "antebrazoDerecho")][12:]}]},
        {"name": "parpadeo", "duration": 3.0, "slots": [
            {"slot": "ojo", "attachment": [{"t": 0, "name": "ojo"}, {"t": 2.7, "name": "ojo cerrado"}, {"t": 2.85, "name": "ojo"}]},
            {"slot": "ojo atras", "attachment": [{"t": 0, "name": "ojo"}, {"t": 2.7, "name": "ojo cerrado"}, {"t": 2.85, "name": "ojo"}]}]},
        {"name": "dropweapon", "duration": 1.0, "bones": [
            {"bone": "brazoDerecho", "rotate": rot((0, 0, None), (0.5, 60, None), (1.0, 0, None))}],
         "slots": [{"slot": "socaloArmaDerecha", "attachment": [{"t": 0, "name": "pistola"}, {"t": 0.5, "name": None}]},
                   {"slot": "socaloManoDerecha", "attachment": [{"t": 0.5, "name": "manoAbierta"}]}],
         "events": [{"t": 0.95, "name": "dropweapon"}]},
        {"name": "pickup", "duration": 0.6, "bones": [
            {"bone": "torso", "rotate": rot((0, 0, None), (0.3, -30, None), (0.6, 0, None))},
            {"bone": "brazoDerecho", "rotate": rot((0, 0, None), (0.3, 40, None), (0.6, 0, None))}]},
    ]

    doc = {
        "version": 1,
        "name": "dummy",
        "bones": [dict({"name": n}, **({"parent": p} if p else {}),
                       **{k: v for k, v in (("x", x), ("y", y), ("rotation", rt), ("length", ln)) if v})
                  for n, p, x, y, rt, ln in BONES],
        "slots": [dict({"name": n, "bone": b}, **({"attachment": a} if a else {})) for n, b, a in SLOTS],
        "skins": [{"name": "default", "attachments": default},
                  {"name": "zombie", "attachments": zombie},
                  {"name": "Drácula especial", "attachments": dracula},
                  {"name": "momia", "attachments": mummy}],
        "events": [{"name": "paso"}, {"name": "golpe"}, {"name": "caida"},
                   {"name": "dropweapon", "string": "arma"}],
        "animations": animations,
        "mix": {"default": 0.15, "pairs": [{"from": "caminata", "to": "muerte", "duration": 0.05},
                                           {"from": "corre", "to": "muerte", "duration": 0.05}]},
    }
    return doc


def main():
    doc = build()
    assert len(doc["bones"]) == 25 and len(doc["slots"]) == 30
    text = json.dumps(doc, ensure_ascii=False, indent=1)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print("wrote", os.path.normpath(OUT), file=sys.stderr)


if __name__ == "__main__":
    main()
