"""Writes glTF 2.0 binary files (.glb) from plain Python lists, with no third-party package.

Everything is authored in the game's scene coordinates (+x right, +y up, +z forward, left
handed); glTF is right handed with +x to a model's left, so the writer mirrors x on the way out
(positions, normals, translations; rotations become (x, -y, -z, w)). Readers that mirror back
see exactly what the recipes built. Output is deterministic: the same recipe gives the same
bytes, which `make test` relies on.

Indices and points are written in the engine's compact form (engine/render/impl/word_deltas.h):
each 16 or 32-bit word stored as its difference from the word one index or one vertex before,
which the download's compression then packs several times tighter. Lossless, same length.
"""

import json
import struct

FLOAT, BYTE, UBYTE, SHORT, USHORT = 5126, 5120, 5121, 5122, 5123
# Skinned meshes keep their points in this many metres a step (a quarter millimetre).
POSITION_UNIT = 1.0 / 4096
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
WORD_DELTAS = "VENUE_word_deltas"


def word_deltas(data, word_size, distance):
    """Each little-endian word of `data` as its difference (modulo the word's range) from the
    word `distance` bytes before it; the first `distance` bytes stay as they are."""
    fmt = "<%d%s" % (len(data) // word_size, "H" if word_size == 2 else "I")
    words = struct.unpack(fmt, data)
    back, mask = distance // word_size, (1 << (8 * word_size)) - 1
    return struct.pack(fmt, *[(w - (words[i - back] if i >= back else 0)) & mask
                              for i, w in enumerate(words)])


def mirror_vec(v):
    return [-v[0], v[1], v[2]]


def mirror_quat(q):
    return [q[0], -q[1], -q[2], q[3]]


def mat4_mirrored(m):
    """A column-major 4x4 matrix conjugated by the x mirror: S * M * S."""
    out = list(m)
    for col in range(4):
        for row in range(4):
            sign = (-1 if row == 0 else 1) * (-1 if col == 0 else 1)
            out[col * 4 + row] = m[col * 4 + row] * sign
    return out


def clean(x):
    """Rounds to float32 and folds -0 into 0, so text and binary stay stable."""
    f = struct.unpack("<f", struct.pack("<f", x))[0]
    return 0.0 if f == 0 else f


def short(x):
    """A number for the JSON text: six significant digits are plenty for a placement."""
    f = float("%.6g" % x)
    return 0.0 if f == 0 else f


class GlbWriter:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "venue art recipes"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}
        self.blob = bytearray()
        self._times = {}
        self.quantized = False
        self.coded = False

    # -- raw data -------------------------------------------------------------------------
    def _view(self, data, target=None, deltas=None):
        """deltas: (word size, distance) to store the view in the compact form."""
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)}
        if target:
            view["target"] = target
        if deltas:
            data = word_deltas(data, *deltas)
            view["extensions"] = {WORD_DELTAS: {"wordSize": deltas[0], "distance": deltas[1]}}
            self.coded = True
        self.blob.extend(data)
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def _accessor(self, view, ctype, count, type_, normalized=False, minmax=None):
        acc = {"bufferView": view, "componentType": ctype, "count": count, "type": type_}
        if normalized:
            acc["normalized"] = True
        if minmax:
            acc["min"], acc["max"] = minmax
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def floats(self, rows, type_, target=None, minmax=False, deltas=False):
        """deltas: store each float's bits as their difference from the row before's."""
        width = len(rows[0])
        flat = [clean(x) for row in rows for x in row]
        data = struct.pack("<%df" % len(flat), *flat)
        mm = None
        if minmax:
            mm = ([min(r[i] for r in rows) for i in range(width)],
                  [max(r[i] for r in rows) for i in range(width)])
            # Rounded outwards, so the bounds still hold every value.
            mm = ([short(x - abs(x) * 1e-5 - 1e-7) for x in mm[0]],
                  [short(x + abs(x) * 1e-5 + 1e-7) for x in mm[1]])
        view = self._view(data, target, (4, 4 * width) if deltas else None)
        return self._accessor(view, FLOAT, len(rows), type_, minmax=mm)

    def normals(self, rows):
        """Unit vectors as signed bytes (KHR_mesh_quantization), each padded to four bytes."""
        data = bytearray()
        for n in rows:
            data += struct.pack("<3bx", *[max(-127, min(127, round(c * 127))) for c in n])
        view = self._view(bytes(data), ARRAY_BUFFER)
        self.doc["bufferViews"][view]["byteStride"] = 4
        self.quantized = True
        return self._accessor(view, BYTE, len(rows), "VEC3", normalized=True)

    def positions(self, rows, unit):
        """Points as signed shorts counting `unit` metres (KHR_mesh_quantization), each padded
        to eight bytes; the skin's inverse bind matrices scale them back."""
        data = bytearray()
        ints = [[int(round(c / unit)) for c in p] for p in rows]
        for q in ints:
            if any(abs(c) > 32767 for c in q):
                raise ValueError("a point beyond the quantized range")
            data += struct.pack("<3hxx", *q)
        view = self._view(bytes(data), ARRAY_BUFFER, (2, 8))
        self.doc["bufferViews"][view]["byteStride"] = 8
        self.quantized = True
        mm = ([min(q[i] for q in ints) for i in range(3)], [max(q[i] for q in ints) for i in range(3)])
        return self._accessor(view, SHORT, len(rows), "VEC3", minmax=mm)

    def ubytes(self, rows, type_, normalized):
        flat = [int(x) for row in rows for x in row]
        data = struct.pack("<%dB" % len(flat), *flat)
        return self._accessor(self._view(data, ARRAY_BUFFER), UBYTE, len(rows), type_,
                              normalized=normalized)

    def indices(self, tris):
        flat = [i for t in tris for i in t]
        data = struct.pack("<%dH" % len(flat), *flat)
        return self._accessor(self._view(data, ELEMENT_ARRAY_BUFFER, (2, 2)), USHORT, len(flat),
                              "SCALAR")

    # -- document parts ----------------------------------------------------------------------
    def material(self, name, rgba):
        self.doc["materials"].append({"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [short(c) for c in rgba], "metallicFactor": 0.0,
            "roughnessFactor": 1.0}})
        return len(self.doc["materials"]) - 1

    def mesh(self, name, primitives):
        """primitives: dicts with positions, normals, colors (0..255 rgba), tris, material and,
        for skinned meshes, joints and weights (four each, weights 0..255 summing to 255)."""
        prims = []
        for p in primitives:
            points = [mirror_vec(v) for v in p["positions"]]
            attrs = {
                "POSITION": self.positions(points, POSITION_UNIT) if "joints" in p else
                self.floats(points, "VEC3", ARRAY_BUFFER, minmax=True, deltas=True),
                "NORMAL": self.normals([mirror_vec(n) for n in p["normals"]]),
                "COLOR_0": self.ubytes(p["colors"], "VEC4", True),
            }
            if "joints" in p:
                attrs["JOINTS_0"] = self.ubytes(p["joints"], "VEC4", False)
                attrs["WEIGHTS_0"] = self.ubytes(p["weights"], "VEC4", True)
            # The mirror turns the windings round; put them back.
            tris = [(a, c, b) for a, b, c in p["tris"]]
            prims.append({"attributes": attrs, "indices": self.indices(tris),
                          "material": p["material"], "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, translation=None, rotation=None, scale=None, mesh=None, skin=None,
             children=None):
        n = {"name": name}
        if children:
            n["children"] = list(children)
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        if translation and any(translation):
            n["translation"] = [short(x) for x in mirror_vec(translation)]
        if rotation and list(rotation) != [0, 0, 0, 1]:
            n["rotation"] = [short(x) for x in mirror_quat(rotation)]
        if scale and list(scale) != [1, 1, 1]:
            n["scale"] = [short(x) for x in scale]
        self.doc["nodes"].append(n)
        return len(self.doc["nodes"]) - 1

    def set_children(self, node, children):
        if children:
            self.doc["nodes"][node]["children"] = list(children)

    def root(self, node):
        self.doc["scenes"][0]["nodes"].append(node)

    def skin(self, name, joints, inverse_binds):
        """Inverse bind matrices for points in metres; they take the skinned meshes' quantized
        points (mesh() writes them in POSITION_UNIT steps)."""
        scaled = []
        for m in inverse_binds:
            m = list(m)
            for k in range(12):
                m[k] *= POSITION_UNIT  # the first three columns: M * scale(unit)
            scaled.append(m)
        acc = self.floats([mat4_mirrored(m) for m in scaled], "MAT4")
        self.doc.setdefault("skins", []).append(
            {"name": name, "joints": list(joints), "inverseBindMatrices": acc})
        return len(self.doc["skins"]) - 1

    def animation(self, name, channels):
        """channels: (node, path, times, values) with path "rotation" or "translation". A clip's
        keys share one buffer view (and its channels their key times), which keeps the file's
        text, and so its reading, short; interpolation is glTF's default, linear."""
        anim = {"name": name, "samplers": [], "channels": []}
        outputs = []  # (byte offset in the clip's view, count, type)
        data = bytearray()
        for node, path, times, values in channels:
            if path == "rotation":
                values = [mirror_quat(q) for q in values]
                type_ = "VEC4"
            else:
                values = [mirror_vec(v) for v in values]
                type_ = "VEC3"
            key = tuple(times)
            if key not in self._times:
                self._times[key] = self.floats([[x] for x in times], "SCALAR", minmax=True)
            flat = [clean(x) for row in values for x in row]
            outputs.append((len(data), len(values), type_))
            data += struct.pack("<%df" % len(flat), *flat)
            anim["samplers"].append({"input": self._times[key]})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1,
                                     "target": {"node": node, "path": path}})
        view = self._view(bytes(data))
        for sampler, (offset, count, type_) in zip(anim["samplers"], outputs):
            sampler["output"] = self._accessor(view, FLOAT, count, type_)
            if offset:
                self.doc["accessors"][sampler["output"]]["byteOffset"] = offset
        self.doc.setdefault("animations", []).append(anim)

    def bytes(self):
        while len(self.blob) % 4:
            self.blob.append(0)
        self.doc["buffers"] = [{"byteLength": len(self.blob)}]
        for key in ("materials", "meshes"):
            if not self.doc[key]:
                del self.doc[key]
        extensions = ((["KHR_mesh_quantization"] if self.quantized else []) +
                      ([WORD_DELTAS] if self.coded else []))
        if extensions:
            self.doc["extensionsUsed"] = extensions
            self.doc["extensionsRequired"] = list(extensions)
        text = json.dumps(self.doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        out = bytearray()
        total = 12 + 8 + len(text) + 8 + len(self.blob)
        out += struct.pack("<III", 0x46546C67, 2, total)
        out += struct.pack("<II", len(text), 0x4E4F534A) + text
        out += struct.pack("<II", len(self.blob), 0x004E4942) + self.blob
        return bytes(out)
