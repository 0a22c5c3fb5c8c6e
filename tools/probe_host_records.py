# Checks the offsets that src/host/records.def gives for the running Blender
# against that Blender's own records, read through as_pointer() and ctypes:
# the records a saved file's DNA does not describe (context, Main, object
# runtime data, particle edit and child cache records, edit bones, the
# allocator's block header) and the mesh facts each build's readers rely on
# (where the element arrays live, layer types and names). Runs in Blender
# 3.4 and in a Python with a later release as the bpy module:
#
#   blender -b --factory-startup --python tools/probe_host_records.py
#   build/bpy-4.5/bin/python tools/probe_host_records.py
#
# Exits with status 1 when an offset does not hold, or when the running
# version has no column in the table.
import ctypes
import os
import re
import struct
import sys

import bpy

VERSION = bpy.app.version[0] * 100 + bpy.app.version[1]
# The table's offset columns, in the order of its HOST_FIELD lines.
COLUMNS = {280: 0, 304: 1, 402: 2, 405: 3, 500: 4}
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "host", "records.def")


def load_table():
    fields, sizes = {}, {}
    for line in open(TABLE, encoding="utf-8"):
        m = re.match(r'HOST_FIELD\((\w+), \w+, "([^"]+)", (\w+), (\w+), (\w+), (\w+), (\w+), ', line)
        if m:
            fields[(m.group(1), m.group(2))] = [None if v == "ABSENT" else int(v) for v in m.groups()[2:]]
        m = re.match(r"HOST_RECORD_SIZE\((\w+), (\d+), (\d+), (\d+), (\d+), (\d+)\)", line)
        if m:
            sizes[m.group(1)] = [int(v) for v in m.groups()[1:]]
    return fields, sizes


FIELDS, SIZES = load_table()
failures = []
checks = 0


def check(what, ok):
    global checks
    checks += 1
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def at(record, name):
    """The table's offset of a field for the running version; None if absent."""
    return FIELDS[(record, name)][COLUMNS[VERSION]]


def size(record):
    return SIZES[record][COLUMNS[VERSION]]


def read(address, fmt):
    return struct.unpack(fmt, ctypes.string_at(address, struct.calcsize(fmt)))


def word(address):
    return read(address, "Q")[0]


def int32(address):
    return read(address, "i")[0]


def close(a, b):
    return all(abs(x - y) < 1e-5 for x, y in zip(a, b))


def layers_of(custom_data):
    """(type, name, data) of each layer of a CustomData."""
    layers, count = word(custom_data + at("CustomData", "layers")), int32(custom_data + at("CustomData", "totlayer"))
    step, name, data = size("CustomDataLayer"), at("CustomDataLayer", "name"), at("CustomDataLayer", "data")
    return [(int32(layers + step * k), ctypes.string_at(layers + step * k + name).decode(), word(layers + step * k + data))
            for k in range(count)]


def layer(custom_data, layer_type, name=None):
    return next((data for kind, own, data in layers_of(custom_data)
                 if kind == layer_type and (name is None or own == name)), 0)


def probe_context():
    context = bpy.context.as_pointer()
    check("bContext.data.main", word(context + at("bContext", "data.main")) == bpy.data.as_pointer())
    check("bContext.data.scene", word(context + at("bContext", "data.scene")) == bpy.context.scene.as_pointer())
    # A background Blender keeps the startup file's window in the context;
    # an override sets an area and a region of its screen.
    check("bContext.wm.window", word(context + at("bContext", "wm.window")) == bpy.context.window.as_pointer())
    check("bContext.wm.screen", word(context + at("bContext", "wm.screen")) == bpy.context.screen.as_pointer())
    area = bpy.context.screen.areas[0]
    region = area.regions[0]
    with bpy.context.temp_override(area=area, region=region):
        overridden = bpy.context.as_pointer()
        check("bContext.wm.area", word(overridden + at("bContext", "wm.area")) == area.as_pointer())
        check("bContext.wm.region", word(overridden + at("bContext", "wm.region")) == region.as_pointer())
    probe_main()


