"""The library's bone rolls against the running Blender's own: for
directions near -Y, where Blender 3.0 changed its routine, and elsewhere,
the roll export reads what Bone.AxisRollFromMatrix reads, from Blender's own
frames (Bone.MatrixFromAxisRoll) and from rotations built apart from it.
Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/roll_check.py
"""

import ctypes
import math
import pathlib
import sys
import unittest

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import library  # noqa: E402

_f3 = ctypes.c_float * 3
_f9 = ctypes.c_float * 9
ROLLS = (0.0, 0.7, -2.5, 3.0)
TOLERANCE = 2e-5


def directions():
    """Directions near -Y on rings of shrinking radius, then some elsewhere."""
    for radius in (1e-2, 6.1e-3, 3e-3, 1e-3, 5e-4, 3e-4, 2.5e-4, 2e-4, 1e-4, 1e-5, 0.0):
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            yield Vector((radius * math.cos(a), -1.0, radius * math.sin(a)))
    for d in ((1, 0, 0), (0, 0, -1), (0.3, 0.4, -0.5), (0, 1, 0), (-0.2, -0.9, 0.1), (0.05, -0.99, -0.02)):
        yield Vector(d)


def host_layout(m):
    """The 3x3 matrix as Blender stores it: column by column."""
    return _f9(*[m[r][c] for c in range(3) for r in range(3)])


def distance(a, b):
    return abs(math.remainder(a - b, 2 * math.pi))


class RollsInBlender(unittest.TestCase):
    def setUp(self):
        self.lib = library.load()
        self.roll_of = self.lib.export("mat3_to_vec_roll_EXP")
        self.roll_of.restype = ctypes.c_float
        self.roll_of.argtypes = [ctypes.POINTER(ctypes.c_float)] * 3

    def library_roll(self, m):
        vec, roll = _f3(), ctypes.c_float(9.0)
        self.roll_of(host_layout(m), vec, ctypes.byref(roll))
        return roll.value

    def matrices(self):
        """(what, matrix) pairs: Blender's frames, and rotations of the same
        directions built with mathutils' own axis-angle matrices."""
        for d in directions():
            for roll in ROLLS:
                yield f"frame {tuple(d)} roll {roll}", bpy.types.Bone.MatrixFromAxisRoll(d, roll)
                n = d.normalized()
                swing = Vector((0, 1, 0)).rotation_difference(n).to_matrix()
                yield f"rotation {tuple(d)} roll {roll}", Matrix.Rotation(roll, 3, n) @ swing

    def mismatches(self):
        found = []
        for what, m in self.matrices():
            _, host_roll = bpy.types.Bone.AxisRollFromMatrix(m)
            if distance(self.library_roll(m), host_roll) > TOLERANCE:
                found.append(what)
        return found

    def test_the_roll_export_reads_blenders_rolls(self):
        total = sum(1 for _ in self.matrices())
        found = self.mismatches()
        print(f"Blender {bpy.app.version_string}: {total - len(found)} of {total} rolls as Blender's")
        self.assertEqual(found, [])

    def test_the_280_routine_parts_from_this_blender_near_minus_y(self):
        """The library follows the host build it was told: told 2.80, it reads
        other rolls near -Y here."""
        select = self.lib.export("iΔ宿主版本")
        running = bpy.app.version[0] * 100 + bpy.app.version[1]
        self.assertEqual(select(280), 1)
        try:
            found = self.mismatches()
        finally:
            self.assertEqual(select(running), 1)
        print(f"told 2.80 in Blender {bpy.app.version_string}: {len(found)} rolls not as Blender's")
        self.assertGreater(len(found), 0)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
