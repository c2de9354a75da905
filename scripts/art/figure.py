"""The people of the venue: one skeleton, parts on its bones, and the clips every figure shares.

A figure faces +z. Bones are rigid (each vertex follows one bone), which suits the chunky,
rounded look; the rest pose has no rotations, so a clip's rotation is the bone's whole turn.
"""

import math

from shapes import (IDENTITY, add, capsule, ellipsoid, join, lathe, qmul, rgb, rot_x, rot_y,
                    rot_z, rounded_box, sphere)

SKIN = "#F2C7A5"
EYES = "#2A1E18"
SHOES = "#3A3A3A"
TROUSERS = "#4E5B6E"

# Bones: name, parent, rest position (scene coordinates, metres, for a figure 1.7 tall).
BONES = [
    ("Hips", None, [0.0, 0.80, 0.0]),
    ("Spine", "Hips", [0.0, 0.95, 0.0]),
    ("Head", "Spine", [0.0, 1.30, 0.0]),
    ("Arm.L", "Spine", [-0.25, 1.22, 0.0]),
    ("Forearm.L", "Arm.L", [-0.27, 1.02, 0.0]),
    ("Arm.R", "Spine", [0.25, 1.22, 0.0]),
    ("Forearm.R", "Arm.R", [0.27, 1.02, 0.0]),
    ("Thigh.L", "Hips", [-0.1, 0.78, 0.0]),
    ("Shin.L", "Thigh.L", [-0.1, 0.43, 0.0]),
    ("Thigh.R", "Hips", [0.1, 0.78, 0.0]),
    ("Shin.R", "Thigh.R", [0.1, 0.43, 0.0]),
]
# Nodes that are no bones: places other things follow (a carried stack, a held bill).
ATTACHMENTS = [
    ("Hand.L", "Forearm.L", [-0.28, 0.84, 0.05]),
    ("Hand.R", "Forearm.R", [0.28, 0.84, 0.05]),
    ("Back", "Spine", [0.0, 1.10, -0.22]),
]

DOWN = rot_x(180)  # turns a part built along +y to hang down


class Look:
    """What makes one figure: colours, body shape, hair and extras."""

    def __init__(self, shirt, trousers=TROUSERS, hair="#4A3222", hair_style="short",
                 width=1.0, sleeves=None, dress=None, veil=False, jacket=None, flower=False,
                 cap=None, skin=SKIN, tint_shirt=False):
        self.shirt, self.trousers, self.hair, self.hair_style = shirt, trousers, hair, hair_style
        self.width, self.sleeves, self.dress, self.veil = width, sleeves or shirt, dress, veil
        self.jacket, self.flower, self.cap, self.skin = jacket, flower, cap, skin
        self.tint_shirt = tint_shirt


def bone_position(name):
    for n, _, p in BONES + ATTACHMENTS:
        if n == name:
            return p
    raise KeyError(name)


def head_parts(look):
    c = [0.0, 1.51, 0.02]
    parts = [sphere(0.215, look.skin, 10, 14).placed(c).on("Head")]
    for side in (-1, 1):
        parts.append(ellipsoid([0.028, 0.04, 0.02], EYES, 4, 6)
                     .placed(add(c, [side * 0.075, 0.02, 0.2])).on("Head"))
    parts.append(sphere(0.035, look.skin, 4, 6).placed(add(c, [0, -0.04, 0.21])).on("Head"))
    parts.append(ellipsoid([0.05, 0.012, 0.01], "#B5544A", 3, 6)
                 .placed(add(c, [0, -0.105, 0.19])).on("Head"))
    parts += hair_parts(look, c)
    return parts


def hair_parts(look, c):
    h = look.hair
    style = look.hair_style
    parts = []
    if look.cap:
        parts.append(ellipsoid([0.225, 0.13, 0.225], look.cap, 6, 14)
                     .placed(add(c, [0, 0.08, -0.01])).on("Head"))
        parts.append(ellipsoid([0.15, 0.025, 0.12], look.cap, 3, 10)
                     .placed(add(c, [0, 0.09, 0.2])).on("Head"))
        return parts
    if style == "bald":
        return parts
    parts.append(ellipsoid([0.228, 0.15, 0.232], h, 6, 14).placed(add(c, [0, 0.08, -0.015]))
                 .on("Head"))
    if style == "bun":
        parts.append(sphere(0.09, h, 5, 8).placed(add(c, [0, 0.2, -0.12])).on("Head"))
    elif style == "long":
        parts.append(rounded_box([0.4, 0.36, 0.16], 0.07, h).placed(add(c, [0, -0.08, -0.12]))
                     .on("Head"))
    elif style == "spiky":
        for k in range(5):
            a = -50 + 25 * k
            parts.append(lathe([(0.05, 0.0), (0.0, 0.11)], h, 6)
                         .placed(add(c, [math.sin(math.radians(a)) * 0.12, 0.17,
                                         math.cos(math.radians(a)) * 0.02 - 0.03]),
                                 rot_z(-a * 0.6)).on("Head"))
    elif style == "bob":
        parts.append(ellipsoid([0.245, 0.17, 0.24], h, 6, 14).placed(add(c, [0, -0.01, -0.03]))
                     .on("Head"))
    return parts


