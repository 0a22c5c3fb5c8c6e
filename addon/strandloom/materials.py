"""Card materials for a strip object that has none: one per strip kind (1 to
4 columns), each an image texture on the strips' UV map with its alpha
cutting the card's outline, and every polygon given its kind's material."""

import bpy
import numpy as np

# The U bands of the strip kinds end between these values (the gaps of the
# atlas): a polygon's first corner tells its kind.
BAND_ENDS = (0.106, 0.308, 0.606)
KINDS = (1, 2, 3, 4)
KIND_KEY = "strandloom_columns"
UV_MAP = "UVMap"


def material_name(kind):
    return f"Hair Strips {kind} Column" + ("s" if kind > 1 else "")


def _card_material(kind):
    """The material of one strip kind, made once and shared by strip objects."""
    material = bpy.data.materials.get(material_name(kind))
    if material is not None and material.get(KIND_KEY) == kind:
        return material
    material = bpy.data.materials.new(material_name(kind))
    material[KIND_KEY] = kind
    material.use_nodes = True
    material.blend_method = 'HASHED'
    material.shadow_method = 'HASHED'
    material.use_backface_culling = False
    nodes, links = material.node_tree.nodes, material.node_tree.links
    shader = next(n for n in nodes if n.type == 'BSDF_PRINCIPLED')
    uv = nodes.new('ShaderNodeUVMap')
    uv.uv_map = UV_MAP
    uv.location = (-700.0, 300.0)
    texture = nodes.new('ShaderNodeTexImage')
    texture.name = texture.label = "Hair Card Texture"
    texture.location = (-450.0, 300.0)
    links.new(uv.outputs["UV"], texture.inputs["Vector"])
    links.new(texture.outputs["Color"], shader.inputs["Base Color"])
    links.new(texture.outputs["Alpha"], shader.inputs["Alpha"])
    nodes.active = texture
    return material


def has_card_materials(mesh):
    return len(mesh.materials) == len(KINDS) and all(
        m is not None and m.get(KIND_KEY) == kind for m, kind in zip(mesh.materials, KINDS))


def polygon_kinds(mesh):
    """The material slot of every polygon: its strip kind less one, from the
    U of its first corner."""
    starts = np.empty(len(mesh.polygons), dtype=np.int32)
    mesh.polygons.foreach_get("loop_start", starts)
    uvs = np.empty(2 * len(mesh.loops), dtype=np.float32)
    mesh.uv_layers[UV_MAP].data.foreach_get("uv", uvs)
    return np.searchsorted(np.asarray(BAND_ENDS, dtype=np.float32), uvs[2 * starts]).astype(np.int32)


def give_strip_kinds(strip):
    """Gives a strip object without materials the card materials, and the
    polygons of a strip object with them their kind's slot; the user's own
    materials are left alone."""
    mesh = strip.data
    if len(mesh.materials) == 0 and not any(slot.material for slot in strip.material_slots):
        for kind in KINDS:
            mesh.materials.append(_card_material(kind))
    if has_card_materials(mesh) and UV_MAP in mesh.uv_layers and len(mesh.polygons):
        mesh.polygons.foreach_set("material_index", polygon_kinds(mesh))
