"""Recipes of the venue's props: furniture, decorations, the chair base, the preparing room,
the start pad, the church door and the tutorial's chevron.

Each recipe returns the nodes of a static model for the builder that build.py passes in
(`models(static_model)`). Sizes in metres, colours from the art guide; every prop stands on
y = 0 at its origin unless it is said otherwise.
"""

import math

from shapes import (capsule, cylinder, ellipsoid, plain_box, rot_x, rot_y, rot_z, rounded_box,
                    sphere)

WHITE, CREAM, GOLD, WOOD = "#FFFFFF", "#FFF8E1", "#E8C15A", "#8A5A3B"
FRAME, CUSHION = "#F5F5F5", "#F2B8C6"
BLOSSOM, BLOSSOM_LIGHT, LEAF, LEAF_DARK = "#F48FB1", "#F8BBD0", "#66BB6A", "#4C9A50"
CARPET, CARPET_EDGE = "#C62828", "#E8C15A"
MAT = "#B7D7F0"
WALL, TRIM = "#F7F1E8", "#C9A27E"
LANTERN, IRON, FLAME = "#FFD54F", "#5D4037", "#FFB300"
PAD, PAD_RIM = "#43A047", "#2E7D32"
ARROW, ARROW_EDGE = "#FFCA28", "#E65100"
BILL, BILL_BAND, BILL_EDGE, BILL_PRINT, BILL_MARK = (
    "#4CAF50", "#2E7D32", "#C8E6C9", "#66BB6A", "#A5D6A7")
MONEY_PIECE_SCALE = (0.3, 0.06, 0.15)  # the money piece entity's scale (its template)


def box(size, colour, at, radius=0.02, turn=None):
    part = rounded_box(size, radius, colour)
    return part.placed(at, turn) if turn else part.placed(at)


def post(radius, height, colour, at, segments=10):
    return cylinder(radius, height, colour, segments).placed(at)


def flower(at, colour=BLOSSOM, size=0.07):
    """A blossom over two leaves."""
    x, y, z = at
    return [ellipsoid([size * 1.3, size * 0.45, size * 0.7], LEAF, 4, 8).placed(
                [x + size * 0.8, y - size * 0.4, z]),
            ellipsoid([size * 1.3, size * 0.45, size * 0.7], LEAF_DARK, 4, 8).placed(
                [x - size * 0.8, y - size * 0.4, z]),
            sphere(size, colour, 5, 8).placed([x, y, z]),
            sphere(size * 0.4, CREAM, 3, 6).placed([x, y + size * 0.75, z])]


# -- chairs ---------------------------------------------------------------------------------
def chair_legs():
    return [capsule(0.025, 0.45, FRAME, 6).placed([x, 0, z]) for x in (-0.18, 0.18)
            for z in (-0.18, 0.18)]


def chair_seat():
    return [box([0.45, 0.06, 0.45], FRAME, [0, 0.45, 0], 0.03),
            box([0.4, 0.05, 0.4], CUSHION, [0, 0.5, 0.01], 0.025)]


def chair_back():
    return [box([0.45, 0.42, 0.05], FRAME, [0, 0.7, -0.2], 0.025),
            box([0.34, 0.26, 0.03], CUSHION, [0, 0.72, -0.17], 0.015)]


def chair_seat_piece(b):
    # The pieces are modelled about their own middle: the broken chair's pieces fall apart from
    # where the whole chair's parts stood.
    return b("ChairSeatPiece", [("ChairSeatPiece", None, [0, 0, 0],
                                 [p.placed([0, -0.45, 0]) for p in chair_seat()])])


def chair_back_piece(b):
    return b("ChairBackPiece", [("ChairBackPiece", None, [0, 0, 0],
                                 [p.placed([0, -0.7, 0.2]) for p in chair_back()])])


def chair_leg_piece(b):
    return b("ChairLegPiece", [("ChairLegPiece", None, [0, 0, 0],
                                [capsule(0.025, 0.45, FRAME, 6).placed([0, -0.225, 0])])])


