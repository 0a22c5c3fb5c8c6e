# Reads the host records that SDNA does not describe out of a running Blender
# and checks the offsets that the library uses for them, plus the mesh facts
# its 3.4 route relies on (CustomData layer types, MVert size).
#
#   blender -b --factory-startup --python tools/probe_host_records.py
#
# Exits with status 1 when an offset does not hold.
import ctypes
import struct
import sys

import bpy


def read(address, fmt):
    return struct.unpack(fmt, ctypes.string_at(address, struct.calcsize(fmt)))


def word(address):
    return read(address, "Q")[0]


def int32(address):
    return read(address, "i")[0]


failures = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def layers_of(custom_data):
    layers, count = word(custom_data), int32(custom_data + 220)
    return [(int32(layers + 112 * k), word(layers + 112 * k + 96)) for k in range(count)]


def layer_data(custom_data, layer_type):
    return next(data for kind, data in layers_of(custom_data) if kind == layer_type)


def close(a, b):
    return all(abs(x - y) < 1e-5 for x, y in zip(a, b))


def probe_context():
    context = bpy.context.as_pointer()
    check("bContext.data.main at 112", word(context + 112) == bpy.data.as_pointer())
    check("bContext.data.scene at 120", word(context + 120) == bpy.context.scene.as_pointer())
    main = bpy.data.as_pointer()
    check("Main.scenes at 1096", word(main + 1096) == bpy.data.scenes[0].as_pointer())


def probe_mesh(obj):
    mesh = obj.data
    m = mesh.as_pointer()
    check("Mesh.totvert/totpoly/totloop at 224/232/236",
          (int32(m + 224), int32(m + 232), int32(m + 236)) == (len(mesh.vertices), len(mesh.polygons), len(mesh.loops)))
    verts = layer_data(m + 240, 0)
    check("CD_MVERT layer (type 0), 16-byte MVert", close(read(verts + 16 * 3, "fff"), mesh.vertices[3].co))
    polys = layer_data(m + 736, 25)
    check("CD_MPOLY layer (type 25)", read(polys + 12 * 5, "ii") == (mesh.polygons[5].loop_start, mesh.polygons[5].loop_total))
    loops = layer_data(m + 984, 26)
    check("CD_MLOOP layer (type 26)", read(loops + 8 * 7, "II") == (mesh.loops[7].vertex_index, mesh.loops[7].edge_index))
    uvs = layer_data(m + 984, 16)
    check("CD_MLOOPUV layer (type 16)", close(read(uvs + 12 * 7, "ff"), mesh.uv_layers.active.data[7].uv))
    edges = layer_data(m + 488, 3)
    check("CD_MEDGE layer (type 3)", read(edges + 12 * 4, "II") == tuple(mesh.edges[4].vertices))
    obj.vertex_groups.new(name="probe")
    first = word(m + 1232)
    check("Mesh.vertex_group_names at 1232", ctypes.string_at(first + 16) == b"probe")


def probe_hair(obj):
    modifier = obj.modifiers.new("hair", "PARTICLE_SYSTEM")
    settings = modifier.particle_system.settings
    settings.type, settings.count, settings.hair_step = "HAIR", 10, 4
    settings.child_type, settings.child_nbr, settings.rendered_child_count = "SIMPLE", 2, 2
    depsgraph = bpy.context.evaluated_depsgraph_get()
    depsgraph.update()
    system = obj.evaluated_get(depsgraph).particle_systems[0].as_pointer()
    check("ParticleSystem.totpart/totchild at 320/328", (int32(system + 320), int32(system + 328)) == (10, 20))
    check("ParticleSystem.totchildcache at 336: the cached child paths", int32(system + 336) == 20)
    paths = word(system + 64)
    first_path = word(paths)
    check("ParticleCacheKey: segments at 56 equal the hair steps", int32(first_path + 56) == 4)
    evaluated = obj.evaluated_get(depsgraph)
    child = evaluated.particle_systems[0]
    check("ParticleCacheKey: co at 0, 60 bytes a key (the first child's path)",
          all(close(read(first_path + 60 * k, "fff"), child.co_hair(evaluated, particle_no=10, step=k)) for k in range(5)))

    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="PARTICLE_EDIT")
    edit = word(obj.particle_systems[0].as_pointer() + 40)
    points = word(edit + 8)
    check("PTCacheEdit.points at 8, 16-byte points with totkey at 8",
          all(int32(points + 16 * i + 8) == 5 for i in range(10)))
    keys = word(points)
    check("PTCacheEditKey: 56 bytes, flag at 52",
          all(read(keys + 56 * k + 52, "h")[0] == read(keys + 52, "h")[0] for k in range(5)))
    bpy.ops.object.mode_set(mode="OBJECT")


def probe_edit_bone():
    bpy.ops.object.armature_add()
    bpy.ops.object.mode_set(mode="EDIT")
    bone = bpy.context.object.data.edit_bones[0]
    bone.roll, bone.head, bone.tail = 0.25, (1, 2, 3), (4, 5, 6)
    b = bone.as_pointer()
    check("EditBone.roll/head/tail at 96/100/112",
          read(b + 96, "f")[0] == 0.25 and read(b + 100, "fff") == (1, 2, 3) and read(b + 112, "fff") == (4, 5, 6))
    bpy.ops.object.mode_set(mode="OBJECT")


def probe_block_header():
    # Blocks that Blender's release allocator hands out carry their length
    # (rounded up to 4) in the 8 bytes in front: what the library writes in
    # front of the records it makes for this host, so that Blender frees them.
    obj = bpy.data.objects.new("probe blocks", None)
    obj["number"] = 1
    obj["words"] = "text here"
    group = word(obj.as_pointer() + 136)
    first = word(group + 96)
    check("IDProperty blocks: 136, the length in the 8 bytes before",
          word(group - 8) == 136 and word(first - 8) == 136)
    check("string data block: 10 bytes rounded to 12 before it", word(word(word(first) + 88) - 8) == 12)
    bpy.data.objects.remove(obj)


probe_context()
probe_block_header()
bpy.ops.mesh.primitive_uv_sphere_add(location=(2, 0, 0))
sphere = bpy.context.object
probe_mesh(sphere)
probe_hair(sphere)
probe_edit_bone()
sys.exit(1 if failures else 0)
