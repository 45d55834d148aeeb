#!/usr/bin/env python3
"""Generates the food models of assets/models (W1_F0.json ... W5_F9.json).

Each food is a solid sampled on a grid: every grid point inside the solid becomes one small part
(a box or a sphere) with the colour of the region it falls in: peel, flesh, crust, icing...
Stems, leaves, plates and sticks are decorations named "...NonEatable": they stay on the food and
are never carried away. A few parts have two materials, a textured one first, so that the crumbs
take the colour of the plain one.

The script uses the standard library only and is deterministic: run it again and the files come
out the same.

    python3 scripts/gen_models.py            # writes assets/models
    python3 scripts/gen_models.py --check    # fails if the committed files differ
"""

import argparse
import json
import math
import os
import random
import sys

FOODS_PER_WORLD = [3, 5, 7, 10, 10]
MIN_EATABLE = 80
MAX_EATABLE = 240
# The first foods teach the game: they are eaten in minutes. Each still holds enough parts for
# the deliveries the first chests and first-food events count (30 and 15 on the first food, 40 on
# the second, 80 on the third).
FIRST_WORLD_RANGES = [(40, 55), (55, 75), (85, 110)]
HIGH = 0.6  # parts at this height or above are climbed to on stairs


# ---- solids: functions (x, y, z) -> region name or None -------------------------------------