def chair_row(b):
    """Three chairs side by side with a ribbon: the chair group a pay spot shows."""
    parts = []
    for x in (-0.6, 0, 0.6):
        parts += [p.placed([x, 0, 0]) for p in chair_legs() + chair_seat() + chair_back()]
        parts += flower([x, 0.93, -0.2], BLOSSOM, 0.06)
    parts.append(box([1.7, 0.04, 0.02], BLOSSOM_LIGHT, [0, 0.86, -0.23], 0.01))
    return b("ChairRow", [("ChairRow", None, [0, 0, 0], parts)])


# -- the wedding table ------------------------------------------------------------------------
def table_parts():
    """2 x 1, 0.8 high: a white cloth over a wooden table, a gold band at its edge."""
    parts = [post(0.05, 0.72, WOOD, [x, 0, z], 8) for x in (-0.85, 0.85) for z in (-0.38, 0.38)]
    parts += [box([2.0, 0.06, 1.0], WHITE, [0, 0.77, 0], 0.03),
              box([2.04, 0.26, 1.04], "#F4F4F4", [0, 0.63, 0], 0.03),
              box([2.06, 0.05, 1.06], GOLD, [0, 0.52, 0], 0.02)]
    return parts


def table(b):
    return b("WeddingTable", [("WeddingTable", None, [0, 0, 0], table_parts())])


def table_dressed(b):
    """The table with flowers down its middle, two candles and garlands at the skirt."""
    parts = table_parts()
    parts += [ellipsoid([0.45, 0.06, 0.14], LEAF, 4, 10).placed([0, 0.82, 0])]
    for i, x in enumerate((-0.32, -0.16, 0, 0.16, 0.32)):
        parts += flower([x, 0.88, 0.03 * (-1) ** i], BLOSSOM if i % 2 == 0 else WHITE, 0.07)
    for x in (-0.65, 0.65):
        parts += [post(0.07, 0.04, GOLD, [x, 0.8, 0], 10),
                  post(0.035, 0.24, CREAM, [x, 0.84, 0], 8),
                  ellipsoid([0.03, 0.05, 0.03], FLAME, 4, 6).placed([x, 1.12, 0])]
    for k in range(9):
        x = -0.9 + 0.225 * k
        parts.append(sphere(0.05, BLOSSOM if k % 2 == 0 else BLOSSOM_LIGHT, 4, 6).placed(
            [x, 0.5, -0.54]))
    return b("WeddingTableDressed", [("WeddingTableDressed", None, [0, 0, 0], parts)])


# -- decorations ------------------------------------------------------------------------------
def flower_arch(b):
    """A white arch 3 wide and 2.6 high, blossoms and leaves along its curve."""
    parts = []
    for x in (-1.3, 1.3):
        parts += [box([0.34, 0.12, 0.34], WHITE, [x, 0.06, 0], 0.03),
                  post(0.08, 1.6, WHITE, [x, 0.1, 0], 12)]
    radius, centre = 1.3, 1.7
    steps = 14
    for k in range(steps + 1):
        a = math.pi * k / steps
        x, y = radius * math.cos(a), centre + radius * math.sin(a) * 0.75
        parts.append(sphere(0.09, WHITE, 5, 8).placed([x, y, 0]))
        if k % 2 == 0:
            parts += flower([x, y + 0.06, -0.08], BLOSSOM if k % 4 == 0 else BLOSSOM_LIGHT, 0.1)
        else:
            parts.append(ellipsoid([0.14, 0.07, 0.1], LEAF, 4, 8).placed(
                [x, y, 0.06], rot_z(math.degrees(a))))
    for x in (-1.3, 1.3):
        parts += flower([x, 1.0, -0.1], BLOSSOM, 0.1) + flower([x, 0.6, -0.1], WHITE, 0.08)
    return b("FlowerArch", [("FlowerArch", None, [0, 0, 0], parts)])


