"""Prints, as C++ table rows, the bone frames and rolls the running Blender
computes (Bone.MatrixFromAxisRoll, Bone.AxisRollFromMatrix) for directions
near -Y and elsewhere, for tests/math/bone_roll_builds_test.cpp:

    blender -b --factory-startup --python tools/probe_bone_rolls.py
    build/bpy-4.5/bin/python tools/probe_bone_rolls.py"""

import math
import struct

import bpy


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def literal(value):
    text = repr(f32(value))
    return (text if ("e" in text or "." in text or "n" in text) else text + ".0") + "f"


# Directions given to the host, before its normalise.
DIRECTIONS = [
    (0.0, -1.0, 0.0), (0.0, -0.99999994, 0.0), (1e-2, -1.0, 0.0), (6e-3, -1.0, 4e-3),
    (3e-3, -1.0, -2e-3), (1e-3, -1.0, 0.0), (-5e-4, -1.0, 5e-4), (3e-4, -1.0, 0.0),
    (2e-4, -1.0, 2e-4), (0.0, -1.0, -1e-4), (1e-5, -1.0, 1e-5), (1e-7, -1.0, -3e-7),
    (0.1, -0.99, 0.05), (1.0, 0.0, 0.0), (0.0, 0.0, -1.0), (0.3, 0.4, -0.5), (0.0, 1.0, 0.0),
]
ROLLS = [0.0, 0.7, -2.5]


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def rotation(axis, angle):
    # Rows of the rotation by angle about the unit axis, in double.
    x, y, z = axis
    c, s = math.cos(angle), math.sin(angle)
    t = 1 - c
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def frame(direction, roll):
    # A rotation whose column 1 is the unit direction, turned by roll about it,
    # built without the host so that every build reads the same matrix.
    d = unit(direction)
    axis = [d[2], 0.0, -d[0]]  # +Y x d
    s = math.sqrt(axis[0] ** 2 + axis[2] ** 2)
    swing = rotation([axis[0] / s, 0.0, axis[2] / s], math.atan2(s, d[1])) if s > 0 else (
        rotation([0.0, 0.0, 1.0], math.pi) if d[1] < 0 else rotation([0.0, 1.0, 0.0], 0.0))
    twist = rotation(d, roll)
    return [[sum(twist[i][k] * swing[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


from mathutils import Matrix, Vector  # noqa: E402

print("// Blender", bpy.app.version_string)
print("// MatrixFromAxisRoll: direction, roll, columns of the frame")
for direction in DIRECTIONS:
    for roll in ROLLS:
        m = bpy.types.Bone.MatrixFromAxisRoll(Vector(direction), roll)
        cols = ", ".join("{" + ", ".join(literal(m[r][c]) for r in range(3)) + "}" for c in range(3))
        print("{{%s}, %s, {%s}}," % (", ".join(literal(c) for c in direction), literal(roll), cols))
print("// AxisRollFromMatrix: columns of the matrix, roll")
for direction in DIRECTIONS:
    for roll in ROLLS:
        rows32 = [[f32(v) for v in row] for row in frame(direction, roll)]
        _, got = bpy.types.Bone.AxisRollFromMatrix(Matrix(rows32))
        cols = ", ".join("{" + ", ".join(literal(rows32[r][c]) for r in range(3)) + "}" for c in range(3))
        print("{{%s}, %s}," % (cols, literal(got)))
