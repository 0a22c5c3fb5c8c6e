"""One hair system made into strips: the strip object found or created, the
hair's settings handed to it, the change flags set from what changed since
its last build, the library's exports called in their order, the strip mesh
sized and filled from the counts they return, and the strips placed in the
strip object's own space."""

import ctypes
import hashlib
import time
from dataclasses import dataclass

import bpy
import numpy as np
from bpy.app.handlers import persistent
from mathutils import Matrix

from . import library, materials, settings

STRIP_SUFFIX = "_strips"
UV_MAP = "UVMap"
# One row of the widest strip (four columns) per hair in each index list.
INDICES_PER_HAIR = 5
COLUMN_WEIGHT_POWER = 2
FACE_BOX_LIMIT = 1.0

# The evaluated particle system of the library's last request in this
# session; a file load forgets it.
_last_system = None
# What the library's hair state was last built from, while nothing it read
# can have moved since: undo, a file load, a frame change and any update of
# data other than the strip object and its mesh forget it (see _HeldState).
_held = None
# The Curves data-blocks (by address) whose points the library holds as a
# hair system record of its own; released as they go away and on file loads.
_curves_held = set()


class RequestError(RuntimeError):
    """A request that cannot be made, with the reason for the user."""


@dataclass
class BuildResult:
    strip: bpy.types.Object
    vertices: int
    edges: int
    loops: int
    polygons: int
    strips: int
    hairs: int
    children: bool
    positions_only: bool
    seconds: float

    def summary(self):
        kind = "moved" if self.positions_only else "built"
        hairs = f"{self.hairs} {'child' if self.children else 'parent'} hair{'s' if self.hairs != 1 else ''}"
        return (f"{self.strip.name}: {kind} {self.strips} strips from {hairs}, {self.vertices} vertices, "
                f"{self.polygons} faces in {self.seconds * 1000.0:.0f} ms")


def hair_system(scalp, particle_system=None):
    """The scalp's hair system: the one given (a ParticleSystem or its name),
    else the active one when it is hair, else the first hair system."""
    if scalp is None:
        raise RequestError("no scalp object: select the object that grows the hair")
    if scalp.type != 'MESH':
        raise RequestError(f"{scalp.name} is not a mesh object, so it cannot be a scalp")
    if isinstance(particle_system, str):
        found = scalp.particle_systems.get(particle_system)
        if found is None:
            raise RequestError(f"{scalp.name} has no particle system named {particle_system}")
        particle_system = found
    if particle_system is None:
        active = scalp.particle_systems.active
        hair = [p for p in scalp.particle_systems if p.settings.type == 'HAIR']
        particle_system = active if active is not None and active.settings.type == 'HAIR' else next(iter(hair), None)
        if particle_system is None:
            raise RequestError(f"{scalp.name} has no hair particle system")
    if particle_system.settings.type != 'HAIR':
        raise RequestError(f"{particle_system.name} on {scalp.name} is not a hair particle system")
    return particle_system


def _hair_systems(scalp):
    return [p for p in scalp.particle_systems if p.settings.type == 'HAIR']


def strip_of(scalp, system):
    """The strip object last built from this scalp's hair system, if any:
    by the system's name, else, for a renamed system, by its hair settings
    when no other hair system of the scalp uses them (the strip object then
    takes the new name)."""
    found = strip_of_drawn(scalp, system)
    if found is not None and found.strandloom_strip.system != system.name:
        found.strandloom_strip.system = system.name
    return found


def strip_of_drawn(scalp, system):
    """strip_of without writing anything, as a panel draws."""
    by_hair = None
    sharing = sum(1 for p in _hair_systems(scalp) if p.settings == system.settings)
    for obj in bpy.data.objects:
        record = obj.strandloom_strip
        if record.scalp != scalp or obj.type != 'MESH':
            continue
        if record.system == system.name:
            return obj
        if sharing == 1 and record.hair == system.settings and scalp.particle_systems.get(record.system) is None:
            by_hair = obj
    return by_hair


