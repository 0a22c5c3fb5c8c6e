"""What the Blender tests share: the add-on registered from the source tree
with the library of the Linux build, and scalps grown with hair."""

import math
import os
import pathlib
import sys

import bpy

REPO = pathlib.Path(__file__).resolve().parents[2]
# The library of the test run: the Linux build unless STRANDLOOM_LIBRARY names another.
LIBRARY = os.environ.get("STRANDLOOM_LIBRARY", str(REPO / "build/linux/src/libstrandloom64.so"))
OUT_DIR = REPO / "build/blender"
COLUMN_GROUP = "strip_columns"


def register_addon():
    sys.path.insert(0, str(REPO / "addon"))
    import strandloom
    strandloom.register()
    strandloom.library.use_library_file(LIBRARY)
    return strandloom


def registered_properties(block):
    """The ID properties that hold what add-ons register, where the library
    reads them: apart from the user's own from Blender 5.0 on."""
    from strandloom import settings
    return settings.stored_properties(block)


def give_children(hair, per_parent, rendered=False):
    """Interpolated children, per_parent of them per parent in the viewport
    (the setting was renamed in 4.0), and as many rendered when asked."""
    hair.child_type = 'INTERPOLATED'
    setattr(hair, "child_percent" if hasattr(hair, "child_percent") else "child_nbr", per_parent)
    if rendered:
        hair.rendered_child_count = per_parent


def empty_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj)


def hair_scalp(name, hairs=300, location=(0.0, 0.0, 0.0), seed=1, length=0.6, tangent=0.6):
    """A unit UV sphere, flat shaded as Blender adds it, growing `hairs`
    straight hairs of `length`: leaning along the surface by `tangent`, so
    that no hair runs along its scalp normal, or along the face normals when
    `tangent` is 0."""
    bpy.ops.mesh.primitive_uv_sphere_add(segments=32, ring_count=16, radius=1.0, location=location)
    scalp = bpy.context.object
    scalp.name = name
    scalp.modifiers.new("hair", 'PARTICLE_SYSTEM')
    system = scalp.particle_systems[0]
    system.seed = seed
    hair = system.settings
    hair.type = 'HAIR'
    hair.count = hairs
    hair.hair_length = length
    hair.hair_step = 5
    if tangent:
        hair.use_advanced_hair = True
        hair.tangent_factor = tangent
    return scalp


def column_band(co):
    """Weights in four quarters around the vertical axis, one per strip kind
    (1 to 4 columns)."""
    quarter = min(3, int((math.atan2(co.y, co.x) + math.pi) / (0.5 * math.pi)))
    return (0.2, 0.45, 0.7, 1.0)[quarter]


def paint_column_group(scalp):
    group = scalp.vertex_groups.new(name=COLUMN_GROUP)
    for vertex in scalp.data.vertices:
        group.add([vertex.index], column_band(vertex.co), 'REPLACE')
    return group
