#!/usr/bin/env python3
"""Builds every model of the game from the recipes below into content/models/*.glb.

    scripts/art/build.py            write the models (what `make art` runs)
    scripts/art/build.py --check    exit 1 if a committed model differs from its recipe

Python 3's standard library only. A new model is a function here that returns GLB bytes,
added to MODELS; new parts go into shapes.py, new clips into figure.py's CLIPS.
"""

import os
import sys

sys.dont_write_bytecode = True  # the recipes leave nothing behind in the tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figure  # noqa: E402
import props  # noqa: E402
from figure import Look  # noqa: E402
from glb import GlbWriter  # noqa: E402
from shapes import (IDENTITY, add, capsule, ellipsoid, join, lathe, rgb, rot_x, rot_y,  # noqa
                    rot_z, rounded_box, sphere, sub)

OUT = os.path.join(HERE, "..", "..", "content", "models")


def translate_inverse(t):
    m = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, -t[0], -t[1], -t[2], 1.0]
    return [float(x) for x in m]


def split_by_tint(parts):
    plain = [p for p in parts if not p.tint]
    tinted = [p for p in parts if p.tint]
    return plain, tinted


def add_primitives(w, parts, joints, tint_colour):
    """One primitive in vertex colours, and one for the tinted parts (in white, so the
    renderer's material gives their colour) under the material named "tint"."""
    plain, tinted = split_by_tint(parts)
    prims = []
    if plain:
        p = join(plain, joints)
        p["material"] = w.material("body", [1, 1, 1, 1])
        prims.append(p)
    if tinted:
        for part in tinted:
            part.colour = [255, 255, 255, 255]
        p = join(tinted, joints)
        p["material"] = w.material("tint", [c / 255 for c in rgb(tint_colour)])
        prims.append(p)
    return prims


def skinned_model(name, bones, attachments, parts, clips, tint_colour="#FFFFFF"):
    """A figure: a root node holding the skinned mesh and the bone tree."""
    w = GlbWriter()
    joints = [b[0] for b in bones]
    index = {}
    rest = {}
    for bname, parent, pos in bones + attachments:
        rest[bname] = pos
        local = sub(pos, rest[parent]) if parent else pos
        index[bname] = w.node(bname, translation=local)
    for bname, parent, _ in bones + attachments:
        if parent:
            kids = w.doc["nodes"][index[parent]].setdefault("children", [])
            kids.append(index[bname])
    skin = w.skin(name, [index[j] for j in joints], [translate_inverse(rest[j]) for j in joints])
    mesh = w.mesh(name, add_primitives(w, parts, joints, tint_colour))
    body = w.node("Mesh", mesh=mesh, skin=skin)
    root_bone = bones[0][0]
    top = w.node(name, children=[index[root_bone], body])
    w.root(top)
    for clip, (length, keys, pose_at, _loops) in clips.items():
        times = [length * k / keys for k in range(keys + 1)]
        poses = [pose_at(t / length) for t in times]
        channels = []
        animated = sorted({b for p in poses for b in p if not b.endswith("@")},
                          key=joints.index)
        for b in animated:
            channels.append((index[b], "rotation", times, [p.get(b, IDENTITY) for p in poses]))
        moved = sorted({b[:-1] for p in poses for b in p if b.endswith("@")}, key=joints.index)
        for b in moved:
            base = sub(rest[b], rest[dict((x[0], x[1]) for x in bones)[b]]) \
                if dict((x[0], x[1]) for x in bones)[b] else rest[b]
            channels.append((index[b], "translation", times,
                             [add(base, p.get(b + "@", [0, 0, 0])) for p in poses]))
        w.animation(clip, channels)
    return w.bytes()


def person(name, look):
    return skinned_model(name, figure.BONES, figure.ATTACHMENTS, figure.figure_parts(look),
                         figure.CLIPS, look.shirt)


def static_model(name, nodes):
    """A prop: nodes given as (node name, parent name or None, position, parts); a node with
    parts gets a mesh of its own. Parts are placed relative to their node."""
    w = GlbWriter()
    index = {}
    for nname, parent, pos, parts in nodes:
        mesh = None
        if parts:
            mesh = w.mesh(nname, add_primitives(w, parts, None, "#FFFFFF"))
        index[nname] = w.node(nname, translation=pos, mesh=mesh)
    for nname, parent, _, _ in nodes:
        if parent:
            w.doc["nodes"][index[parent]].setdefault("children", []).append(index[nname])
        else:
            w.root(index[nname])
    return w.bytes()