def strip_name(scalp, system):
    """Named after the scalp, and after the system too when the scalp grows
    more than one hair system."""
    if len(_hair_systems(scalp)) > 1:
        return f"{scalp.name}_{system.name}{STRIP_SUFFIX}"
    return scalp.name + STRIP_SUFFIX


def new_strip(scalp, system):
    name = strip_name(scalp, system)
    strip = bpy.data.objects.new(name, bpy.data.meshes.new(name))
    collections = scalp.users_collection or (bpy.context.scene.collection,)
    collections[0].objects.link(strip)
    _adopt(strip, scalp, system)
    return strip


def _adopt(strip, scalp, system):
    record = strip.strandloom_strip
    if record.scalp != scalp or record.system != system.name:
        record.scalp = scalp
        record.system = system.name
        record.built = False
    # A strip object of an earlier version kept the settings itself.
    settings.take_over(strip, system.settings)
    record.hair = system.settings


def strip_settings(scalp, system):
    """The settings the panel shows for a hair system: kept with its hair,
    taken over first from the strip object of an earlier version."""
    strip = strip_of(scalp, system)
    if strip is not None:
        settings.take_over(strip, system.settings)
    return settings.hair_settings(system.settings)


def _check_strip(strip, scalp):
    if strip.type != 'MESH':
        raise RequestError(f"{strip.name} is not a mesh object, so it cannot hold strips")
    if strip == scalp:
        raise RequestError(f"{scalp.name} cannot hold the strips of its own hair")
    if strip.mode == 'EDIT':
        raise RequestError(f"{strip.name} is in Edit Mode: leave it to update the strips")
    if scalp.mode == 'EDIT':
        raise RequestError(f"{scalp.name} is in Edit Mode: go back to Object Mode or Particle Edit to make strips")


def _evaluated_system(scalp, system, depsgraph):
    evaluated = scalp.evaluated_get(depsgraph).particle_systems.get(system.name)
    # The original system holds no particles until the hair is edited; the
    # evaluated one holds the hair keys in world space.
    if evaluated is None or len(evaluated.particles) == 0:
        raise RequestError(f"{system.name} on {scalp.name} has no hairs: enable it in the viewport "
                           "and give it a hair count")
    return evaluated


def _hairs_to_build(system, evaluated, hair):
    """The hairs the strips are made from, and whether they are the child
    hairs: those the viewport shows when the system has children."""
    if hair.use_children and evaluated.settings.child_type != 'NONE':
        children = len(evaluated.child_particles)
        if children == 0:
            raise RequestError(f"{system.name} shows no child hairs in the viewport: raise the children's "
                               "display amount, or turn Use Children off")
        return children, True
    return len(evaluated.particles), False


def _scalp_key(scalp):
    return repr((tuple(tuple(row) for row in scalp.matrix_world), len(scalp.data.vertices), scalp.data.name))


def _weights_key(hair):
    return repr(tuple(getattr(hair, name) for name in ("column_group", "row_group", "keep_group")))


def _uv_key(hair):
    return repr(hair.uv_scale)


def _mesh_counts(mesh):
    return (len(mesh.vertices), len(mesh.edges), len(mesh.loops), len(mesh.polygons))


def _change_flags(record, strip, scalp, hair, system_address, topology_key):
    """The nine flags, from what changed since the strip's last build. A
    request that starts the library's hair state afresh (see _run_library)
    raises the flags that gate rebuilding that state: the hairs are read and
    counted again, the point budget and curve choice are made again; one on
    the held state lowers them (see build)."""
    first = not record.built
    topology = first or record.topology != topology_key or tuple(record.counts) != _mesh_counts(strip.data)
    return {
        "bp毛发数变了": 1,
        "bp毛seg数变了": 1,
        "bp面点数变了": int(topology),
        "bptwisted": 0,
        "bp更新权": int(first or record.weights != _weights_key(hair)),
        "bp更新mat": 0,
        "bpUV变了": int(topology or record.uv_key != _uv_key(hair) or not strip.data.uv_layers),
        "bp换了头皮": int(first or record.scalp_key != _scalp_key(scalp)),
        "bp不同激活毛发": int(first or _last_system != system_address),
    }