def lanterns(b):
    """Two iron posts, each with a lantern hanging from its arm."""
    parts = []
    for x in (-0.7, 0.7):
        side = 1 if x > 0 else -1
        parts += [post(0.12, 0.06, IRON, [x, 0, 0], 10),
                  post(0.035, 1.9, IRON, [x, 0.05, 0], 8),
                  box([0.35, 0.035, 0.035], IRON, [x - side * 0.16, 1.9, 0], 0.01),
                  post(0.01, 0.12, IRON, [x - side * 0.3, 1.72, 0], 4),
                  box([0.2, 0.05, 0.2], IRON, [x - side * 0.3, 1.7, 0], 0.015),
                  box([0.16, 0.24, 0.16], LANTERN, [x - side * 0.3, 1.56, 0], 0.03),
                  sphere(0.05, CREAM, 4, 6).placed([x - side * 0.3, 1.56, 0]),
                  box([0.2, 0.04, 0.2], IRON, [x - side * 0.3, 1.42, 0], 0.015)]
    return b("Lanterns", [("Lanterns", None, [0, 0, 0], parts)])


def church_stand(b):
    """A white stand with a bowl of flowers, where the couple stops at the church."""
    parts = [box([0.6, 0.08, 0.6], WHITE, [0, 0.04, 0], 0.03),
             post(0.12, 0.9, WHITE, [0, 0.08, 0], 12),
             box([0.5, 0.06, 0.5], GOLD, [0, 1.0, 0], 0.02),
             ellipsoid([0.22, 0.08, 0.22], LEAF, 4, 10).placed([0, 1.08, 0])]
    for k in range(5):
        a = 2 * math.pi * k / 5
        parts += flower([0.12 * math.cos(a), 1.14, 0.12 * math.sin(a)],
                        BLOSSOM if k % 2 == 0 else WHITE, 0.07)
    return b("ChurchStand", [("ChurchStand", None, [0, 0, 0], parts)])


def church_door(b):
    """A church porch: two pillars, a gable and a wooden double door between them."""
    parts = [box([0.36, 2.4, 0.36], WALL, [x, 1.2, 0], 0.03) for x in (-1.0, 1.0)]
    parts += [box([0.46, 0.12, 0.46], TRIM, [x, 0.06, 0], 0.02) for x in (-1.0, 1.0)]
    parts += [box([2.7, 0.3, 0.5], WALL, [0, 2.55, 0], 0.04),
              box([2.8, 0.06, 0.56], TRIM, [0, 2.4, 0], 0.02)]
    for k in range(6):
        w = 2.4 - 0.42 * k
        parts.append(box([w, 0.12, 0.44], WALL if k % 2 == 0 else "#EFE6DA",
                         [0, 2.76 + 0.12 * k, 0], 0.02))
    parts.append(box([0.12, 0.5, 0.12], GOLD, [0, 3.7, 0], 0.02))
    parts.append(box([0.36, 0.1, 0.12], GOLD, [0, 3.78, 0], 0.02))
    for x in (-0.42, 0.42):
        parts += [box([0.8, 2.1, 0.08], WOOD, [x, 1.05, 0.02], 0.02),
                  box([0.6, 0.9, 0.03], "#A0714F", [x, 1.45, -0.03], 0.01),
                  sphere(0.04, GOLD, 4, 6).placed([x * 0.25, 1.05, -0.05])]
    return b("ChurchDoor", [("ChurchDoor", None, [0, 0, 0], parts)])


def aisle(b):
    """The church aisle's runner, 1 wide and 4.6 long, petals along its sides."""
    parts = [box([1.0, 0.012, 4.6], "#F5F5F5", [0, 0.006, 0], 0.004),
             box([0.8, 0.014, 4.6], CARPET, [0, 0.008, 0], 0.004)]
    for k in range(12):
        z = -2.2 + 0.4 * k
        for x in (-0.58, 0.58):
            parts.append(ellipsoid([0.05, 0.02, 0.04], BLOSSOM if k % 2 else BLOSSOM_LIGHT,
                                   3, 6).placed([x, 0.02, z]))
    return b("Aisle", [("Aisle", None, [0, 0, 0], parts)])


