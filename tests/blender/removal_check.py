"""Close-hair removal in Blender: the same hairs go wherever the head stands
and however it is turned. Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/removal_check.py
"""

import array
import math
import pathlib
import sys
import unittest

import bpy
from mathutils import Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()

HAIRS = 1500
ROOT_V = 0.995
UV_TOLERANCE = 1e-4
# Kept roots are matched in the head's own space to this distance (the
# sphere's radius is 1).
ROOT_TOLERANCE = 1e-4


def kept_roots(head, location=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0)):
    """The roots of the strips that a first build with close-hair removal
    leaves on the head placed so, in the head's own space: the vertices of
    each strip's root row. The head is the same object each time (Blender
    grows other hair on a new one), and its strip object is made anew."""
    for strip in [o for o in bpy.data.objects if o is not head]:
        bpy.data.objects.remove(strip)
    head.location = location
    head.rotation_euler = rotation
    bpy.context.view_layer.update()
    strip = strandloom.hair_to_strips(head, remove_close_hairs=True)
    mesh = strip.data
    corners = array.array("i", bytes(4 * len(mesh.loops)))
    mesh.loops.foreach_get("vertex_index", corners)
    uvs = array.array("f", bytes(8 * len(mesh.loops)))
    mesh.uv_layers[0].data.foreach_get("uv", uvs)
    roots = sorted({v for i, v in enumerate(corners) if abs(uvs[2 * i + 1] - ROOT_V) <= UV_TOLERANCE})
    to_head = head.matrix_world.inverted() @ strip.matrix_world
    return [to_head @ Vector(mesh.vertices[v].co) for v in roots]


def unmatched(roots, others):
    """How many of roots have no root of others within the tolerance."""
    return sum(1 for r in roots if min((r - o).length for o in others) > ROOT_TOLERANCE)


class HeadPlacementTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenes.empty_scene()
        cls.head = scenes.hair_scalp("Head", hairs=HAIRS)
        cls.at_origin = kept_roots(cls.head)

    def test_the_removal_leaves_out_some_hairs_and_keeps_most(self):
        # Two columns: three root vertices per strip.
        self.assertLess(len(self.at_origin), 3 * HAIRS)
        self.assertGreater(len(self.at_origin), 3 * HAIRS // 2)

    def test_the_same_hairs_go_on_a_moved_and_a_turned_head(self):
        placements = (
            ("moved 1 m", dict(location=(1.0, 0.0, 0.0))),
            ("turned 90 degrees", dict(rotation=(0.0, 0.0, math.radians(90)))),
            ("turned 45 degrees and moved", dict(location=(0.3, -2.0, 0.5), rotation=(math.radians(45), 0.0, 0.0))),
        )
        for what, placement in placements:
            with self.subTest(what):
                roots = kept_roots(self.head, **placement)
                self.assertEqual((len(roots), unmatched(roots, self.at_origin), unmatched(self.at_origin, roots)),
                                 (len(self.at_origin), 0, 0))


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