class _IndexLists:
    """The caller-owned index arrays of the build; entries it does not write
    keep -1, which no vertex index is."""

    def __init__(self, hairs):
        size = INDICES_PER_HAIR * hairs
        self.roots, self.tips, self.first_row, self.second_row = (np.full(size, -1, dtype=np.int32)
                                                                  for _ in range(4))
        int_pointer = ctypes.POINTER(ctypes.c_int32)
        self.row_pair = (int_pointer * 2)(self.first_row.ctypes.data_as(int_pointer),
                                          self.second_row.ctypes.data_as(int_pointer))

    def pointer(self, array):
        return array.ctypes.data_as(ctypes.POINTER(ctypes.c_int32))

    @staticmethod
    def written(array):
        unwritten = np.flatnonzero(array == -1)
        return array[:unwritten[0]] if unwritten.size else array

    def written_roots(self):
        return self.written(self.roots)


def _strip_count(roots):
    """Strips in the root list: each strip's root row is a run of
    consecutive vertex indices, and the next strip starts further on."""
    if roots.size == 0:
        return 0
    return 1 + int(np.count_nonzero(np.diff(roots) != 1))


@dataclass
class _HeldState:
    """The request the library's hair state comes from. While the same strip
    object, settings group, evaluated system and mesh are in place and no
    update has touched anything else, an Update that changes no topology
    keeps that state and only builds the strips again."""
    holder: int
    system: int
    mesh: int
    key: tuple
    group: dict
    # The build gave the strips their card materials: the next update also
    # reports the scene, whose relations that changed.
    settling: bool = False

    def serves(self, strip, system_address, key):
        return (self.holder == strip.as_pointer() and self.system == system_address and
                self.mesh == strip.data.as_pointer() and self.key == key and settings.GROUP in settings.stored_properties(strip).keys() and
                settings.stored_properties(strip)[settings.GROUP].to_dict() == self.group)


def _forget_held(*_args):
    global _held
    _held = None


def _no_hair_input(update):
    """Whether an update cannot have changed what the hair is read from: one
    of a material (the card materials the build gives the strips) or its own
    shader node tree, or of an object's shading alone (newer Blenders report
    every object's shading when materials are added)."""
    data = update.id.original
    if isinstance(data, bpy.types.Material):
        return True
    if isinstance(data, bpy.types.ShaderNodeTree):
        return data.is_embedded_data
    return (isinstance(data, bpy.types.Object) and update.is_updated_shading and not update.is_updated_geometry and
            not update.is_updated_transform)


@persistent
def _watch_updates(scene, depsgraph):
    """Forgets the held state when an update touches anything but the strip
    object, its mesh and materials (the scalp, its hair, a parent, ...)."""
    if _held is None:
        return
    ours = {_held.holder, _held.mesh}
    if _held.settling:
        ours.add(scene.as_pointer())
        _held.settling = False
    for update in depsgraph.updates:
        if update.id.original.as_pointer() not in ours and not _no_hair_input(update):
            _forget_held()
            return


def _build_again(lib, scalp, strip, p, hairs):
    """The strip build alone on the held hair state."""
    call = lib.export
    s, h = scalp.as_pointer(), strip.as_pointer()
    call("Δinit状态发0")(h, p)
    return _build_call(call, s, h, p, hairs)


def _build_call(call, s, h, p, hairs):
    lists = _IndexLists(hairs)
    counts = [ctypes.c_int32(0) for _ in range(4)]
    call("ΔΔ毛发构建点面4")(s, h, p, 0, 0, 0, lists.pointer(lists.roots), lists.pointer(lists.tips), lists.row_pair,
                           *(ctypes.byref(c) for c in counts))
    return tuple(c.value for c in counts), lists