def body_parts(look):
    w = look.width
    parts = []
    torso_colour = look.jacket or look.shirt
    torso = rounded_box([0.44 * w, 0.46, 0.28 + 0.04 * (w - 1)], 0.1, torso_colour, 2) \
        .placed([0, 1.05, 0]).on("Spine")
    if look.tint_shirt and not look.jacket:
        torso.tinted()
    parts.append(torso)
    if look.jacket:
        parts.append(rounded_box([0.14, 0.3, 0.02], 0.01, "#FFFFFF").placed([0, 1.12, 0.14 + 0.02 * (w - 1)])
                     .on("Spine"))
        parts.append(rounded_box([0.04, 0.2, 0.02], 0.01, "#8E1B2E").placed([0, 1.1, 0.152 + 0.02 * (w - 1)])
                     .on("Spine"))
    if look.flower:
        parts.append(sphere(0.04, "#F48FB1", 4, 6).placed([0.12 * w, 1.2, 0.15]).on("Spine"))
    parts.append(rounded_box([0.4 * w, 0.18, 0.26 + 0.04 * (w - 1)], 0.08, look.trousers, 2)
                 .placed([0, 0.84, 0]).on("Hips"))
    for side, suffix in ((-1, ".L"), (1, ".R")):
        shoulder = bone_position("Arm" + suffix)
        elbow = bone_position("Forearm" + suffix)
        sleeve = capsule(0.07, 0.26, look.jacket or look.sleeves, 8).placed(
            add(shoulder, [side * 0.02 * (w - 1), 0.05, 0]), DOWN)
        if look.tint_shirt and not look.jacket:
            sleeve.tinted()
        parts.append(sleeve.on("Arm" + suffix))
        fore = look.jacket or look.skin
        parts.append(capsule(0.06, 0.2, fore, 8).placed(add(elbow, [0, 0.03, 0]), DOWN)
                     .on("Forearm" + suffix))
        parts.append(sphere(0.07, look.skin, 5, 8).placed(bone_position("Hand" + suffix))
                     .on("Forearm" + suffix))
        hip = bone_position("Thigh" + suffix)
        knee = bone_position("Shin" + suffix)
        parts.append(capsule(0.09, 0.42, look.trousers, 8).placed(add(hip, [0, 0.05, 0]), DOWN)
                     .on("Thigh" + suffix))
        parts.append(capsule(0.08, 0.4, look.trousers, 8).placed(add(knee, [0, 0.03, 0]), DOWN)
                     .on("Shin" + suffix))
        parts.append(rounded_box([0.13, 0.09, 0.22], 0.04, SHOES, 1).placed(
            [knee[0], 0.045, 0.035]).on("Shin" + suffix))
    if look.dress:
        parts.append(lathe([(0.43, 0.06), (0.36, 0.35), (0.26, 0.7), (0.2, 0.98)], look.dress,
                           14).placed([0, 0, 0]).on("Hips"))
    if look.veil:
        parts.append(lathe([(0.27, 1.22), (0.25, 1.45), (0.2, 1.62), (0.0, 1.7)], "#F4F4F8",
                           12, cap_top=False, cap_bottom=False).placed([0, 0, -0.06]).on("Head"))
        parts.append(sphere(0.05, "#F48FB1", 4, 6).placed([0.15, 1.68, 0.0]).on("Head"))
    return parts


def figure_parts(look):
    return head_parts(look) + body_parts(look)


# -- clips ---------------------------------------------------------------------------------
def sample(length, count, pose_at, loop=True):
    """Keys of a clip: pose_at(phase 0..1) gives {bone: rotation} and maybe "Hips@" (offset)."""
    times = [length * k / count for k in range(count + 1)] if loop else \
        [length * k / count for k in range(count + 1)]
    return times, [pose_at(t / length) for t in times]


def swing(phase, degrees, shift=0.0):
    return degrees * math.sin(2 * math.pi * (phase + shift))


def walk_pose(p, stride=25.0, arms=20.0, carry=False, bob=0.025):
    pose = {}
    legs = swing(p, stride)
    pose["Thigh.L"] = rot_x(-legs)
    pose["Thigh.R"] = rot_x(legs)
    # The knee bends while its foot swings forward.
    pose["Shin.L"] = rot_x(max(0.0, swing(p, 35.0, 0.25)))
    pose["Shin.R"] = rot_x(max(0.0, swing(p, 35.0, 0.75)))
    if carry:
        pose.update(carry_arms())
        pose["Spine"] = rot_x(-4)
    else:
        pose["Arm.L"] = qmul(rot_z(-4), rot_x(legs * arms / stride))
        pose["Arm.R"] = qmul(rot_z(4), rot_x(-legs * arms / stride))
        pose["Forearm.L"] = rot_x(-12)
        pose["Forearm.R"] = rot_x(-12)
        pose["Spine"] = rot_y(swing(p, 4))
    pose["Hips@"] = [0.0, bob * math.cos(4 * math.pi * p), 0.0]
    return pose