# -- props ---------------------------------------------------------------------------------
def chair():
    frame, cushion = "#F5F5F5", "#F2B8C6"
    legs = [capsule(0.025, 0.45, frame, 6).placed([x, 0, z]) for x in (-0.18, 0.18)
            for z in (-0.18, 0.18)]
    seat = [rounded_box([0.45, 0.06, 0.45], 0.03, frame).placed([0, 0.45, 0]),
            rounded_box([0.4, 0.05, 0.4], 0.025, cushion).placed([0, 0.5, 0.01])]
    back = [rounded_box([0.45, 0.42, 0.05], 0.025, frame).placed([0, 0.7, -0.2])]
    return static_model("Chair", [("Chair", None, [0, 0, 0], legs + seat + back),
                                  ("Seat", "Chair", [0, 0.52, 0], [])])


# -- the cast ------------------------------------------------------------------------------
GUEST_HAIR = {"guest_slim_short": ("#4A3222", "short", 0.95),
              "guest_slim_long": ("#C98B4A", "long", 0.95),
              "guest_round_bun": ("#2E2A28", "bun", 1.25),
              "guest_round_spiky": ("#8A5A3B", "spiky", 1.25)}


def guest(name):
    hair, style, width = GUEST_HAIR[name]
    return person(name, Look("#E57373", hair=hair, hair_style=style, width=width,
                             tint_shirt=True))


def mouse():
    grey, pink = "#9E9E9E", "#F4A7B9"
    bones = [("Body", None, [0.0, 0.05, 0.0]), ("Head", "Body", [0.06, 0.05, 0.0]),
             ("Tail", "Body", [-0.07, 0.045, 0.0])]
    parts = [ellipsoid([0.08, 0.045, 0.05], grey, 6, 10).placed([0, 0.05, 0]).on("Body"),
             ellipsoid([0.045, 0.035, 0.035], grey, 5, 8).placed([0.1, 0.055, 0]).on("Head"),
             sphere(0.01, "#222222", 3, 4).placed([0.145, 0.06, 0]).on("Head")]
    for z in (-0.03, 0.03):
        parts.append(ellipsoid([0.008, 0.022, 0.02], pink, 3, 6).placed([0.085, 0.095, z])
                     .on("Head"))
        parts.append(sphere(0.008, "#222222", 3, 4).placed([0.13, 0.07, z * 0.6]).on("Head"))
    parts.append(capsule(0.007, 0.12, pink, 4, 1).placed([-0.07, 0.045, 0], rot_z(100))
                 .on("Tail"))

    def run(p):
        import math
        return {"Tail": rot_y(25 * math.sin(2 * math.pi * p)),
                "Head": rot_y(6 * math.sin(4 * math.pi * p)),
                "Body@": [0.0, 0.006 * abs(math.sin(4 * math.pi * p)), 0.0]}

    def rest(p):
        import math
        return {"Tail": rot_y(10 * math.sin(2 * math.pi * p)),
                "Head": rot_z(5 * math.sin(2 * math.pi * p))}
    clips = {"idle": (1.5, 6, rest, True), "walk": (0.3, 6, run, True)}
    return skinned_model("Mouse", bones, [], parts, clips)


MODELS = {
    "chair": chair,
    "player": lambda: person("Player", Look("#3F7FD9", trousers="#3B4A63")),
    "assistant": lambda: person("Assistant", Look("#F29E38", trousers="#5D4037", cap="#D9822B")),
    "man": lambda: person("Man", Look("#4DB6AC", hair="#3B2A20", tint_shirt=True)),
    "woman": lambda: person("Woman", Look("#E57373", hair="#7A4A2A", hair_style="bob",
                                          trousers="#6D5A7B", tint_shirt=True)),
    "bride": lambda: person("Bride", Look("#FFFFFF", trousers="#FFFFFF", hair="#6B4226",
                                          hair_style="bun", dress="#FFFFFF", veil=True,
                                          sleeves="#FFFFFF")),
    "groom": lambda: person("Groom", Look("#FFFFFF", trousers="#2B2B2B", hair="#2E2A28",
                                          jacket="#2B2B2B", flower=True)),
    "mouse": mouse,
}
for _name in GUEST_HAIR:
    MODELS[_name] = (lambda n: lambda: guest(n))(_name)
MODELS.update(props.models(static_model))  # the venue's props, props.py


def main(argv):
    check = "--check" in argv
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name in sorted(MODELS):
        data = MODELS[name]()
        path = os.path.join(OUT, name + ".glb")
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print("art: %s (%d bytes)" % (os.path.relpath(path), len(data)))
    if stale:
        print("art: these models differ from their recipes (run `make art`):\n  " +
              "\n  ".join(os.path.relpath(p) for p in stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