def _run_library(lib, scalp, strip, p, hairs, weighted_rows):
    """The calls of one request, in their order on the hair system record at
    p; gives the four counts and the index lists of the build."""
    call = lib.export
    s, h = scalp.as_pointer(), strip.as_pointer()
    # The library keeps live addresses of the settings and of the evaluated
    # system between calls; Blender reallocates both on undo, file loads and
    # re-evaluation, so a request starts the hair state afresh unless the
    # held state still serves (see _HeldState).
    call("Δ灬G")()
    call("Δinit状态发0")(h, p)
    call("Δ〇G")(p)
    call("Δ凷V发")(p)
    call("fΔ创建粒子毛发1")(h, p)
    most = call("iΔ毛点数Max")(h, p, 0)
    if most == -2:
        raise RequestError(f"the child hairs of {scalp.name} are hidden: show the particle modifier")
    if most > 0:
        setattr(settings.settings_of(strip), "iip毛点数Max", most)
    call("ΔΔ毛发权栋数")(s, h, p, COLUMN_WEIGHT_POWER)
    call("ΔΔ毛发权seg")(s, h, p, COLUMN_WEIGHT_POWER)
    call("Δ毛发点数面数2")(s, h, p, int(weighted_rows))
    if call("bΔV毛序V检测ξ面lastG是空0")(p):
        call("Δ初始化V毛序V检测ξ面lastG3")(hairs, 0, p)
    call("Δ毛得最近头皮面ξlast3_0")(s, p, 0, hairs, 0, FACE_BOX_LIMIT, 1)
    return _build_call(call, s, h, p, hairs)


def _pour(lib, strip, counts, hairs):
    """Sizes the strip mesh to the built counts and has the library fill it."""
    mesh = strip.data
    vertices, edges, loops, polygons = counts
    mesh.clear_geometry()
    mesh.vertices.add(vertices)
    mesh.edges.add(edges)
    mesh.loops.add(loops)
    mesh.polygons.add(polygons)
    lib.export("Δ应用点线面")(0, mesh.as_pointer())
    mesh.uv_layers.new(name=UV_MAP)
    lib.export("SetUV")(mesh.as_pointer(), 0)
    # From 4.0 on the faces' materials are an attribute that the host adds
    # only once a face has another material than the first.
    if bpy.app.version >= (4, 0, 0) and "material_index" not in mesh.attributes:
        mesh.attributes.new("material_index", 'INT', 'FACE')
    lib.export("Δ创建渐变材质")(0, strip.as_pointer(), hairs, 0)


def _remember(record, scalp, hair, system_address, topology_key, counts, roots_key):
    global _last_system
    record.built = True
    record.topology = topology_key
    record.counts = counts
    record.roots = roots_key
    record.weights = _weights_key(hair)
    record.uv_key = _uv_key(hair)
    record.scalp_key = _scalp_key(scalp)
    _last_system = system_address


def _place(strip, scalp, record, depsgraph):
    """The strip object's matrix, from which the strips built in world space
    go to its own space. A new strip object (or one of an earlier version,
    which every build reset to the origin) is parented to the scalp where it
    is, so that the cards follow the head; a parent or transform the user
    gave it later is kept."""
    if not record.parented:
        if strip.parent is None:
            world = strip.matrix_world.copy()
            strip.parent = scalp
            strip.matrix_parent_inverse = scalp.matrix_world.inverted_safe()
            strip.matrix_world = world
        record.parented = True
        return strip.matrix_world.copy()
    return strip.evaluated_get(depsgraph).matrix_world.copy()


def _from_world(world):
    """The matrix that takes world-space strips into the strip object's
    space, or None when that space is the world's; checked before the
    library writes into the mesh."""
    if world == Matrix.Identity(4):
        return None
    try:
        return world.inverted()
    except ValueError:
        raise RequestError("the strip object's transform has no inverse (a scale of 0): give it a scale "
                           "to hold the strips") from None


def loaded_library():
    try:
        return library.load()
    except library.LibraryError as error:
        raise RequestError(str(error)) from error


@dataclass
class _Source:
    """What a build reads its hair from: the data-block that keeps the
    settings, the address of the hair system record the library reads, the
    hairs, whether they are child hairs, and what else shapes their points."""
    block: bpy.types.ID
    name: str
    address: int
    hairs: int
    children: bool
    shape: object


def _particle_source(scalp, system, strip, depsgraph):
    evaluated = _evaluated_system(scalp, system, depsgraph)
    settings.take_over(strip, system.settings)
    strip.strandloom_strip.hair = system.settings
    hairs, children = _hairs_to_build(system, evaluated, settings.hair_settings(system.settings))
    return _Source(system.settings, system.name, evaluated.as_pointer(), hairs, children,
                   evaluated.settings.hair_step)