def carry_arms():
    return {"Arm.L": qmul(rot_z(6), rot_x(-78)), "Arm.R": qmul(rot_z(-6), rot_x(-78)),
            "Forearm.L": rot_x(-18), "Forearm.R": rot_x(-18)}


def idle_pose(p, carry=False):
    breathe = math.sin(2 * math.pi * p)
    pose = {"Spine": rot_x(1.5 * breathe), "Head": rot_x(-1.5 * breathe)}
    if carry:
        pose.update(carry_arms())
    else:
        pose["Arm.L"] = rot_z(-4 - 2 * breathe)
        pose["Arm.R"] = rot_z(4 + 2 * breathe)
    pose["Hips@"] = [0.0, -0.006 * (1 + breathe), 0.0]
    return pose


def sit_pose(p):
    breathe = math.sin(2 * math.pi * p)
    return {"Hips@": [0.0, -0.32, -0.05], "Thigh.L": rot_x(-88), "Thigh.R": rot_x(-88),
            "Shin.L": rot_x(88), "Shin.R": rot_x(88), "Arm.L": rot_x(-35),
            "Arm.R": rot_x(-35), "Forearm.L": rot_x(-30), "Forearm.R": rot_x(-30),
            "Spine": rot_x(2 * breathe)}


def clap_pose(p):
    pose = sit_pose(0)
    together = 0.5 + 0.5 * math.cos(2 * math.pi * p * 3)  # three claps a clip
    inward = 18 + 12 * together
    pose["Arm.L"] = qmul(rot_z(inward), rot_x(-55))
    pose["Arm.R"] = qmul(rot_z(-inward), rot_x(-55))
    pose["Forearm.L"] = qmul(rot_z(20 * together), rot_x(-55))
    pose["Forearm.R"] = qmul(rot_z(-20 * together), rot_x(-55))
    pose["Head"] = rot_x(-6)
    return pose


def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def fall_pose(p, sideways):
    """From the seat onto the floor, backwards or to the side, then still."""
    k = ease(p / 0.6)
    seat = sit_pose(0)
    pose = dict(seat)
    if sideways:
        pose["Hips"] = rot_z(-82 * k)
        pose["Hips@"] = [0.55 * k, -0.32 - 0.22 * k, -0.05]
        pose["Arm.L"] = rot_z(-70 * k)
        pose["Arm.R"] = rot_z(70 * k)
        pose["Head"] = rot_z(12 * k)
    else:
        pose["Hips"] = rot_x(-80 * k)
        pose["Hips@"] = [0.0, -0.32 - 0.2 * k, -0.05 - 0.55 * k]
        pose["Arm.L"] = qmul(rot_z(-60 * k), rot_x(-35 * (1 - k)))
        pose["Arm.R"] = qmul(rot_z(60 * k), rot_x(-35 * (1 - k)))
        pose["Thigh.L"] = rot_x(-88 - 20 * k)
        pose["Thigh.R"] = rot_x(-88 - 10 * k)
    return pose


def kiss_pose(p):
    k = ease(p / 0.5)
    return {"Spine": rot_x(16 * k), "Head": rot_x(8 * k),
            "Arm.L": qmul(rot_z(28 * k), rot_x(-50 * k)),
            "Arm.R": qmul(rot_z(-28 * k), rot_x(-50 * k)),
            "Forearm.L": rot_x(-30 * k), "Forearm.R": rot_x(-30 * k)}


# name: (length in seconds, keys, pose, loops)
CLIPS = {
    "idle": (2.0, 8, lambda p: idle_pose(p), True),
    "walk": (0.8, 8, lambda p: walk_pose(p), True),
    "carry_idle": (2.0, 8, lambda p: idle_pose(p, carry=True), True),
    "carry_walk": (0.8, 8, lambda p: walk_pose(p, stride=22.0, carry=True), True),
    "sit": (2.0, 4, sit_pose, True),
    "clap": (1.0, 12, clap_pose, True),
    "fall1": (1.0, 8, lambda p: fall_pose(p, sideways=False), False),
    "fall2": (1.0, 8, lambda p: fall_pose(p, sideways=True), False),
    "kiss": (1.0, 6, kiss_pose, False),
    "couple_walk": (1.0, 8, lambda p: walk_pose(p, stride=16.0, arms=10.0, bob=0.015), True),
}