# -- the carpet -------------------------------------------------------------------------------
def carpet_segment(b):
    """One joint's piece: 1.2 wide, 1 long from the joint along +z, gold edges."""
    parts = [box([1.2, 0.02, 1.0], CARPET, [0, 0.01, 0.5], 0.008),
             box([0.06, 0.024, 1.0], CARPET_EDGE, [-0.57, 0.012, 0.5], 0.008),
             box([0.06, 0.024, 1.0], CARPET_EDGE, [0.57, 0.012, 0.5], 0.008)]
    return b("CarpetSegment", [("CarpetSegment", None, [0, 0, 0], parts)])


def carpet_roll(b):
    """The rolled end of the carpet, lying across it."""
    turn = rot_z(90)
    parts = [cylinder(0.14, 1.2, CARPET, 14).placed([0.6, 0.14, 0], turn),
             cylinder(0.145, 0.06, CARPET_EDGE, 14).placed([0.6, 0.14, 0], turn),
             cylinder(0.145, 0.06, CARPET_EDGE, 14).placed([-0.54, 0.14, 0], turn),
             cylinder(0.05, 1.21, "#8E1B1B", 10).placed([0.605, 0.14, 0], turn)]
    return b("CarpetRoll", [("CarpetRoll", None, [0, 0, 0], parts)])


# -- the chair base ----------------------------------------------------------------------------
def chair_base(b):
    """The mat where chairs appear, 2.4 x 2, a pallet under each pile and a crate behind them
    (+z, away from the camera, so it never hides the piles)."""
    parts = [box([2.4, 0.02, 2.0], MAT, [0, 0.01, 0], 0.01),
             box([2.2, 0.024, 1.8], "#CFE4F5", [0, 0.012, 0], 0.01)]
    for x in (-0.5, 0.5):
        parts += [box([0.62, 0.03, 0.62], "#B0895F", [x, 0.04, 0], 0.008)]
        for z in (-0.25, 0, 0.25):
            parts.append(box([0.6, 0.05, 0.1], "#A0774F", [x, 0.015, z], 0.006))
    for y in (0.12, 0.32, 0.52):
        parts.append(box([1.3, 0.16, 0.5], "#B0895F", [0, y, 0.8], 0.015))
    for x in (-0.62, 0, 0.62):
        parts.append(box([0.08, 0.64, 0.54], "#8A623E", [x, 0.32, 0.8], 0.01))
    return b("ChairBase", [("ChairBase", None, [0, 0, 0], parts)])


# -- the preparing room -------------------------------------------------------------------------
def room_walls(b):
    """The back wall 3 wide and 2 high (its middle at the origin, as the room's walls), with
    trim, and a gable that frames the doors."""
    parts = [box([3.0, 2.0, 0.2], WALL, [0, 0, 0], 0.03),
             box([3.1, 0.1, 0.26], TRIM, [0, 0.98, 0], 0.02),
             box([3.1, 0.16, 0.24], TRIM, [0, -0.92, 0], 0.02)]
    for x in (-1.45, 1.45):
        parts.append(box([0.2, 2.0, 2.6], WALL, [x, 0, -1.2], 0.03))
        parts.append(box([0.26, 0.1, 2.66], TRIM, [x, 0.98, -1.2], 0.02))
    return b("RoomWalls", [("RoomWalls", None, [0, 0, 0], parts)])


def room_door(b, side):
    """One door leaf, 0.9 x 2 (its middle at the origin), panelled, with a round handle on the
    side that meets the other leaf (side +1: at +x, for the left leaf)."""
    parts = [box([0.9, 2.0, 0.1], TRIM, [0, 0, 0], 0.02),
             box([0.66, 0.7, 0.12], "#D9B792", [0, 0.45, 0], 0.02),
             box([0.66, 0.8, 0.12], "#D9B792", [0, -0.45, 0], 0.02),
             sphere(0.05, GOLD, 4, 6).placed([side * 0.34, 0, -0.08])]
    return b("RoomDoor", [("RoomDoor", None, [0, 0, 0], parts)])