def probe_main():
    main = bpy.data.as_pointer()
    check("Main.scenes", word(main + at("Main", "scenes")) == bpy.data.scenes[0].as_pointer())
    major, minor, sub = bpy.data.version
    check("Main.versionfile, subversionfile: the loaded file's version",
          read(main + at("Main", "versionfile"), "h")[0] == major * 100 + minor
          and read(main + at("Main", "subversionfile"), "h")[0] == sub)


def probe_object(obj):
    # 3.4 keeps the world matrix and its inverse in the Object; later releases
    # keep them in the object's runtime data.
    matrix = [x for column in obj.matrix_world.col for x in column]
    inverse = [x for column in obj.matrix_world.inverted().col for x in column]
    if at("Object", "obmat") is not None:
        base = obj.as_pointer()
        check("Object.obmat", close(read(base + at("Object", "obmat"), "16f"), matrix))
        check("Object.imat", close(read(base + at("Object", "imat"), "16f"), inverse))
    else:
        base = word(obj.as_pointer() + at("Object", "runtime"))
        check("ObjectRuntime.object_to_world", close(read(base + at("ObjectRuntime", "object_to_world"), "16f"), matrix))
        check("ObjectRuntime.world_to_object", close(read(base + at("ObjectRuntime", "world_to_object"), "16f"), inverse))
    check("Object.data", word(obj.as_pointer() + at("Object", "data")) == obj.data.as_pointer())
    check("Object.type is OB_MESH (1)", read(obj.as_pointer() + at("Object", "type"), "h")[0] == 1)


def probe_mesh_records(mesh, m):
    verts = layer(m + at("Mesh", "vdata"), 0)
    check("CD_MVERT layer (type 0), 16-byte MVert", close(read(verts + size("MVert") * 3, "fff"), mesh.vertices[3].co))
    polys = layer(m + at("Mesh", "pdata"), 25)
    check("CD_MPOLY layer (type 25)",
          read(polys + size("MPoly") * 5, "ii") == (mesh.polygons[5].loop_start, mesh.polygons[5].loop_total))
    loops = layer(m + at("Mesh", "ldata"), 26)
    check("CD_MLOOP layer (type 26)",
          read(loops + size("MLoop") * 7, "II") == (mesh.loops[7].vertex_index, mesh.loops[7].edge_index))
    uvs = layer(m + at("Mesh", "ldata"), 16)
    check("CD_MLOOPUV layer (type 16)", close(read(uvs + size("MLoopUV") * 7, "ff"), mesh.uv_layers.active.data[7].uv))
    edges = layer(m + at("Mesh", "edata"), 3)
    check("CD_MEDGE layer (type 3)", read(edges + size("MEdge") * 4, "II") == tuple(mesh.edges[4].vertices))


def probe_mesh_attributes(mesh, m):
    # Since 4.0 the elements are named attributes: float3, int2 and int
    # arrays in the CustomData of their domain, faces as an offset array.
    verts = layer(m + at("Mesh", "vdata"), 48, "position")
    check('"position" (CD_PROP_FLOAT3, 48): 12 bytes a vertex', close(read(verts + 12 * 3, "fff"), mesh.vertices[3].co))
    edges = layer(m + at("Mesh", "edata"), 46, ".edge_verts")
    check('".edge_verts" (CD_PROP_INT32_2D, 46)', read(edges + 8 * 4, "ii") == tuple(mesh.edges[4].vertices))
    offsets = word(m + at("Mesh", "poly_offset_indices"))
    check("Mesh.poly_offset_indices: totpoly + 1 face starts",
          read(offsets + 4 * 5, "ii") == (mesh.polygons[5].loop_start, mesh.polygons[5].loop_start + mesh.polygons[5].loop_total)
          and int32(offsets + 4 * len(mesh.polygons)) == len(mesh.loops))
    corner_verts = layer(m + at("Mesh", "ldata"), 11, ".corner_vert")
    corner_edges = layer(m + at("Mesh", "ldata"), 11, ".corner_edge")
    check('".corner_vert", ".corner_edge" (CD_PROP_INT32, 11)',
          (int32(corner_verts + 4 * 7), int32(corner_edges + 4 * 7)) == (mesh.loops[7].vertex_index, mesh.loops[7].edge_index))
    uvs = layer(m + at("Mesh", "ldata"), 49, mesh.uv_layers.active.name)
    check("UV map (CD_PROP_FLOAT2, 49) by its name", close(read(uvs + 8 * 7, "ff"), mesh.uv_layers.active.data[7].uv))
    mesh.polygons[5].material_index = 1
    mesh.polygons[6].select = False
    mesh.update()
    materials = layer(m + at("Mesh", "pdata"), 11, "material_index")
    check('"material_index" (CD_PROP_INT32, 11)', int32(materials + 4 * 5) == 1)
    selected = layer(m + at("Mesh", "pdata"), 50, ".select_poly")
    check('".select_poly" (CD_PROP_BOOL, 50)', read(selected + 5, "??") == (True, False))