def sphere(cx, cy, cz, r):
    return lambda x, y, z: (x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2 <= r * r


def ellipsoid(cx, cy, cz, rx, ry, rz):
    return lambda x, y, z: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 + ((z - cz) / rz) ** 2 <= 1


def cylinder(cx, cz, r, y0, y1):
    return lambda x, y, z: y0 <= y <= y1 and (x - cx) ** 2 + (z - cz) ** 2 <= r * r


def box(x0, x1, y0, y1, z0, z1):
    return lambda x, y, z: x0 <= x <= x1 and y0 <= y <= y1 and z0 <= z <= z1


def torus(cy, big, small):
    def f(x, y, z):
        q = math.hypot(x, z) - big
        return q * q + (y - cy) ** 2 <= small * small

    return f


def cone(cx, cz, r0, y0, y1):
    """Radius r0 at y0 shrinking to 0 at y1."""

    def f(x, y, z):
        if not (y0 <= y <= y1):
            return False
        r = r0 * (1 - (y - y0) / (y1 - y0))
        return (x - cx) ** 2 + (z - cz) ** 2 <= r * r

    return f


def shell(inner, outer):
    """Points of outer that are not in inner."""
    return lambda x, y, z: outer(x, y, z) and not inner(x, y, z)


class Food:
    """A solid made of regions (first match wins) plus decorations."""

    def __init__(self, name, step=0.16, shape="box", seed=1):
        self.name = name
        self.step = step
        self.shape = shape
        self.regions = []  # (test, colour, extra)
        self.holes = []
        self.decorations = []
        self.nested = None  # (region colour, count): some parts hung under an eatable part
        self.two_material = 0.0  # share of parts with a textured first material
        self.texture = "skin"
        self.seed = seed
        self.spots = []  # (test, colour, chance): sprinkles, seeds, chips

    def region(self, test, colour):
        self.regions.append((test, colour))
        return self

    def hole(self, test):
        self.holes.append(test)
        return self

    def spot(self, test, colour, chance):
        self.spots.append((test, colour, chance))
        return self

    def deco(self, name, shape, pos, size, colour, rotation=None, children=None):
        d = {"name": name + "NonEatable", "position": list(pos), "shape": shape,
             "size": list(size), "materials": [{"color": colour}]}
        if rotation:
            d["rotation"] = list(rotation)
        if children:
            d["children"] = children
        self.decorations.append(d)
        return self


def deco_child(name, shape, pos, size, colour, rotation=None):
    d = {"name": name + "NonEatable", "position": list(pos), "shape": shape, "size": list(size),
         "materials": [{"color": colour}]}
    if rotation:
        d["rotation"] = list(rotation)
    return d


def r3(v):
    return round(v + 0.0, 3)


def sample(food, step):
    rng = random.Random(food.seed)
    parts = []
    n = int(math.ceil(1.6 / step))
    for iy in range(0, int(math.ceil(1.6 / step)) + 1):
        y = step / 2 + iy * step
        for ix in range(-n, n + 1):
            x = ix * step
            for iz in range(-n, n + 1):
                z = iz * step
                if any(h(x, y, z) for h in food.holes):
                    continue
                colour = None
                for test, c in food.regions:
                    if test(x, y, z):
                        colour = c
                        break
                if colour is None:
                    continue
                for test, c, chance in food.spots:
                    if test(x, y, z) and rng.random() < chance:
                        colour = c
                        break
                parts.append((x, y, z, colour))
    return parts


def build(food, lo=MIN_EATABLE, hi=MAX_EATABLE):
    step = food.step
    parts = sample(food, step)
    # Coarser or finer until the count is in range; the food keeps its look either way.
    for _ in range(80):
        if len(parts) > hi:
            step *= 1.03
        elif len(parts) < lo:
            step /= 1.03
        else:
            break
        parts = sample(food, step)
    if not (lo <= len(parts) <= hi):
        raise SystemExit(f"{food.name}: {len(parts)} parts, cannot fit {lo}..{hi}")
    # Every food has parts the ants climb to and decorations they leave alone.
    if sum(1 for p in parts if p[1] >= HIGH) < 5:
        raise SystemExit(f"{food.name}: fewer than 5 parts at a height of {HIGH} or more")
    if not food.decorations:
        raise SystemExit(f"{food.name}: no decoration")

    rng = random.Random(food.seed * 7919 + 13)
    size = r3(step * 0.92)
    children = []
    for i, (x, y, z, colour) in enumerate(parts):
        mats = [{"color": colour}]
        if food.two_material and rng.random() < food.two_material:
            mats = [{"color": colour, "texture": food.texture}, {"color": colour}]
        children.append({
            "name": f"Part{i:03d}",
            "position": [r3(x), r3(y), r3(z)],
            "shape": food.shape,
            "size": [size, size, size],
            "materials": mats,
        })

    # A few parts hang under another part, as modelled groups do; loading flattens them.
    if len(children) > 12:
        holder = children[0]
        moved = children[1:4]
        hx, hy, hz = holder["position"]
        holder["children"] = []
        for c in moved:
            cx, cy, cz = c["position"]
            c = dict(c)
            c["position"] = [r3(cx - hx), r3(cy - hy), r3(cz - hz)]
            holder["children"].append(c)
        children = [holder] + children[4:]

    root = {"name": food.name, "children": children + food.decorations}
    return root, len(parts)


# ---- the foods ----------------------------------------------------------------------------------

RED, DARKRED, YELLOW, CREAM, GREEN, DARKGREEN = "#D2232A", "#8E1418", "#F4C430", "#FFF1C9", "#4CAF50", "#2E7D32"
BROWN, DARKBROWN, ORANGE, PINK, WHITE, BLACK = "#A0522D", "#5C3A1E", "#F28C28", "#F7A1C4", "#FAFAFA", "#222222"
TAN, PURPLE, LIME, BEIGE = "#D9A066", "#6A1B9A", "#C0CA33", "#E8D3A9"


def apple():
    f = Food("Apple", seed=11)
    body = sphere(0, 0.62, 0, 0.62)
    inner = sphere(0, 0.62, 0, 0.42)
    f.region(inner, CREAM).region(body, RED)
    f.spot(shell(inner, body), DARKRED, 0.18)
    f.two_material = 0.2
    f.texture = "apple_skin"
    f.deco("Stem", "cylinder", (0, 1.32, 0), (0.06, 0.25, 0.06), DARKBROWN,
           children=[deco_child("Leaf", "box", (0.14, 0.06, 0), (0.22, 0.03, 0.12), GREEN, (0, 0, 25))])
    return f


def cheese():
    f = Food("CheeseWedge", seed=12)

    def wedge(x, y, z):
        # Full height at the back (z = -0.7) down to nothing at the tip (z = 0.7).
        return -0.9 <= x <= 0.9 and -0.7 <= z <= 0.7 and 0 <= y <= 1.0 * (0.7 - z) / 1.4 + 0.1

    f.region(wedge, YELLOW)
    f.hole(sphere(0.35, 0.3, -0.2, 0.16)).hole(sphere(-0.4, 0.55, -0.45, 0.14))
    f.spot(lambda x, y, z: abs(x) > 0.7, "#E0A800", 0.6)
    f.deco("Board", "box", (0, 0.01, 0), (2.1, 0.02, 1.7), BROWN)
    return f


def cake():
    f = Food("Cake", seed=13)
    f.region(cylinder(0, 0, 0.8, 0.95, 1.1), PINK)
    f.region(cylinder(0, 0, 0.8, 0.45, 0.55), CREAM)
    f.region(cylinder(0, 0, 0.8, 0.0, 0.95), BROWN)
    f.spot(cylinder(0, 0, 0.8, 0.95, 1.1), WHITE, 0.15)
    f.two_material = 0.1
    f.texture = "sponge"
    f.deco("Plate", "cylinder", (0, 0.01, 0), (1.9, 0.02, 1.9), WHITE)
    f.deco("Cherry", "sphere", (0, 1.22, 0), (0.18, 0.18, 0.18), RED,
           children=[deco_child("CherryStem", "cylinder", (0, 0.14, 0), (0.02, 0.14, 0.02), DARKGREEN)])
    return f


def watermelon():
    f = Food("WatermelonSlice", seed=21)

    def disc(r):
        return lambda x, y, z: abs(z) <= 0.22 and x * x + (y - 0.05) ** 2 <= r * r and y >= 0.05

    f.region(disc(0.78), "#FF4F5E").region(disc(0.92), WHITE).region(disc(1.05), DARKGREEN)
    f.spot(disc(0.7), BLACK, 0.08)
    f.deco("Plate", "cylinder", (0, 0.01, 0), (2.4, 0.02, 0.9), "#90CAF9")
    return f


def banana():
    f = Food("Banana", seed=22)

    def bent(x, y, z):
        # A tube along an arc in the x-y plane.
        cy = 1.5 - math.sqrt(max(0.0, 1.5 ** 2 - x * x)) + 0.2
        return abs(x) <= 1.05 and (y - cy) ** 2 + z * z <= 0.24 ** 2

    f.region(bent, YELLOW)
    f.two_material = 0.3
    f.texture = "banana_peel"
    f.deco("Tip", "cylinder", (1.12, 0.62, 0), (0.08, 0.16, 0.08), DARKBROWN, (0, 0, -40))
    return f


def donut():
    f = Food("Donut", seed=23)
    # Standing on its edge, icing toward the nest.
    ring = lambda x, y, z: (math.hypot(x, y - 0.85) - 0.55) ** 2 + z * z <= 0.28 ** 2
    f.region(lambda x, y, z: ring(x, y, z) and z < -0.05, PINK)
    f.region(ring, TAN)
    f.spot(lambda x, y, z: z < -0.15, "#42A5F5", 0.12)
    f.deco("Stand", "box", (0, 0.03, 0), (0.9, 0.06, 0.7), WHITE)
    return f


def pizza():
    f = Food("PizzaSlice", seed=24)

    def tri(x, y, z):
        return 0 <= y <= 0.3 and -0.8 <= z <= 0.8 and abs(x) <= 0.7 * (0.8 - z) / 1.6 + 0.05

    crust = lambda x, y, z: -0.8 <= z <= -0.5 and abs(x) <= 0.8 and y <= 0.75
    f.region(crust, TAN)
    f.region(lambda x, y, z: tri(x, y, z) and y > 0.15, YELLOW)
    f.region(tri, "#F0D9A0")
    f.spot(lambda x, y, z: tri(x, y, z) and y > 0.15, RED, 0.2)
    f.deco("Basil", "box", (0.1, 0.33, 0.1), (0.2, 0.02, 0.12), GREEN, (0, 40, 0))
    return f


def bread():
    f = Food("BreadLoaf", seed=25)
    loaf = lambda x, y, z: abs(x) <= 1.0 and abs(z) <= 0.5 and y <= 0.55 + 0.25 * math.cos(x * 1.5)
    crumb = lambda x, y, z: abs(x) <= 0.85 and abs(z) <= 0.35 and y <= 0.5 + 0.25 * math.cos(x * 1.5)
    f.region(crumb, BEIGE).region(loaf, BROWN)
    f.deco("Cloth", "box", (0, 0.01, 0), (2.3, 0.02, 1.3), "#EF9A9A")
    return f


def burger():
    f = Food("Burger", seed=31)
    f.region(lambda x, y, z: y > 0.85 and ellipsoid(0, 0.85, 0, 0.8, 0.45, 0.8)(x, y, z), TAN)
    f.region(cylinder(0, 0, 0.82, 0.72, 0.85), GREEN)
    f.region(cylinder(0, 0, 0.8, 0.62, 0.72), YELLOW)
    f.region(cylinder(0, 0, 0.78, 0.35, 0.62), DARKBROWN)
    f.region(cylinder(0, 0, 0.78, 0.0, 0.35), TAN)
    f.spot(lambda x, y, z: y > 1.1, CREAM, 0.2)
    f.deco("Pick", "cylinder", (0, 1.45, 0), (0.03, 0.5, 0.03), BEIGE,
           children=[deco_child("Flag", "box", (0.1, 0.2, 0), (0.2, 0.12, 0.01), RED)])
    return f


def strawberry():
    f = Food("Strawberry", seed=32)
    f.region(lambda x, y, z: y <= 1.2 and ellipsoid(0, 0.75, 0, 0.6, 0.7, 0.6)(x, y, z)
             and (x * x + z * z) <= (0.2 + 0.5 * min(1.0, y / 0.9)) ** 2, RED)
    f.spot(lambda x, y, z: True, "#FFF59D", 0.1)
    f.deco("Leaves", "cone", (0, 1.35, 0), (0.5, 0.18, 0.5), DARKGREEN)
    return f


def orange():
    f = Food("Orange", seed=33)
    f.region(sphere(0, 0.62, 0, 0.45), "#FFB74D").region(sphere(0, 0.62, 0, 0.62), ORANGE)
    f.two_material = 0.25
    f.texture = "orange_peel"
    f.deco("Leaf", "box", (0.1, 1.26, 0), (0.25, 0.03, 0.12), GREEN, (0, 30, 15))
    return f


def pear():
    f = Food("Pear", seed=34)
    f.region(sphere(0, 0.5, 0, 0.5), LIME).region(sphere(0, 1.0, 0, 0.32), LIME)
    f.spot(lambda x, y, z: True, "#9E9D24", 0.1)
    f.deco("Stem", "cylinder", (0, 1.42, 0), (0.05, 0.2, 0.05), DARKBROWN)
    return f


def cookie():
    f = Food("Cookie", seed=35)
    # A stack of three.
    f.region(cylinder(0, 0, 1.0, 0.0, 0.3), TAN)
    f.region(cylinder(0.1, 0, 0.9, 0.3, 0.6), "#D4944F")
    f.region(cylinder(-0.05, 0.05, 0.8, 0.6, 0.9), TAN)
    f.spot(lambda x, y, z: True, DARKBROWN, 0.18)
    f.deco("Plate", "cylinder", (0, 0.01, 0), (2.3, 0.02, 2.3), WHITE)
    return f


def icecream():
    f = Food("IceCream", seed=36)
    f.region(sphere(0, 1.05, 0, 0.42), PINK)
    f.region(sphere(0, 0.62, 0, 0.46), CREAM)
    f.region(cone(0, 0, 0.35, 0.0, 0.6), TAN)
    f.spot(sphere(0, 1.05, 0, 0.42), WHITE, 0.12)
    f.deco("Wafer", "box", (0.25, 1.45, 0), (0.08, 0.35, 0.04), TAN, (0, 0, -20))
    return f


def croissant():
    f = Food("Croissant", seed=37)

    def horn(x, y, z):
        ang = math.atan2(z, x)
        if ang < 0:
            return False
        r = math.hypot(x, z)
        thick = 0.18 + 0.3 * math.sin(ang)
        return (r - 0.7) ** 2 + (y - 0.45) ** 2 <= thick * thick

    f.region(horn, "#E0A04A")
    f.spot(lambda x, y, z: y > 0.55, "#B8741A", 0.25)
    f.deco("Plate", "cylinder", (0, 0.01, 0.3), (2.2, 0.02, 1.6), WHITE)
    return f


def pumpkin():
    f = Food("Pumpkin", seed=41)
    f.region(ellipsoid(0, 0.55, 0, 0.9, 0.55, 0.9), ORANGE)
    f.spot(lambda x, y, z: abs(math.sin(math.atan2(z, x) * 4)) < 0.15, "#E65100", 0.9)
    f.deco("Stem", "cylinder", (0, 1.18, 0), (0.12, 0.22, 0.12), DARKGREEN)
    return f


def corn():
    f = Food("CornCob", seed=42)
    f.region(lambda x, y, z: abs(x) <= 1.0 and (y - 0.5) ** 2 + z * z <= 0.44 ** 2, YELLOW)
    f.spot(lambda x, y, z: True, "#FFE082", 0.2)
    f.deco("Husk", "box", (-1.15, 0.4, 0), (0.3, 0.6, 0.5), GREEN, (0, 0, 20))
    return f


def carrot():
    f = Food("Carrot", seed=43)

    def body(x, y, z):
        if not (-1.0 <= x <= 0.9):
            return False
        r = 0.35 * (x + 1.0) / 1.9 + 0.05
        return (y - 0.4) ** 2 + z * z <= r * r

    f.region(body, ORANGE)
    f.two_material = 0.2
    f.texture = "carrot_skin"
    f.deco("Greens", "cone", (1.1, 0.4, 0), (0.4, 0.5, 0.4), GREEN, (0, 0, -90))
    return f


def mushroom():
    f = Food("Mushroom", seed=44)
    f.region(lambda x, y, z: y >= 0.75 and ellipsoid(0, 0.75, 0, 0.85, 0.55, 0.85)(x, y, z), RED)
    f.region(cylinder(0, 0, 0.3, 0.0, 0.75), CREAM)
    f.spot(lambda x, y, z: y > 0.95, WHITE, 0.2)
    f.deco("Grass", "cone", (0.45, 0.12, -0.2), (0.2, 0.25, 0.2), GREEN)
    return f


def cherries():
    f = Food("Cherries", seed=45)
    f.region(sphere(-0.4, 0.42, 0, 0.42), DARKRED).region(sphere(0.45, 0.4, 0.1, 0.4), RED)
    f.deco("Stems", "cylinder", (0, 1.0, 0), (0.03, 0.9, 0.03), DARKGREEN, (0, 0, 10),
           children=[deco_child("Leaf", "box", (0.12, 0.4, 0), (0.25, 0.03, 0.12), GREEN)])
    return f


def grapes():
    f = Food("Grapes", seed=46)
    rng = random.Random(46)
    berries = []
    for layer in range(5):
        y = 1.2 - layer * 0.23
        count = 5 - layer
        for k in range(count):
            a = 2 * math.pi * k / max(1, count) + rng.random()
            rr = 0.12 * count
            berries.append(sphere(rr * math.cos(a), y, rr * math.sin(a), 0.2))
    f.region(lambda x, y, z: any(b(x, y, z) for b in berries), PURPLE)
    f.spot(lambda x, y, z: True, "#8E24AA", 0.3)
    f.deco("Stalk", "cylinder", (0, 1.5, 0), (0.05, 0.3, 0.05), DARKBROWN)
    return f


def lemon():
    f = Food("Lemon", seed=47)
    f.region(ellipsoid(0, 0.55, 0, 0.85, 0.55, 0.55), "#FFEB3B")
    f.two_material = 0.25
    f.texture = "lemon_peel"
    f.deco("Leaf", "box", (0.9, 0.6, 0), (0.28, 0.03, 0.14), GREEN, (0, 0, -30))
    return f


def pineapple():
    f = Food("Pineapple", seed=48)
    f.region(ellipsoid(0, 0.6, 0, 0.5, 0.6, 0.5), "#E0B13A")
    f.spot(lambda x, y, z: True, "#8D6E20", 0.25)
    f.deco("Crown", "cone", (0, 1.45, 0), (0.5, 0.5, 0.5), DARKGREEN)
    return f


def sandwich():
    f = Food("Sandwich", seed=49)

    def tri(y0, y1):
        return lambda x, y, z: y0 <= y <= y1 and -0.8 <= z <= 0.8 and abs(x) <= 0.9 * (0.8 - z) / 1.6 + 0.1

    f.region(tri(0.6, 0.8), BEIGE).region(tri(0.5, 0.6), GREEN).region(tri(0.4, 0.5), PINK)
    f.region(tri(0.3, 0.4), YELLOW).region(tri(0.0, 0.3), BEIGE)
    f.deco("Pick", "cylinder", (0, 1.0, 0), (0.03, 0.5, 0.03), BEIGE)
    return f


def tomato():
    f = Food("Tomato", seed=50)
    f.region(ellipsoid(0, 0.5, 0, 0.75, 0.5, 0.75), "#E53935")
    f.spot(lambda x, y, z: y > 0.85, "#EF5350", 0.3)
    f.two_material = 0.15
    f.texture = "tomato_skin"
    f.deco("Calyx", "cone", (0, 1.02, 0), (0.35, 0.08, 0.35), DARKGREEN)
    return f


def tiered_cake():
    f = Food("TieredCake", seed=51)
    f.region(cylinder(0, 0, 0.45, 0.9, 1.35), PINK)
    f.region(cylinder(0, 0, 0.9, 0.0, 0.9), WHITE)
    f.spot(lambda x, y, z: True, "#BA68C8", 0.1)
    f.deco("Topper", "sphere", (0, 1.5, 0), (0.2, 0.2, 0.2), YELLOW)
    return f


def hotdog():
    f = Food("HotDog", seed=52)
    f.region(lambda x, y, z: abs(x) <= 1.05 and (y - 0.58) ** 2 + z * z <= 0.2 ** 2, "#C0392B")
    f.region(lambda x, y, z: abs(x) <= 0.9 and (y - 0.35) ** 2 + (z * 0.8) ** 2 <= 0.38 ** 2, TAN)
    f.spot(lambda x, y, z: y > 0.7, YELLOW, 0.3)
    f.deco("Napkin", "box", (0, 0.01, 0), (2.2, 0.02, 0.9), WHITE)
    return f


def taco():
    f = Food("Taco", seed=53)

    def shell_(x, y, z):
        r = math.hypot(y - 0.75, z)
        return abs(x) <= 0.9 and y <= 0.75 and 0.55 <= r <= 0.75

    def filling(x, y, z):
        r = math.hypot(y - 0.75, z)
        return abs(x) <= 0.8 and 0.3 <= y <= 0.95 and r < 0.55

    f.region(shell_, YELLOW).region(lambda x, y, z: filling(x, y, z) and y > 0.75, GREEN)
    f.region(filling, DARKBROWN)
    f.spot(filling, RED, 0.15)
    f.deco("Plate", "cylinder", (0, 0.01, 0), (2.1, 0.02, 1.8), WHITE)
    return f


def sushi():
    f = Food("SushiRoll", seed=54)
    f.region(cylinder(0, 0, 0.28, 0.0, 1.0), "#FF8A65")
    f.region(cylinder(0, 0, 0.7, 0.0, 1.0), WHITE)
    f.region(cylinder(0, 0, 0.82, 0.0, 1.0), "#1B3A2A")
    f.deco("Chopsticks", "box", (1.1, 0.05, 0), (0.06, 0.06, 1.6), TAN, (0, 10, 0))
    return f


def cupcake():
    f = Food("Cupcake", seed=55)
    f.region(lambda x, y, z: y >= 0.7 and sphere(0, 0.7, 0, 0.75)(x, y, z), "#81D4FA")
    f.region(cone(0, 0, 0.75, 0.0, 2.2), "#FFCC80")
    f.spot(lambda x, y, z: y > 0.8, PINK, 0.15)
    f.deco("Wrapper", "cylinder", (0, 0.2, 0), (1.3, 0.04, 1.3), WHITE)
    return f


def popsicle():
    f = Food("Popsicle", seed=56)
    f.region(box(-0.45, 0.45, 0.3, 1.5, -0.22, 0.22), "#EC407A")
    f.spot(lambda x, y, z: y > 1.1, "#F8BBD0", 0.4)
    f.deco("Stick", "box", (0, 0.15, 0), (0.12, 0.3, 0.05), BEIGE)
    return f


def pretzel():
    f = Food("Pretzel", seed=57)
    # Standing up: two loops side by side.
    loop = lambda cx: (lambda x, y, z: (math.hypot(x - cx, y - 0.7) - 0.5) ** 2 + z * z <= 0.17 ** 2)
    a, b = loop(-0.35), loop(0.35)
    f.region(lambda x, y, z: a(x, y, z) or b(x, y, z), BROWN)
    f.spot(lambda x, y, z: z < 0, WHITE, 0.2)
    f.deco("SaltBowl", "cylinder", (1.1, 0.08, -0.3), (0.3, 0.16, 0.3), "#B0BEC5")
    return f


def fried_egg():
    f = Food("FriedEgg", seed=58)
    # On a slice of toast.
    f.region(lambda x, y, z: y >= 0.45 and sphere(0.1, 0.5, 0.1, 0.35)(x, y, z), "#FFB300")
    f.region(lambda x, y, z: 0.45 <= y <= 0.6 and ellipsoid(0, 0.45, 0, 0.85, 0.3, 0.7)(x, y, z), WHITE)
    f.region(box(-0.95, 0.95, 0.0, 0.45, -0.8, 0.8), TAN)
    f.deco("Pan", "cylinder", (0, 0.005, 0), (2.6, 0.01, 2.6), "#424242")
    return f


def chocolate():
    f = Food("ChocolateBar", seed=59)
    # Standing up, half unwrapped.
    f.region(box(-0.7, 0.7, 0.3, 1.4, -0.2, 0.2), DARKBROWN)
    f.region(box(-0.7, 0.7, 0.0, 0.3, -0.2, 0.2), "#4E2C14")
    f.deco("Wrapper", "box", (0, 0.18, 0), (1.5, 0.36, 0.45), "#C62828")
    return f


def candy():
    f = Food("CandyCane", seed=60)

    def cane(x, y, z):
        stick = (x - 0.35) ** 2 + z * z <= 0.17 ** 2 and y <= 1.1
        r = math.hypot(x, y - 1.1)
        hook = y >= 1.1 and (r - 0.35) ** 2 + z * z <= 0.17 ** 2
        return stick or hook

    f.region(cane, WHITE)
    f.spot(lambda x, y, z: int((y + x) / 0.2) % 2 == 0, RED, 1.0)
    f.deco("Bow", "box", (0.35, 0.9, -0.2), (0.35, 0.12, 0.05), DARKGREEN)
    return f


WORLD_FOODS = [
    [apple, cheese, cake],
    [watermelon, banana, donut, pizza, bread],
    [burger, strawberry, orange, pear, cookie, icecream, croissant],
    [pumpkin, corn, carrot, mushroom, cherries, grapes, lemon, pineapple, sandwich, tomato],
    [tiered_cake, hotdog, taco, sushi, cupcake, popsicle, pretzel, fried_egg, chocolate, candy],
]


def generate():
    out = {}
    for w, makers in enumerate(WORLD_FOODS):
        assert len(makers) == FOODS_PER_WORLD[w]
        for i, make in enumerate(makers):
            food = make()
            food.seed += 100 * w + i  # the same kind in two worlds still differs a little
            lo, hi = FIRST_WORLD_RANGES[i] if w == 0 else (MIN_EATABLE, MAX_EATABLE)
            model, count = build(food, lo, hi)
            high = sum(1 for c in model["children"]
                       if "NonEatable" not in c["name"] and c["position"][1] >= HIGH)
            deco = sum(1 for c in model["children"] if "NonEatable" in c["name"])
            out[f"W{w + 1}_F{i}.json"] = (model, count, high, deco)
    return out


def to_text(model):
    """One part a line, so that a diff shows which parts changed."""
    lines = [json.dumps(c, separators=(",", ":")) for c in model["children"]]
    return ('{"name":' + json.dumps(model["name"]) + ',"children":[\n' + ",\n".join(lines) +
            "\n]}\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "models"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    stale = []
    for name, (model, count, high, deco) in generate().items():
        text = to_text(model)
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{name}: {model['name']}, {count} eatable parts ({high} high), {deco} decorations")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
