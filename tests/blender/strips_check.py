"""The strips the library builds in Blender, checked on the mesh Blender
holds. Run by test_addon.py in a Blender of its own, so that a fault in the
library fails the run instead of ending it:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/strips_check.py
"""

import array
import math
import pathlib
import sys
import tempfile
import unittest

import bpy
from mathutils import Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()

# U of the columns of each strip kind (1 to 4 columns): the four bands.
U_BANDS = ((0.005, 0.101), (0.111, 0.207, 0.303), (0.313, 0.409, 0.505, 0.601),
           (0.611, 0.707, 0.803, 0.899, 0.995))
ROOT_V = 0.995
UV_TOLERANCE = 1e-4


def values(collection, attribute, width, code="f"):
    """An attribute of every element, as tuples of `width` (or plain values)."""
    flat = array.array(code, bytes(array.array(code).itemsize * len(collection) * width))
    collection.foreach_get(attribute, flat)
    if width == 1:
        return list(flat)
    return [tuple(flat[i:i + width]) for i in range(0, len(flat), width)]


def vectors(collection, attribute):
    return [Vector(v) for v in values(collection, attribute, 3)]


def in_band(u, band):
    return any(abs(u - column) <= UV_TOLERANCE for column in band)


class Snapshot:
    """The strip mesh as Blender holds it, its positions in world space."""

    def __init__(self, strip):
        mesh = strip.data
        bpy.context.view_layer.update()
        self.counts = (len(mesh.vertices), len(mesh.edges), len(mesh.loops), len(mesh.polygons))
        self.positions = [strip.matrix_world @ v for v in vectors(mesh.vertices, "co")]
        self.edges = values(mesh.edges, "vertices", 2, "i")
        self.corners = values(mesh.loops, "vertex_index", 1, "i")
        self.loop_starts = values(mesh.polygons, "loop_start", 1, "i")
        self.normals = vectors(mesh.polygons, "normal")
        self.centres = vectors(mesh.polygons, "center")
        self.uvs = values(mesh.uv_layers[0].data, "uv", 2) if mesh.uv_layers else []
        self.positions_only = strip.strandloom_strip.positions_only

    def same_topology(self, other):
        return (self.counts, self.edges, self.corners, self.loop_starts) == \
            (other.counts, other.edges, other.corners, other.loop_starts)

    def largest_move(self, other, offset=Vector()):
        return max((a - b - offset).length for a, b in zip(self.positions, other.positions))

    def root_vertices(self):
        return sorted({v for v, uv in zip(self.corners, self.uvs) if abs(uv[1] - ROOT_V) <= UV_TOLERANCE})

    def polygon_uvs(self):
        ends = self.loop_starts[1:] + [len(self.corners)]
        return [self.uvs[start:end] for start, end in zip(self.loop_starts, ends)]

    def bands_of_polygons(self):
        """The U band of every polygon, or -1 for one whose corners are not
        all column U values of one band."""
        return [next((k for k, band in enumerate(U_BANDS) if all(in_band(u, band) for u, _ in corners)), -1)
                for corners in self.polygon_uvs()]


def strips_of(scalp, **settings):
    return Snapshot(strandloom.hair_to_strips(scalp, **settings))


class StripMeshTest(unittest.TestCase):
    """One build on a plain scalp and one on a scalp painted for columns."""

    @classmethod
    def setUpClass(cls):
        scenes.empty_scene()
        cls.scalp = scenes.hair_scalp("Scalp")
        cls.strip = strandloom.hair_to_strips(cls.scalp)
        cls.built = Snapshot(cls.strip)
        cls.weighted_scalp = scenes.hair_scalp("Painted", location=(4.0, 0.0, 0.0), seed=2)
        scenes.paint_column_group(cls.weighted_scalp)
        cls.weighted = strips_of(cls.weighted_scalp, column_group=scenes.COLUMN_GROUP)

    def test_the_mesh_has_the_counts_the_library_returned(self):
        for snapshot, strip_name in ((self.built, "Scalp_strips"), (self.weighted, "Painted_strips")):
            strip = bpy.data.objects[strip_name]
            with self.subTest(strip=strip_name):
                self.assertGreater(snapshot.counts[0], 0)
                self.assertEqual(tuple(strip.strandloom_strip.counts), snapshot.counts)
                self.assertFalse(strip.data.validate(verbose=True), "Blender had to correct the strip mesh")
                self.assertTrue(all(math.isfinite(c) for p in snapshot.positions for c in p))

    def test_one_strip_per_hair_with_roots_on_the_scalp(self):
        roots = self.built.root_vertices()
        # Two columns: three root vertices per strip.
        self.assertEqual(len(roots), 3 * 300)
        radii = [self.built.positions[v].length for v in roots]
        self.assertLess(max(abs(r - 1.0) for r in radii), 0.03)

    def test_strips_face_away_from_the_scalp(self):
        facing = [n.dot(c.normalized()) > 0.0 for n, c in zip(self.built.normals, self.built.centres)]
        self.assertGreater(sum(facing) / len(facing), 0.95)

    def test_uvs_lie_in_the_band_of_each_strip_kind(self):
        plain = self.built.bands_of_polygons()
        self.assertEqual(set(plain), {1}, "two-column strips use the second band only")
        weighted = self.weighted.bands_of_polygons()
        self.assertNotIn(-1, weighted, "every polygon keeps to one band")
        # The weight a hair takes from its nearest scalp vertices stays below
        # theirs, so the fullest quarter reaches four columns only near a vertex.
        self.assertLessEqual({0, 1, 2}, set(weighted), "the painted quarters give several kinds")
        for snapshot in (self.built, self.weighted):
            self.assertTrue(all(0.005 - 1e-5 <= v <= 0.995 + 1e-5 for _, v in snapshot.uvs))


