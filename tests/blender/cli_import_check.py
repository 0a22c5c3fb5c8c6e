"""The command line's cards in Blender's own importers: the bundled sample
written out, made into cards as binary glTF and as OBJ (each with the scalp),
and the files imported with Blender's glTF and OBJ importers, the counts held
to the command line's summary; and particle hair made a mesh and exported by
each of Blender's OBJ exporters (one two-point `l` per edge), which the
command line joins back into the hairs it was. Run by test_addon.py in a Blender of its own;
STRANDLOOM_CLI names the program (the Linux build's by default)."""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

import bpy
import numpy

# Debian's Blender 3.4.1 glTF importer still spells numpy's bool as np.bool,
# which numpy 1.24 no longer has; give it back the name for this run.
if "bool" not in vars(numpy):
    numpy.bool = bool

REPO = pathlib.Path(__file__).resolve().parents[2]
CLI = os.environ.get("STRANDLOOM_CLI", str(REPO / "build/linux/tools/strandloom"))
STRIP_MATERIALS = {f"strip_kind{k}" for k in range(1, 5)}


def run(*args):
    done = subprocess.run([CLI, *map(str, args)], capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit(f"strandloom {' '.join(map(str, args))} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def cards(folder, output):
    """The summary of a run on the written sample."""
    return json.loads(run(folder / "scalp.obj", folder / "hairs_open.obj", "--weights", folder / "scalp_weights.txt",
                          "--column-group", "strip_columns", "--with-scalp", "--json", "--quiet", "-o", output))


def imported_meshes(importer, path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    importer(filepath=str(path))
    return [o for o in bpy.context.scene.objects if o.type == 'MESH']


def totals(meshes):
    return sum(len(o.data.vertices) for o in meshes), sum(len(o.data.polygons) for o in meshes)


def check(condition, what):
    if not condition:
        raise SystemExit("cli_import_check: " + what)
    print("ok:", what)


def materials_of(obj):
    return {slot.material.name.split(".")[0] for slot in obj.material_slots if slot.material}


def main():
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        run("--write-sample", folder, "--hairs", 600, "--keys", 10, "--faces", 800)

        glb = cards(folder, folder / "cards.glb")
        meshes = imported_meshes(bpy.ops.import_scene.gltf, folder / "cards.glb")
        check(sorted(o.name for o in meshes) == ["scalp", "strips"], f"glTF objects {[o.name for o in meshes]}")
        vertices, polygons = totals(meshes)
        check((vertices, polygons) == (glb["output"]["vertices"], glb["output"]["triangles"]),
              f"glTF counts {vertices}, {polygons} against {glb['output']}")
        strips = next(o for o in meshes if o.name == "strips")
        check(len(strips.data.uv_layers) == 1, "glTF strips with one UV layer")
        check(materials_of(strips) == STRIP_MATERIALS, f"glTF strip materials {materials_of(strips)}")

        obj = cards(folder, folder / "cards.obj")
        meshes = imported_meshes(bpy.ops.wm.obj_import, folder / "cards.obj")
        check(sorted(o.name for o in meshes) == ["scalp", "strips"], f"OBJ objects {[o.name for o in meshes]}")
        strips = next(o for o in meshes if o.name == "strips")
        check((len(strips.data.vertices), len(strips.data.polygons)) == (obj["vertices"], obj["polygons"]),
              f"OBJ strips {len(strips.data.vertices)}, {len(strips.data.polygons)} against "
              f"{obj['vertices']}, {obj['polygons']}")
        check(len(strips.data.loops) == obj["loops"], "OBJ strips with every corner")
        check(totals(meshes)[1] == obj["output"]["polygons"], "OBJ faces with the scalp's")
        check(len(strips.data.uv_layers) == 1, "OBJ strips with one UV layer")
        check(materials_of(strips) == STRIP_MATERIALS, f"OBJ strip materials {materials_of(strips)}")

        exported_hair(folder)


def select_only(obj):
    for other in bpy.context.scene.objects:
        other.select_set(False)
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj


def exported_hair(folder):
    """Particle hair converted to a mesh, exported edge by edge."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.mesh.primitive_uv_sphere_add(radius=1, segments=16, ring_count=8)
    head = bpy.context.object
    head.modifiers.new("hair", 'PARTICLE_SYSTEM')
    settings = head.particle_systems[0].settings
    settings.type = 'HAIR'
    settings.count = 200
    settings.hair_length = 0.5
    settings.display_step = 3
    bpy.context.view_layer.update()
    bpy.ops.object.modifier_convert(modifier="hair")
    hair = bpy.context.object
    select_only(head)
    bpy.ops.wm.obj_export(filepath=str(folder / "head.obj"), export_selected_objects=True, export_materials=False,
                          apply_modifiers=False)
    select_only(hair)
    exports = {"wm.obj_export": folder / "hair_c.obj"}
    bpy.ops.wm.obj_export(filepath=str(exports["wm.obj_export"]), export_selected_objects=True,
                          export_materials=False)
    # The Python exporter that Blender 3.4 still has (gone from 4.0 on).
    if "obj" in dir(bpy.ops.export_scene):
        exports["export_scene.obj"] = folder / "hair_py.obj"
        bpy.ops.export_scene.obj(filepath=str(exports["export_scene.obj"]), use_selection=True, use_materials=False)
    for exporter, path in exports.items():
        lines = sum(1 for line in open(path) if line.startswith("l "))
        summary = json.loads(run(folder / "head.obj", path, "--json", "--quiet", "-o", folder / "hair_cards.glb"))
        check(lines == len(hair.data.edges) and summary["hairs_read"] == 200 and summary["hairs_joined"] == 200,
              f"{exporter}: {lines} edges read as {summary['hairs_read']} hairs")
        # Rooted at the end nearer the scalp: no root lies off it.
        check(summary["warnings"] == [], f"{exporter}: hairs rooted on the scalp {summary['warnings']}")
        strips = sum(k["open"] + k["closed"] for k in summary["strips"])
        check(strips == 200, f"{exporter}: {strips} strips")


try:
    main()
except SystemExit as failure:
    print(failure, file=sys.stderr)
    sys.exit(1)