def build(scalp, system, strip, source_of=None):
    """Makes `system` of `scalp` into strips on `strip`; from hair curves
    when a source is given (see curves_source)."""
    global _held
    start = time.perf_counter()
    _check_strip(strip, scalp)
    lib = loaded_library()
    lib.export("iΔ线程数")(library.host_threads())
    depsgraph = bpy.context.evaluated_depsgraph_get()
    record = strip.strandloom_strip
    if source_of is None:
        source = _particle_source(scalp, system, strip, depsgraph)
    else:
        source = source_of(lib, depsgraph)
    block = source.block
    hair = settings.hair_settings(block)
    hairs, children = source.hairs, source.children
    to_local = _from_world(_place(strip, scalp, record, depsgraph))
    try:
        settings.check_stored(block)
    except settings.SettingsError as error:
        raise RequestError(str(error)) from None

    topology_key = repr((settings.topology_key(block), hairs, children, source.shape))
    system_address = source.address
    held_key = (topology_key, _weights_key(hair), _scalp_key(scalp), record.roots, tuple(record.counts))
    held, _held = _held, None
    again = record.built and held is not None and held.serves(strip, system_address, held_key)
    settings.hand_over(block, strip, afresh=not again)
    group = settings.settings_of(strip)
    flags = _change_flags(record, strip, scalp, hair, system_address, topology_key)
    if again:
        # The held state has the hairs, their points, weights and scalp
        # faces; the close-hair removal runs with every build that keeps it.
        flags.update({"bp毛发数变了": int(hair.remove_close_hairs), "bp毛seg数变了": 0, "bp换了头皮": 0,
                      "bp不同激活毛发": 0})
    else:
        setattr(group, "ip毛发数", hairs)
        # The library turns curves on when the point budget exceeds the keys.
        setattr(group, "bp分段数超过毛点", 0)
    for name, value in flags.items():
        setattr(group, name, value)

    if again:
        counts, lists = _build_again(lib, scalp, strip, system_address, hairs)
    else:
        counts, lists = _run_library(lib, scalp, strip, system_address, hairs, bool(hair.row_group))
    for name in flags:
        setattr(group, name, 0)
    if counts[0] == 0:
        raise RequestError(f"the strandloom library built no strips from {source.name} (its reason is on the console)")
    roots = lists.written_roots()
    roots_key = hashlib.sha1(roots.tobytes()).hexdigest()
    # Without a topology change the build has moved the vertices in place;
    # the mesh is kept when it still has the built counts and strip rows.
    positions_only = (not flags["bp面点数变了"] and counts == _mesh_counts(strip.data) and roots_key == record.roots)
    if again and not positions_only:
        # The held state no longer fits the strips: build from the start.
        record.built = False
        return build(scalp, system, strip, source_of)
    mesh = strip.data
    if not positions_only:
        _pour(lib, strip, counts, hairs)
    elif flags["bpUV变了"]:
        if not mesh.uv_layers:
            mesh.uv_layers.new(name=UV_MAP)
        lib.export("SetUV")(mesh.as_pointer(), 0)
    if to_local is not None:
        mesh.transform(to_local, shape_keys=True)
    known_materials = len(mesh.materials)
    if not positions_only:
        materials.give_strip_kinds(strip, roots, lists.written(lists.tips), hair.closed)
    mesh.update()
    _remember(record, scalp, hair, system_address, topology_key, counts, roots_key)
    record.positions_only = positions_only
    record.kept_state = again
    record.hairs = hairs
    record.children = children
    _held = _HeldState(strip.as_pointer(), system_address, mesh.as_pointer(),
                       (topology_key, _weights_key(hair), _scalp_key(scalp), roots_key, counts),
                       settings.stored_properties(strip)[settings.GROUP].to_dict(),
                       settling=len(mesh.materials) != known_materials)
    return BuildResult(strip, *counts, _strip_count(roots), hairs, children, positions_only,
                       time.perf_counter() - start)