class ChildHairTest(unittest.TestCase):
    """A scalp whose hair has interpolated children."""

    def test_strips_of_a_scalp_with_child_hairs(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Children", hairs=100)
        hair = scalp.particle_systems[0].settings
        scenes.give_children(hair, 3, rendered=True)
        strip = strandloom.hair_to_strips(scalp)
        built = Snapshot(strip)
        self.assertFalse(strip.data.validate(verbose=True), "Blender had to correct the strip mesh")
        roots = built.root_vertices()
        self.assertGreaterEqual(len(roots), 3 * 100, "a strip of two columns at least for every parent hair")
        self.assertLess(max(abs(built.positions[v].length - 1.0) for v in roots), 0.03)


class RebuildTest(unittest.TestCase):
    """A second run after a change: in place when the topology stays."""

    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        self.before = strips_of(self.scalp)

    def test_a_moved_scalp_moves_the_strips_in_place(self):
        offset = Vector((0.5, -0.25, 0.125))
        self.scalp.location += offset
        after = strips_of(self.scalp)
        self.assertTrue(after.positions_only)
        self.assertTrue(after.same_topology(self.before))
        self.assertLess(after.largest_move(self.before, offset), 1e-4)

    def test_setting_changes(self):
        # setting changes, whether the topology stays and the mesh is updated in place
        cases = (
            ({"root_width": 0.06, "middle_width": 0.08}, True),
            ({"bow": 0.0}, True),
            ({"columns": 4}, False),
            ({"points_per_hair": 8}, False),
        )
        for change, in_place in cases:
            with self.subTest(change=change):
                self.setUp()
                after = strips_of(self.scalp, **change)
                self.assertEqual(after.positions_only, in_place)
                self.assertEqual(after.same_topology(self.before), in_place)
                self.assertNotEqual(after.positions, self.before.positions)

    def test_a_wider_root_widens_the_root_rows(self):
        after = strips_of(self.scalp, root_width=0.024 * 2.5)
        roots = self.before.root_vertices()
        # Two columns: each root row is three consecutive vertices, side to side.
        for first in roots[::3]:
            before = (self.before.positions[first] - self.before.positions[first + 2]).length
            wider = (after.positions[first] - after.positions[first + 2]).length
            self.assertAlmostEqual(wider, 2.5 * before, delta=1e-3 * wider)

    def test_a_reopened_file_gives_the_same_strips(self):
        with tempfile.TemporaryDirectory() as folder:
            path = str(pathlib.Path(folder) / "strips.blend")
            bpy.ops.wm.save_as_mainfile(filepath=path)
            bpy.ops.wm.open_mainfile(filepath=path)
        again = strips_of(bpy.data.objects["Scalp"])
        self.assertTrue(again.same_topology(self.before))
        self.assertLess(again.largest_move(self.before), 1e-5)
        self.assertEqual(again.uvs, self.before.uvs)


class PreviewTest(unittest.TestCase):
    """A picture of both scalps with their strips, for a person to look at."""

    def test_render_preview(self):
        scenes.empty_scene()
        plain = scenes.hair_scalp("Scalp", hairs=900, location=(-1.4, 0.0, 0.0))
        painted = scenes.hair_scalp("Painted", hairs=900, location=(1.4, 0.0, 0.0), seed=2)
        scenes.paint_column_group(painted)
        # Shorter hair and wider cards than the checks use, so that the
        # picture shows the cards' width profile and bow.
        for scalp in (plain, painted):
            hair = scalp.particle_systems[0].settings
            hair.normal_factor, hair.tangent_factor = 0.16, 0.12
        cards = dict(root_width=0.07, middle_width=0.1, tip_width=0.016, bow=0.6)
        strandloom.hair_to_strips(plain, **cards)
        strandloom.hair_to_strips(painted, column_group=scenes.COLUMN_GROUP, closed=True, **cards)
        for scalp in (plain, painted):
            scalp.show_instancer_for_render = True
            scalp.particle_systems[0].settings.render_type = 'NONE'
        scene = bpy.context.scene
        camera = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
        scene.collection.objects.link(camera)
        camera.location = (0.0, -9.5, 3.2)
        camera.rotation_euler = (math.radians(73), 0.0, 0.0)
        scene.camera = camera
        scene.render.engine = 'BLENDER_WORKBENCH'
        scene.render.resolution_x, scene.render.resolution_y = 640, 360
        scene.render.resolution_percentage = 100
        scenes.OUT_DIR.mkdir(parents=True, exist_ok=True)
        scene.render.filepath = str(scenes.OUT_DIR / "preview.png")
        bpy.ops.render.render(write_still=True)
        self.assertGreater((scenes.OUT_DIR / "preview.png").stat().st_size, 0)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
