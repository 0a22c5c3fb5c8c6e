"""The command line's cards in Blender's own importers: the bundled sample
written out, made into cards as binary glTF and as OBJ (each with the scalp),
and the files imported with Blender's glTF and OBJ importers, the counts held
to the command line's summary. Run by test_addon.py in a Blender of its own;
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


try:
    main()
except SystemExit as failure:
    print(failure, file=sys.stderr)
    sys.exit(1)