def curves_surface(curves_object):
    """The scalp that a hair curves object grows on: its Surface."""
    if curves_object.type != 'CURVES':
        raise RequestError(f"{curves_object.name} is not a hair curves object")
    surface = curves_object.data.surface
    if surface is None:
        raise RequestError(f"{curves_object.name} has no surface: set the scalp as Surface in its Curves "
                           "data properties to make strips")
    if surface.type != 'MESH':
        raise RequestError(f"the surface of {curves_object.name}, {surface.name}, is not a mesh object, "
                           "so it cannot be a scalp")
    return surface


def _curve_arrays(curves):
    """The points (x, y, z each) and the curve offsets of a Curves data-block."""
    positions = np.empty(3 * len(curves.points), dtype=np.float32)
    curves.attributes["position"].data.foreach_get("vector", positions)
    offsets = np.empty(len(curves.curves) + 1, dtype=np.int32)
    curves.curve_offset_data.foreach_get("value", offsets)
    return positions.reshape(-1, 3), offsets


def _release_curves(lib, addresses):
    global _held
    for address in addresses:
        lib.export("bΔ放曲线毛发")(address)
        _curves_held.discard(address)
    if addresses:
        _held = None


def release_gone_curves(lib):
    """Releases the library's records of Curves data-blocks that are gone
    (removed, or reallocated by undo)."""
    if _curves_held:
        present = {curves.as_pointer() for curves in bpy.data.hair_curves}
        _release_curves(lib, sorted(_curves_held - present))


def release_all_curves():
    """Releases every record the library holds for hair curves."""
    if _curves_held:
        _release_curves(loaded_library(), sorted(_curves_held))


def curves_source(curves_object):
    """The source of a build from hair curves: their points, taken from the
    curves object's space to world space, handed to the library, which
    holds them as a hair system of its own for this Curves data-block."""
    def make(lib, depsgraph):
        evaluated = curves_object.evaluated_get(depsgraph)
        positions, offsets = _curve_arrays(evaluated.data)
        if offsets.size <= 1:
            raise RequestError(f"{curves_object.name} has no hair curves: add some (Curves sculpt mode) "
                               "to make strips")
        world = np.array(evaluated.matrix_world, dtype=np.float64)
        points = np.ascontiguousarray(positions @ world[:3, :3].T + world[:3, 3], dtype=np.float32)
        release_gone_curves(lib)
        _curves_held.add(curves_object.data.as_pointer())
        address = lib.export("uΔ曲线毛发")(curves_object.data.as_pointer(),
                                          points.ctypes.data_as(ctypes.POINTER(ctypes.c_float)),
                                          points.shape[0], offsets.ctypes.data_as(ctypes.POINTER(ctypes.c_int32)),
                                          offsets.size - 1)
        if not address:
            raise RequestError(f"the strandloom library could not read the curves of {curves_object.name} "
                               "(its reason is on the console)")
        return _Source(curves_object.data, curves_object.name, address, offsets.size - 1, False,
                       hashlib.sha1(offsets.tobytes()).hexdigest())
    return make


def curves_strip_of(curves_object):
    """The strip object last built from a hair curves object, if any."""
    for obj in bpy.data.objects:
        if obj.type == 'MESH' and obj.strandloom_strip.curves == curves_object:
            return obj
    return None


def new_curves_strip(curves_object):
    name = curves_object.name + STRIP_SUFFIX
    strip = bpy.data.objects.new(name, bpy.data.meshes.new(name))
    collections = curves_object.users_collection or (bpy.context.scene.collection,)
    collections[0].objects.link(strip)
    return strip


def _adopt_curves(strip, curves_object, scalp):
    record = strip.strandloom_strip
    if record.curves != curves_object or record.scalp != scalp:
        record.curves = curves_object
        record.scalp = scalp
        record.system = ""
        record.hair = None
        record.built = False


def build_curves(curves_object, strip):
    """Makes a hair curves object into strips on `strip`."""
    scalp = curves_surface(curves_object)
    _adopt_curves(strip, curves_object, scalp)
    return build(scalp, None, strip, curves_source(curves_object))