def probe_mesh(obj):
    mesh = obj.data
    m = mesh.as_pointer()
    check("Mesh.totvert/totedge/totpoly/totloop",
          tuple(int32(m + at("Mesh", name)) for name in ("totvert", "totedge", "totpoly", "totloop"))
          == (len(mesh.vertices), len(mesh.edges), len(mesh.polygons), len(mesh.loops)))
    if at("Mesh", "poly_offset_indices") is None:
        probe_mesh_records(mesh, m)
    else:
        probe_mesh_attributes(mesh, m)
    obj.vertex_groups.new(name="probe")
    first = word(m + at("Mesh", "vertex_group_names"))
    check("Mesh.vertex_group_names", ctypes.string_at(first + at("bDeformGroup", "name")) == b"probe")


def probe_hair(obj):
    modifier = obj.modifiers.new("hair", "PARTICLE_SYSTEM")
    settings = modifier.particle_system.settings
    settings.type, settings.count, settings.hair_step = "HAIR", 10, 4
    settings.child_type, settings.rendered_child_count = "SIMPLE", 2
    # The viewport's child count was renamed in 4.0.
    setattr(settings, "child_percent" if hasattr(settings, "child_percent") else "child_nbr", 2)
    depsgraph = bpy.context.evaluated_depsgraph_get()
    depsgraph.update()
    evaluated = obj.evaluated_get(depsgraph)
    system = evaluated.particle_systems[0].as_pointer()
    check("ParticleSystem.totpart/totchild",
          (int32(system + at("ParticleSystem", "totpart")), int32(system + at("ParticleSystem", "totchild"))) == (10, 20))
    check("ParticleSystem.totchildcache: the cached child paths",
          int32(system + at("ParticleSystem", "totchildcache")) == 20)
    check("ParticleSettings.childtype is PART_CHILD_PARTICLES (1)",
          read(settings.as_pointer() + at("ParticleSettings", "childtype"), "h")[0] == 1)
    particles = word(system + at("ParticleSystem", "particles"))
    check("ParticleData.totkey: the hair steps plus one, ParticleData records back to back",
          all(int32(particles + size("ParticleData") * i + at("ParticleData", "totkey")) == 5 for i in range(10)))
    hair = word(particles + size("ParticleData") * 3 + at("ParticleData", "hair"))
    check("HairKey.co: hair space, HairKey records back to back",
          all(close(read(hair + size("HairKey") * k + at("HairKey", "co"), "fff"), evaluated.particle_systems[0].particles[3].hair_keys[k].co_local)
              for k in range(5)))
    paths = word(system + at("ParticleSystem", "childcache"))
    first_path = word(paths)
    check("ParticleCacheKey.segments equal the hair steps", int32(first_path + at("ParticleCacheKey", "segments")) == 4)
    child = evaluated.particle_systems[0]
    check("ParticleCacheKey.co, ParticleCacheKey records back to back (the first child's path)",
          all(close(read(first_path + size("ParticleCacheKey") * k + at("ParticleCacheKey", "co"), "fff"),
                    child.co_hair(evaluated, particle_no=10, step=k)) for k in range(5)))

    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="PARTICLE_EDIT")
    edit = word(obj.particle_systems[0].as_pointer() + at("ParticleSystem", "edit"))
    points = word(edit + at("PTCacheEdit", "points"))
    point = size("PTCacheEditPoint")
    check("PTCacheEdit.points, PTCacheEditPoint records with totkey after keys",
          all(int32(points + point * i + at("PTCacheEditPoint", "keys") + 8) == 5 for i in range(10)))
    keys = word(points + at("PTCacheEditPoint", "keys"))
    key = size("PTCacheEditKey")
    flag = at("PTCacheEditKey", "flag")
    # Every key of a fresh edit has the same flag.
    check("PTCacheEditKey.flag the same on every key, records back to back",
          all(read(keys + key * k + flag, "h")[0] == read(keys + flag, "h")[0] for k in range(5)))
    check("PTCacheEditPoint.flag readable after totkey",
          read(points + at("PTCacheEditPoint", "flag"), "h")[0] == read(points + point + at("PTCacheEditPoint", "flag"), "h")[0])
    bpy.ops.object.mode_set(mode="OBJECT")


