"""The strips as an artist meets them in Blender: child hairs where Blender
draws them, UVs inside their atlas bands, painted groups that act as
painted, strips that follow a moved and turned head, and hair of length 0.
Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/hair_truth_check.py
"""

import contextlib
import io
import math
import os
import pathlib
import sys
import tempfile
import unittest

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402
# The strip mesh as Blender holds it, and the add-on registered once.
from strips_check import U_BANDS, Snapshot, strandloom  # noqa: E402
from strandloom import request, settings  # noqa: E402


def sphere_scalp(name, hairs=400, length=0.5, tangent=0.0, seed=1):
    """The test sphere with hair along its face normals unless `tangent`
    leans it along the surface."""
    return scenes.hair_scalp(name, hairs=hairs, seed=seed, length=length, tangent=tangent)


def world_positions(strip):
    return [strip.matrix_world @ v.co for v in strip.data.vertices]


def capture_output(function):
    """Runs function with the process's standard output caught (the library
    prints there); gives (its result, the text)."""
    with tempfile.TemporaryFile(mode="w+b") as caught:
        sys.stdout.flush()
        saved = os.dup(1)
        os.dup2(caught.fileno(), 1)
        try:
            with contextlib.redirect_stdout(io.StringIO()) as python_text:
                result = function()
        finally:
            sys.stdout.flush()
            os.dup2(saved, 1)
            os.close(saved)
        caught.seek(0)
        return result, caught.read().decode("utf-8", "replace") + python_text.getvalue()


def root_rows(snapshot):
    """The root row of every strip, in strip order: a run of consecutive
    vertex indices, one more than its columns."""
    runs = []
    for v in snapshot.root_vertices():
        if runs and v == runs[-1][-1] + 1:
            runs[-1].append(v)
        else:
            runs.append([v])
    return runs


def strip_kinds(snapshot):
    """The column count of every strip."""
    return [len(run) - 1 for run in root_rows(snapshot)]


class ChildStrandsTest(unittest.TestCase):
    """Strips of interpolated children root where Blender draws the children,
    on the scalp's surface, wherever the scalp is put."""

    def test_child_roots_on_a_moved_turned_scaled_and_parented_scalp(self):
        cases = ("at the origin", "moved, turned and scaled", "parented", "half of them shown")
        for case in cases:
            with self.subTest(case=case):
                scenes.empty_scene()
                scalp = scenes.hair_scalp("Scalp", hairs=60)
                hair = scalp.particle_systems[0].settings
                scenes.give_children(hair, 10, rendered=True)
                if case != "at the origin":
                    scalp.location = (1.5, -0.5, 0.25)
                    scalp.rotation_euler = (0.3, 0.7, 1.1)
                    scalp.scale = (1.5, 1.5, 1.5)
                shown = 10
                if case == "half of them shown":
                    # Blender counts every child but caches and draws half.
                    hair.display_percentage = 50
                    shown = 5
                if case == "parented":
                    bpy.ops.object.empty_add(location=(0.5, 2.0, -1.0), rotation=(0.0, 0.4, -0.8))
                    holder = bpy.context.object
                    holder.scale = (0.7, 0.7, 0.7)
                    scalp.parent = holder
                bpy.context.view_layer.update()
                # No bow and no root extension: the middle vertex of each root
                # row is the root of its hair.
                strip = strandloom.hair_to_strips(scalp, use_children=True, columns=2, bow=0.0, root_extension=0.0)
                depsgraph = bpy.context.evaluated_depsgraph_get()
                evaluated_scalp = scalp.evaluated_get(depsgraph)
                evaluated = evaluated_scalp.particle_systems[0]
                parents = len(evaluated.particles)
                middles = [row[1] for row in root_rows(Snapshot(strip))]
                self.assertEqual(len(middles), parents * shown, "one strip per child hair shown")
                inverse = scalp.matrix_world.inverted()
                drawn, surface = [], []
                for child, v in enumerate(middles):
                    root = strip.matrix_world @ strip.data.vertices[v].co
                    drawn.append((root - evaluated.co_hair(evaluated_scalp, particle_no=parents + child, step=0)).length)
                    _, on_scalp, _, _ = scalp.closest_point_on_mesh(inverse @ root)
                    surface.append((scalp.matrix_world @ on_scalp - root).length)
                print(f"children {case}: root to Blender's child root at most {max(drawn):.2e}, "
                      f"to the scalp's surface at most {max(surface):.2e}")
                self.assertLess(max(drawn), 1e-5)
                self.assertLess(max(surface), 1e-5)


