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
    # Alpha hashed in EEVEE, both sides of the card shown; newer Blenders
    # drop the shadow mode.
    for attribute, value in (("blend_method", 'HASHED'), ("shadow_method", 'HASHED'),
                             ("use_backface_culling", False)):
        if hasattr(material, attribute):
            setattr(material, attribute, value)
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


def _runs(indices):
    """Starts and lengths of the runs of consecutive indices."""
    if indices.size == 0:
        return indices, indices
    starts = np.concatenate(([0], np.flatnonzero(np.diff(indices) != 1) + 1))
    lengths = np.diff(np.concatenate((starts, [indices.size])))
    return indices[starts], lengths


def kinds_from_rows(roots, tips, closed, polygons):
    """The material slot of every polygon from the build's root and tip rows:
    each strip's root row holds its columns + 1 vertices, its rows run to
    the end of its tip row, and its polygons follow the strip's before it.
    None when the rows do not account for every polygon."""
    first, columns_plus_one = _runs(roots)
    tip_starts, tip_lengths = _runs(tips)
    if first.size != tip_starts.size or not np.array_equal(columns_plus_one, tip_lengths):
        return None
    columns = columns_plus_one - 1
    rows = (tip_starts + tip_lengths - first) // columns_plus_one
    per_row = columns + ((columns >= 2) & bool(closed))
    per_strip = (rows - 1) * per_row
    if per_strip.sum() != polygons or (per_strip < 0).any():
        return None
    return np.repeat((columns - 1).astype(np.int32), per_strip)


def kinds_from_uvs(mesh):
    """The material slot of every polygon: its strip kind less one, from the
    U of its first corner."""
    starts = np.empty(len(mesh.polygons), dtype=np.int32)
    mesh.polygons.foreach_get("loop_start", starts)
    uvs = np.empty(2 * len(mesh.loops), dtype=np.float32)
    mesh.uv_layers[UV_MAP].data.foreach_get("uv", uvs)
    return np.searchsorted(np.asarray(BAND_ENDS, dtype=np.float32), uvs[2 * starts]).astype(np.int32)


def _set_slots(mesh, slots):
    attribute = mesh.attributes.get("material_index") if hasattr(mesh, "attributes") else None
    if attribute is None and hasattr(mesh, "attributes"):
        attribute = mesh.attributes.new("material_index", 'INT', 'FACE')
    if attribute is not None and attribute.domain == 'FACE' and attribute.data_type == 'INT':
        attribute.data.foreach_set("value", slots)
    else:
        mesh.polygons.foreach_set("material_index", slots)


def give_strip_kinds(strip, roots, tips, closed):
    """Gives a strip object without materials the card materials, and the
    polygons of a strip object with them their kind's slot; the user's own
    materials are left alone."""
    mesh = strip.data
    if len(mesh.materials) == 0 and not any(slot.material for slot in strip.material_slots):
        for kind in KINDS:
            mesh.materials.append(_card_material(kind))
    if not has_card_materials(mesh) or len(mesh.polygons) == 0:
        return
    slots = kinds_from_rows(roots, tips, closed, len(mesh.polygons))
    if slots is None and UV_MAP in mesh.uv_layers:
        slots = kinds_from_uvs(mesh)
    if slots is not None:
        _set_slots(mesh, slots)