def start_pad(b):
    """The round pad in front of the table, 1.1 across, two rings on it."""
    parts = [cylinder(0.55, 0.03, PAD_RIM, 24).placed([0, 0, 0]),
             cylinder(0.48, 0.035, PAD, 24).placed([0, 0, 0])]
    for x, colour in ((-0.09, GOLD), (0.09, WHITE)):
        for k in range(12):
            a = 2 * math.pi * k / 12
            parts.append(sphere(0.035, colour, 3, 6).placed(
                [x + 0.17 * math.cos(a), 0.045, 0.17 * math.sin(a)]))
    return b("StartPad", [("StartPad", None, [0, 0, 0], parts)])


# -- money -----------------------------------------------------------------------------------
def money_stack(b):
    """A banded bundle of bills, 0.3 x 0.06 x 0.15 about its middle: two pale lines round its
    sides part it into sheets; a darker band across the middle and a lighter print with a mark
    at each end on the top bill. Sharp boxes, no undersides, few points: a pile has many of
    them and every point costs in each picture. The money piece entity is scaled to the
    bundle's size, so the model is built in its units."""
    top = MONEY_PIECE_SCALE[1] / 2
    sides = "+x -x +z -z"
    parts = [plain_box([0.3, 0.06, 0.15], BILL, sides + " +y")]
    for y in (-0.01, 0.01):
        parts.append(plain_box([0.302, 0.003, 0.152], BILL_EDGE, sides).placed([0, y, 0]))
    parts.append(plain_box([0.26, 0.0, 0.12], BILL_PRINT, "+y").placed([0, top + 0.001, 0]))
    for x in (-0.095, 0.095):
        mark = plain_box([0.03, 0.0, 0.03], BILL_MARK, "+y")
        parts.append(mark.placed([x, top + 0.002, 0], rot_y(45)))
    parts.append(plain_box([0.066, 0.064, 0.156], BILL_BAND, sides + " +y"))
    parts = [p.shrunk_for(MONEY_PIECE_SCALE) for p in parts]
    return b("MoneyStack", [("MoneyStack", None, [0, 0, 0], parts)])


# -- the tutorial ----------------------------------------------------------------------
def chevron(b):
    """A bold chevron pointing down, 0.9 wide and 0.8 high, its tip at the origin; an orange
    rim behind the yellow face, thick enough to read from above."""
    parts = []
    for side in (-1, 1):
        turn = rot_z(-side * 40)
        parts.append(box([0.24, 0.72, 0.2], ARROW_EDGE, [side * 0.22, 0.28, 0.02], 0.06, turn))
        parts.append(box([0.17, 0.66, 0.24], ARROW, [side * 0.22, 0.29, 0], 0.05, turn))
    parts.append(box([0.2, 0.2, 0.24], ARROW, [0, 0.06, 0], 0.06, rot_z(45)))
    return b("Chevron", [("Chevron", None, [0, 0, 0], parts)])


def models(static_model):
    """Model name -> a function giving its GLB bytes, for build.py's MODELS."""
    recipes = {
        "chair_seat_piece": chair_seat_piece, "chair_back_piece": chair_back_piece,
        "chair_leg_piece": chair_leg_piece, "chair_row": chair_row,
        "wedding_table": table, "wedding_table_dressed": table_dressed,
        "flower_arch": flower_arch, "lanterns": lanterns,
        "church_stand": church_stand, "church_door": church_door, "aisle": aisle,
        "carpet_segment": carpet_segment, "carpet_roll": carpet_roll,
        "chair_base": chair_base, "room_walls": room_walls,
        "room_door_left": lambda b: room_door(b, 1), "room_door_right": lambda b: room_door(b, -1),
        "start_pad": start_pad, "chevron": chevron, "money_stack": money_stack,
    }
    return {name: (lambda r: lambda: r(static_model))(recipe) for name, recipe in recipes.items()}
