"""The library's bone rolls against the running Blender's own: for
directions near -Y, where Blender 3.0 changed its routine, and elsewhere,
the roll export reads what Bone.AxisRollFromMatrix reads, from Blender's own
frames (Bone.MatrixFromAxisRoll) and from rotations built apart from it.
The pose proxies' quaternion is the one Blender takes of the same pose
matrix (Matrix.to_quaternion), mirrored and scaled poses among them, where
3.4 and later part from 2.80.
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


# Pose rotations (half turns and near ones, where the quaternion routines
# branch) and scales (mirrored ones give a negative determinant).
POSE_ROTATIONS = (((1, 0, 0), 0.5), ((1, 2, 3), 1.0), ((0, 0, 1), math.pi), ((1, 1, 0), math.pi),
                  ((0.3, 0.2, -0.9), 3.1), ((-1, 0.1, 0.2), 3.12), ((0.1, 0.1, 1), 3.139))
POSE_SCALES = ((1, 1, 1), (2, 0.5, 3), (-1, 1, 1), (1, -1, -1), (-1, -1, -1), (-0.5, 2, 1))


class PoseQuaternionsInBlender(unittest.TestCase):
    """The pose export writes the proxy's rotation_quaternion from the pose
    matrix as this Blender's own to_quaternion takes it. (The export reads
    records, so it runs only by this Blender's own layouts; the 2.80 routine
    is left to the unit tests.)"""

    @classmethod
    def setUpClass(cls):
        cls.lib = library.load()
        cls.copy_pose = cls.lib.export("ΔΔ骨骼三物体3")
        cls.copy_pose.restype = None
        cls.copy_pose.argtypes = [ctypes.c_uint64] * 8
        arm = bpy.data.armatures.new("quat_rig")
        cls.rig = bpy.data.objects.new("quat_rig", arm)
        bpy.context.scene.collection.objects.link(cls.rig)
        bpy.context.view_layer.objects.active = cls.rig
        bpy.ops.object.mode_set(mode="EDIT")
        bone = arm.edit_bones.new("quat_bone")
        bone.head, bone.tail = (0.0, 0.0, 0.0), (0.0, 0.0, 1.0)
        bpy.ops.object.mode_set(mode="OBJECT")
        cls.proxies = []
        for name in ("rest_head", "pose_head", "pose", "channel", "rest"):
            proxy = bpy.data.objects.new("quat_" + name, None)
            bpy.context.scene.collection.objects.link(proxy)
            cls.proxies.append(proxy)

    def pose_quaternions(self, axis, angle, scale):
        channel = self.rig.pose.bones["quat_bone"]
        channel.rotation_mode = "QUATERNION"
        channel.rotation_quaternion = Matrix.Rotation(angle, 3, Vector(axis).normalized()).to_quaternion()
        channel.scale = scale
        bpy.context.view_layer.update()
        self.proxies[2].rotation_mode = "QUATERNION"
        rest_head, pose_head, pose, matrix, rest = (p.as_pointer() for p in self.proxies)
        self.copy_pose(rest_head, pose_head, 0, pose, matrix, rest, 0, channel.as_pointer())
        return tuple(self.proxies[2].rotation_quaternion), tuple(channel.matrix.to_quaternion())

    def test_the_proxy_takes_blenders_quaternion_of_the_pose(self):
        found = []
        for axis, angle in POSE_ROTATIONS:
            for scale in POSE_SCALES:
                got, host = self.pose_quaternions(axis, angle, scale)
                if max(abs(a - b) for a, b in zip(got, host)) > 1e-7:
                    found.append(f"{axis} {angle} {scale}: {got} != {host}")
        print(f"Blender {bpy.app.version_string}: {len(POSE_ROTATIONS) * len(POSE_SCALES) - len(found)} of "
              f"{len(POSE_ROTATIONS) * len(POSE_SCALES)} pose quaternions as Blender's")
        self.assertEqual(found, [])


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
