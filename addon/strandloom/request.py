"""One hair system made into strips: the strip object found or created, the
change flags set from what changed since its last build, the library's
exports called in their order, and the strip mesh sized and filled from the
counts they return."""

import ctypes
import hashlib
import time
from dataclasses import dataclass

import bpy
from bpy.app.handlers import persistent
from mathutils import Matrix

from . import library, settings

STRIP_SUFFIX = "_strips"
UV_MAP = "UVMap"
# One row of the widest strip (four columns) per hair in each index list.
INDICES_PER_HAIR = 5
COLUMN_WEIGHT_POWER = 2
FACE_BOX_LIMIT = 1.0

# The evaluated particle system of the library's last request in this
# session; a file load forgets it.
_last_system = None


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
    positions_only: bool
    seconds: float

    def summary(self):
        kind = "moved" if self.positions_only else "built"
        return (f"{self.strip.name}: {kind} {self.strips} strips, {self.vertices} vertices, "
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


def strip_of(scalp, system):
    """The strip object last built from this scalp's hair system, if any."""
    for obj in bpy.data.objects:
        record = obj.strandloom_strip
        if record.scalp == scalp and record.system == system.name and obj.type == 'MESH':
            return obj
    return None


def new_strip(scalp, system):
    name = scalp.name + STRIP_SUFFIX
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


def _check_strip(strip, scalp):
    if strip.type != 'MESH':
        raise RequestError(f"{strip.name} is not a mesh object, so it cannot hold strips")
    if strip == scalp:
        raise RequestError(f"{scalp.name} cannot hold the strips of its own hair")
    if strip.mode == 'EDIT':
        raise RequestError(f"{strip.name} is in Edit Mode: leave it to update the strips")


def _evaluated_system(scalp, system):
    depsgraph = bpy.context.evaluated_depsgraph_get()
    evaluated = scalp.evaluated_get(depsgraph).particle_systems.get(system.name)
    # The original system holds no particles until the hair is edited; the
    # evaluated one holds the hair keys in world space.
    if evaluated is None or len(evaluated.particles) == 0:
        raise RequestError(f"{system.name} on {scalp.name} has no hairs: enable it in the viewport "
                           "and give it a hair count")
    return evaluated


def _scalp_key(scalp):
    return repr((tuple(tuple(row) for row in scalp.matrix_world), len(scalp.data.vertices), scalp.data.name))


def _weights_key(group):
    return repr(tuple(getattr(group, member) for member in ("sp权栋", "sp权seg", "sp权remove")))


def _mesh_counts(mesh):
    return (len(mesh.vertices), len(mesh.edges), len(mesh.loops), len(mesh.polygons))


def _change_flags(record, strip, scalp, system_address, topology_key):
    """The nine flags, from what changed since the strip's last build. The
    request starts the library's hair state afresh (see _run_library), so the
    flags that gate rebuilding that state are raised every time: the hairs
    are read and counted again, the point budget and curve choice are made
    again."""
    group = settings.settings_of(strip)
    first = not record.built
    topology = first or record.topology != topology_key or tuple(record.counts) != _mesh_counts(strip.data)
    return {
        "bp毛发数变了": 1,
        "bp毛seg数变了": 1,
        "bp面点数变了": int(topology),
        "bptwisted": 0,
        "bp更新权": int(first or record.weights != _weights_key(group)),
        "bp更新mat": 0,
        "bpUV变了": int(topology or record.uv_scale != getattr(group, "fpUV缩放因子")),
        "bp换了头皮": int(first or record.scalp_key != _scalp_key(scalp)),
        "bp不同激活毛发": int(first or _last_system != system_address),
    }


class _IndexLists:
    """The caller-owned index arrays of the build; entries it does not write
    keep -1, which no vertex index is."""

    def __init__(self, hairs):
        size = INDICES_PER_HAIR * hairs
        self.roots, self.tips, self.first_row, self.second_row = ((ctypes.c_int32 * size)(*([-1] * size))
                                                                  for _ in range(4))
        self.row_pair = (ctypes.POINTER(ctypes.c_int32) * 2)(
            ctypes.cast(self.first_row, ctypes.POINTER(ctypes.c_int32)),
            ctypes.cast(self.second_row, ctypes.POINTER(ctypes.c_int32)))

    def written_roots(self):
        roots = list(self.roots)
        return roots[:roots.index(-1)] if -1 in roots else roots


def _strip_count(roots):
    """Strips in the root list: each strip's root row is a run of
    consecutive vertex indices, and the next strip starts further on."""
    return sum(1 for i, v in enumerate(roots) if i == 0 or v != roots[i - 1] + 1)


def _run_library(lib, scalp, strip, system, hairs, weighted_rows):
    """The calls of one request, in their order; gives the four counts and
    the index lists of the build."""
    call = lib.export
    s, h, p = scalp.as_pointer(), strip.as_pointer(), system.as_pointer()
    # The library keeps live addresses of the settings and of the evaluated
    # system between calls; Blender reallocates both on undo, file loads and
    # re-evaluation, so each request starts the hair state afresh.
    call("Δ灬G")()
    call("iΔ线程数")(library.host_threads())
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

    lists = _IndexLists(hairs)
    counts = [ctypes.c_int32(0) for _ in range(4)]
    call("ΔΔ毛发构建点面4")(s, h, p, 0, 0, 0, lists.roots, lists.tips, lists.row_pair,
                           *(ctypes.byref(c) for c in counts))
    return tuple(c.value for c in counts), lists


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
    lib.export("Δ创建渐变材质")(0, strip.as_pointer(), hairs, 0)


def _remember(record, strip, scalp, system_address, topology_key, counts, roots_key):
    global _last_system
    group = settings.settings_of(strip)
    record.built = True
    record.topology = topology_key
    record.counts = counts
    record.roots = roots_key
    record.weights = _weights_key(group)
    record.uv_scale = getattr(group, "fpUV缩放因子")
    record.scalp_key = _scalp_key(scalp)
    _last_system = system_address


def loaded_library():
    try:
        return library.load()
    except library.LibraryError as error:
        raise RequestError(str(error)) from error


def build(scalp, system, strip):
    """Makes `system` of `scalp` into strips on `strip`."""
    start = time.perf_counter()
    _check_strip(strip, scalp)
    lib = loaded_library()
    evaluated = _evaluated_system(scalp, system)
    hairs = len(evaluated.particles)

    # Hair keys are in world space, and so are the strips built from them.
    strip.matrix_world = Matrix.Identity(4)
    group = settings.settings_of(strip)
    setattr(group, "ip毛发数", hairs)
    # The library turns curves on when the point budget exceeds the keys.
    setattr(group, "bp分段数超过毛点", 0)
    settings.store_every_member(strip)

    record = strip.strandloom_strip
    topology_key = repr((settings.topology_key(strip), hairs, evaluated.settings.hair_step))
    system_address = evaluated.as_pointer()
    flags = _change_flags(record, strip, scalp, system_address, topology_key)
    for name, value in flags.items():
        setattr(group, name, value)

    counts, lists = _run_library(lib, scalp, strip, evaluated, hairs, bool(getattr(group, "sp权seg")))
    for name in flags:
        setattr(group, name, 0)
    if counts[0] == 0:
        raise RequestError(f"the strandloom library built no strips from {system.name} (its reason is on the console)")
    roots = lists.written_roots()
    roots_key = hashlib.sha1(repr(roots).encode()).hexdigest()
    # Without a topology change the build has moved the vertices in place;
    # the mesh is kept when it still has the built counts and strip rows.
    positions_only = (not flags["bp面点数变了"] and counts == _mesh_counts(strip.data) and roots_key == record.roots)
    if not positions_only:
        _pour(lib, strip, counts, hairs)
    strip.data.update()
    _remember(record, strip, scalp, system_address, topology_key, counts, roots_key)
    record.positions_only = positions_only
    return BuildResult(strip, *counts, _strip_count(roots), positions_only, time.perf_counter() - start)


def hair_to_strips(scalp_object, particle_system=None, strip_object=None, **strip_settings):
    """Makes a hair system of `scalp_object` into polygon strips and gives
    the strip object.

    particle_system: a hair ParticleSystem of the scalp or its name; by
    default the active hair system. strip_object: the mesh object to hold
    the strips; by default the one built from this system before, or a new
    object named after the scalp with "_strips". Settings are named as in
    the panel (points_per_hair=16, columns=2, root_width=0.01, ...); those
    not given keep their values on the strip object.

    Raises RequestError when the strips cannot be made, TypeError for an
    unknown setting."""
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
    settings.apply(strip_object, **strip_settings)
    build(scalp_object, system, strip_object)
    return strip_object


@persistent
def _forget_session(_file):
    global _last_system
    _last_system = None


def register():
    bpy.app.handlers.load_post.append(_forget_session)


def unregister():
    if _forget_session in bpy.app.handlers.load_post:
        bpy.app.handlers.load_post.remove(_forget_session)