class UvBandTest(unittest.TestCase):
    """Every UV Scale the settings accept keeps the UVs in the atlas: U in
    the band of the strip's kind, V from the root's 0.995 to the tip's 0.005."""

    def test_every_accepted_uv_scale_keeps_the_uvs_in_their_band(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp", hairs=100)
        uv_scale = settings.StrandloomHairSettings.bl_rna.properties["uv_scale"]
        scales = sorted({uv_scale.hard_min, 0.5, 1.0, 2.0, 4.0, uv_scale.hard_max})
        for scale in scales:
            for columns in (1, 4):
                with self.subTest(uv_scale=scale, columns=columns):
                    snapshot = Snapshot(strandloom.hair_to_strips(scalp, uv_scale=scale, columns=columns))
                    vs = [v for _, v in snapshot.uvs]
                    print(f"UV Scale {scale:g}, {columns} columns: V from {min(vs):.4f} to {max(vs):.4f}")
                    self.assertGreaterEqual(min(vs), 0.005 - 1e-5)
                    self.assertLessEqual(max(vs), 0.995 + 1e-5)
                    self.assertEqual(set(snapshot.bands_of_polygons()), {columns - 1})
                    self.assertTrue(all(U_BANDS[columns - 1][0] - 1e-5 <= u <= U_BANDS[columns - 1][-1] + 1e-5
                                        for u, _ in snapshot.uvs))


def paint(scalp, name, weight):
    group = scalp.vertex_groups.new(name=name)
    group.add(list(range(len(scalp.data.vertices))), weight, 'REPLACE')
    return group


class PaintedGroupTest(unittest.TestCase):
    """A group painted with one weight gives every hair that weight."""

    def test_a_column_group_painted_with_one_weight(self):
        # weight painted everywhere, columns of every strip
        cases = ((0.0, 1), (0.2, 1), (0.4, 2), (0.6, 3), (1.0, 4))
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp", hairs=300)
        for weight, columns in cases:
            with self.subTest(weight=weight):
                group = f"columns {weight}"
                paint(scalp, group, weight)
                kinds = strip_kinds(Snapshot(strandloom.hair_to_strips(scalp, column_group=group, columns=2)))
                print(f"column group painted {weight}: strips of {sorted(set(kinds))} columns")
                self.assertEqual(len(kinds), 300)
                self.assertEqual(set(kinds), {columns})

    def test_a_keep_group_painted_everywhere_keeps_every_hair(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp", hairs=1500)
        close = dict(remove_close_hairs=True, removal_distance=0.05)
        removing = len(strip_kinds(Snapshot(strandloom.hair_to_strips(scalp, **close))))
        self.assertLess(removing, 1500, "the removal takes hairs without the group")
        paint(scalp, "keep", 1.0)
        kept = len(strip_kinds(Snapshot(strandloom.hair_to_strips(scalp, keep_group="keep", **close))))
        print(f"close-hair removal leaves {removing} of 1500 strips, {kept} with the keep group painted 1.0")
        self.assertEqual(kept, 1500)


class MovedHeadTest(unittest.TestCase):
    """The strips of a head that is moved and turned are the moved and turned
    strips; so are those after Apply > Location."""

    def largest_change(self, before, after, matrix):
        self.assertEqual(len(before), len(after))
        return max(((matrix @ p) - q).length for p, q in zip(before, after))

    def test_moved_and_turned_heads(self):
        # hair along the flat faces' normals, and hair leaning along the scalp
        for tangent in (0.0, 0.6):
            for rotation in ((0.0, 0.0, 0.0), (0.0, 0.0, math.pi / 2), (0.3, 0.7, 1.1)):
                with self.subTest(tangent=tangent, rotation=rotation):
                    scenes.empty_scene()
                    scalp = sphere_scalp("Scalp", tangent=tangent)
                    before = world_positions(strandloom.hair_to_strips(scalp))
                    scalp.location = (2.0, -1.0, 0.5)
                    scalp.rotation_euler = rotation
                    bpy.context.view_layer.update()
                    moved = scalp.matrix_world.copy()
                    after = world_positions(strandloom.hair_to_strips(scalp))
                    change = self.largest_change(before, after, moved)
                    print(f"tangent {tangent}, turned {rotation}: strips differ from the moved ones by {change:.2e}")
                    # Within 1e-5 of the scalp's size (a unit sphere: 2).
                    self.assertLess(change, 2e-5)

    def test_apply_location_keeps_the_strips(self):
        scenes.empty_scene()
        scalp = sphere_scalp("Scalp")
        scalp.location.x = 2.0
        bpy.context.view_layer.update()
        before = world_positions(strandloom.hair_to_strips(scalp))
        bpy.ops.object.select_all(action='DESELECT')
        scalp.select_set(True)
        bpy.context.view_layer.objects.active = scalp
        bpy.ops.object.transform_apply(location=True, rotation=False, scale=False)
        bpy.context.view_layer.update()
        after = world_positions(strandloom.hair_to_strips(scalp))
        change = self.largest_change(before, after, Matrix.Identity(4))
        print(f"after Apply > Location the strips differ by {change:.2e}")
        self.assertLess(change, 2e-5)


class ZeroLengthHairTest(unittest.TestCase):
    """Hair of length 0 gives no faces without area, and says so."""

    def test_hair_of_length_zero(self):
        scenes.empty_scene()
        scalp = sphere_scalp("Scalp", hairs=50, length=0.0)
        built, console = capture_output(lambda: self.build_or_error(scalp))
        print(f"hair of length 0: {built!r}")
        self.assertIn("50 根毛长度为 0 (hair length 0)", console)
        if isinstance(built, str):
            self.assertIn("built no strips", built)
        else:
            self.assertTrue(all(p.area > 0.0 for p in built.data.polygons), "no faces without area")

    @staticmethod
    def build_or_error(scalp):
        try:
            return strandloom.hair_to_strips(scalp)
        except request.RequestError as error:
            return str(error)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