def curves_to_strips(curves_object, strip_object=None, **strip_settings):
    """hair_to_strips for a hair curves object (see there)."""
    scalp = curves_surface(curves_object)
    unknown = sorted(set(strip_settings) - set(settings.BY_NAME))
    if unknown:
        raise TypeError("unknown strandloom settings: " + ", ".join(unknown))
    loaded_library()
    if strip_object is None:
        strip_object = curves_strip_of(curves_object) or new_curves_strip(curves_object)
    else:
        _check_strip(strip_object, scalp)
    settings.apply(curves_object.data, **strip_settings)
    build_curves(curves_object, strip_object)
    return strip_object


def hair_to_strips(scalp_object, particle_system=None, strip_object=None, **strip_settings):
    """Makes a hair system of `scalp_object` into polygon strips and gives
    the strip object.

    particle_system: a hair ParticleSystem of the scalp or its name; by
    default the active hair system. strip_object: the mesh object to hold
    the strips; by default the one built from this system before, or a new
    object named after the scalp with "_strips". Settings are named as in
    the panel (points_per_hair=16, columns=2, root_width=0.024, ...; widths
    are whole widths, edge to edge); they are kept with the hair, on its
    ParticleSettings, and those not given keep their values there.

    A hair curves object (its Surface is the scalp) is made into strips
    the same way; its settings are kept on its Curves data-block.

    Raises RequestError when the strips cannot be made, TypeError for an
    unknown setting."""
    if scalp_object is not None and scalp_object.type == 'CURVES':
        if particle_system is not None:
            raise RequestError(f"{scalp_object.name} is a hair curves object: it has no particle systems")
        return curves_to_strips(scalp_object, strip_object, **strip_settings)
    system = hair_system(scalp_object, particle_system)
    unknown = sorted(set(strip_settings) - set(settings.BY_NAME))
    if unknown:
        raise TypeError("unknown strandloom settings: " + ", ".join(unknown))
    loaded_library()
    if strip_object is None:
        strip_object = strip_of(scalp_object, system) or new_strip(scalp_object, system)
    else:
        _check_strip(strip_object, scalp_object)
        _adopt(strip_object, scalp_object, system)
    settings.take_over(strip_object, system.settings)
    settings.apply(system.settings, **strip_settings)
    build(scalp_object, system, strip_object)
    return strip_object


def _take_over_stored(_file=None):
    """Settings that strip objects of an earlier version kept become their
    hair's as a file opens, so that the panel shows them at once."""
    for obj in bpy.data.objects:
        record = obj.strandloom_strip
        if record.scalp is None or obj.type != 'MESH':
            continue
        system = record.scalp.particle_systems.get(record.system)
        if system is not None and system.settings.type == 'HAIR':
            settings.take_over(obj, system.settings)


@persistent
def _forget_session(_file):
    global _last_system
    _last_system = None
    _forget_held()
    release_all_curves()
    _take_over_stored()


@persistent
def _forget_held_state(*_args):
    _forget_held()


# The handlers after which the library's hair state may hold stale data.
_FORGETTING_HANDLERS = ("undo_post", "redo_post", "frame_change_post", "load_pre")


def _take_over_once():
    _take_over_stored()
    return None


def register():
    bpy.app.handlers.load_post.append(_forget_session)
    bpy.app.handlers.depsgraph_update_post.append(_watch_updates)
    for name in _FORGETTING_HANDLERS:
        getattr(bpy.app.handlers, name).append(_forget_held_state)
    # The file open as the add-on is enabled: once the data can be written.
    bpy.app.timers.register(_take_over_once, first_interval=0.0)


def unregister():
    if bpy.app.timers.is_registered(_take_over_once):
        bpy.app.timers.unregister(_take_over_once)
    if _forget_session in bpy.app.handlers.load_post:
        bpy.app.handlers.load_post.remove(_forget_session)
    if _watch_updates in bpy.app.handlers.depsgraph_update_post:
        bpy.app.handlers.depsgraph_update_post.remove(_watch_updates)
    for name in _FORGETTING_HANDLERS:
        handlers = getattr(bpy.app.handlers, name)
        if _forget_held_state in handlers:
            handlers.remove(_forget_held_state)
    _forget_held()
    release_all_curves()