def probe_edit_bone():
    bpy.ops.object.armature_add()
    bpy.ops.object.mode_set(mode="EDIT")
    bone = bpy.context.object.data.edit_bones[0]
    bone.roll, bone.head, bone.tail = 0.25, (1, 2, 3), (4, 5, 6)
    b = bone.as_pointer()
    check("EditBone.roll/head/tail",
          read(b + at("EditBone", "roll"), "f")[0] == 0.25 and read(b + at("EditBone", "head"), "fff") == (1, 2, 3)
          and read(b + at("EditBone", "tail"), "fff") == (4, 5, 6))
    bpy.ops.object.mode_set(mode="OBJECT")


def probe_block_header():
    # Blocks that Blender's release allocator hands out carry their length
    # (rounded up to 4) in the 8 bytes in front: what the library writes in
    # front of the records it makes for this host, so that Blender frees them.
    obj = bpy.data.objects.new("probe blocks", None)
    obj["number"] = 1
    obj["words"] = "text here"
    group = word(obj.as_pointer() + at("ID", "properties"))
    first = word(group + at("IDProperty", "data.group"))
    check("IDProperty blocks: the record's size, the length in the 8 bytes before",
          word(group - 8) == size("IDProperty") and word(first - 8) == size("IDProperty"))
    check("string data block: 10 bytes rounded to 12 before it",
          word(word(word(first) + at("IDProperty", "data.pointer")) - 8) == 12)
    bpy.data.objects.remove(obj)


def probe_registered_properties():
    # The properties an add-on registers: in ID.properties up to 4.5, in
    # ID.system_properties from 5.0 on.
    class ProbeGroup(bpy.types.PropertyGroup):
        number: bpy.props.IntProperty()

    bpy.utils.register_class(ProbeGroup)
    bpy.types.Object.probe_group = bpy.props.PointerProperty(type=ProbeGroup)
    obj = bpy.data.objects.new("probe registered", None)
    obj.probe_group.number = 7
    system = at("ID", "system_properties")
    group = word(obj.as_pointer() + (system if system is not None else at("ID", "properties")))
    first = word(group + at("IDProperty", "data.group"))
    check("registered properties in ID.%s" % ("system_properties" if system is not None else "properties"),
          first != 0 and ctypes.string_at(first + at("IDProperty", "name")) == b"probe_group")
    bpy.data.objects.remove(obj)
    del bpy.types.Object.probe_group
    bpy.utils.unregister_class(ProbeGroup)


if VERSION not in COLUMNS:
    print("FAIL Blender %d.%d has no column in records.def" % bpy.app.version[:2])
    sys.exit(1)
print("Blender %s: the offsets of column %d" % (bpy.app.version_string, COLUMNS[VERSION]))
bpy.ops.wm.read_factory_settings(use_empty=False)
probe_context()
probe_block_header()
probe_registered_properties()
bpy.ops.mesh.primitive_uv_sphere_add(location=(2, 0, 0), rotation=(0.3, 0.2, 0.1))
sphere = bpy.context.object
sphere.data.materials.append(bpy.data.materials.new("probe one"))
sphere.data.materials.append(bpy.data.materials.new("probe two"))
bpy.context.view_layer.update()
probe_object(sphere)
probe_mesh(sphere)
probe_hair(sphere)
probe_edit_bone()
print("%d passed, %d failed" % (checks - len(failures), len(failures)))
sys.exit(1 if failures else 0)
