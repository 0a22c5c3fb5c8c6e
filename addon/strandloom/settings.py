"""The strip settings, kept with the hair on its ParticleSettings data-block
(`ParticleSettings.strandloom`, by readable name), the group "pp毛发o" on a
strip object that the library reads, and the add-on's own record of what the
last build of a strip object was made from.

The user's settings live with the hair, so that the panel shows them before
the first build and they outlive the strip object. Before each request the
add-on hands them to the strip object's group in the library's form: widths
are whole widths, edge to edge, for the user and half widths for the library.

The library's group is a PropertyGroup behind the pointer property
"pp毛发o", so that Blender keeps it as a group ID property of that name with
one member per setting, typed as the library reads them: int and flag
settings as 32-bit ints, float settings as 32-bit floats, vertex-group names
as strings."""

import math
from dataclasses import dataclass

import bpy
from bpy.props import BoolProperty, FloatProperty, IntProperty, IntVectorProperty, PointerProperty, StringProperty

GROUP = "pp毛发o"


@dataclass(frozen=True)
class Setting:
    name: str  # readable name: the panel's label key and the keyword of hair_to_strips()
    member: str  # the member of "pp毛发o" the library reads
    prop: object  # the bpy.props definition: label, unit, range and default
    topology: bool = False  # a change alters the strip mesh's topology
    scale: float = 1.0  # the library's value is the readable one times this (widths: half)


# The library's bound of every length setting, in scene units.
MOST_LENGTH = 1e6


def _length(label, default, description, soft_max=0.1, most=MOST_LENGTH):
    return FloatProperty(name=label, description=description, default=default, min=0.0, max=most,
                         soft_max=soft_max,
                         precision=4, step=0.01, subtype='DISTANCE', unit='LENGTH')


# The settings a user changes, in panel order.
SETTINGS = (
    Setting("points_per_hair", "iip毛点数Now",
            IntProperty(name="Points per Hair", description="Rows of points along the longest hair; shorter hairs "
                        "get fewer in proportion", default=16, min=2, soft_max=64, max=1000),
            topology=True),
    Setting("columns", "iip栋数",
            IntProperty(name="Columns", description="Polygons across each strip", default=2, min=1, max=4),
            topology=True),
    Setting("closed", "bp三角形",
            BoolProperty(name="Closed Strips", description="Close strips of two or more columns into tubes",
                         default=False),
            topology=True),
    Setting("use_children", "bp要子级",
            BoolProperty(name="Use Children", description="Make strips from the hairs the viewport shows, the "
                         "child hairs included, when the system has children; off: from the parent hairs only",
                         default=True),
            topology=True),
    Setting("root_width", "fp根宽", _length("Root Width", 0.024, "Whole width of a strip at its root, edge to edge",
                                           0.2, 2 * MOST_LENGTH), scale=0.5),
    Setting("middle_width", "fp中宽", _length("Middle Width", 0.036, "Whole width of a strip halfway along the "
                                             "hair, edge to edge", 0.2, 2 * MOST_LENGTH), scale=0.5),
    Setting("tip_width", "fp尾宽", _length("Tip Width", 0.008, "Whole width of a strip at its tip, edge to edge",
                                          0.2, 2 * MOST_LENGTH), scale=0.5),
    Setting("width_exponent", "fp宽指数",
            FloatProperty(name="Width Exponent", description="How sharply the width changes from the middle towards "
                          "root and tip; 0 is linear", default=1.0, min=0.0, soft_max=4.0, max=16.0)),
    Setting("root_extension", "fp根延长",
            _length("Root Extension", 0.01, "Length by which strips reach back into the scalp at the root", 0.2)),
    Setting("bow", "fp弓因子",
            FloatProperty(name="Bow", description="Bulge across a strip, as a share of half its width",
                          default=0.35, min=-4.0, soft_min=-1.0, soft_max=1.0, max=4.0)),
    Setting("random_sides", "bp随机方向",
            BoolProperty(name="Random Sides", description="Turn each strip to a random side instead of along the "
                         "scalp", default=False)),
    Setting("smooth_sides", "bp平滑Λ",
            BoolProperty(name="Smooth Sides", description="Blend sharp turns of a strip's side direction along the hair",
                         default=True)),
    Setting("angle_thinning", "bp夹角精减",
            BoolProperty(name="Angle Thinning", description="Leave out rows where the hair runs nearly straight",
                         default=False),
            topology=True),
    Setting("thinning_angle", "ip夹角精减fac",
            IntProperty(name="Straight Above", description="Angle in degrees at a row above which the hair counts "
                        "as straight there", default=170, min=90, max=180),
            topology=True),
    Setting("remove_close_hairs", "bp删除相近毛",
            BoolProperty(name="Remove Close Hairs", description="Leave out hairs that run closer to a neighbour "
                         "than the removal distance", default=False),
            topology=True),
    Setting("removal_distance", "fp删除距离fac",
            _length("Removal Distance", 0.02, "Mean distance to a neighbour below which a hair is left out"),
            topology=True),
    Setting("uv_scale", "fpUV缩放因子",
            FloatProperty(name="UV Scale", description="Spacing of the texture rows along a strip: 1 spaces them "
                          "evenly, lower values crowd them towards the middle of the strip; above 1 counts as 1, "
                          "which keeps the texture inside its band", default=1.0, min=0.01, soft_max=1.0, max=100.0)),
    Setting("column_group", "sp权栋",
            StringProperty(name="Columns Group", description="Scalp vertex group that sets each hair's columns by "
                           "its weight at the root (from the up to 4 scalp vertices nearest the root, nearer ones "
                           "weighing more): 1 column up to 0.25, 2 up to 0.5, 3 up to 0.75, 4 above; weight 0 gives "
                           "1 column. Each column past the first widens the strip by 30 %"),
            topology=True),
    Setting("row_group", "sp权seg",
            StringProperty(name="Rows Group", description="Scalp vertex group that scales each hair's rows by its "
                           "weight at the root (from the up to 4 scalp vertices nearest the root): 1 keeps them, "
                           "0.5 halves them; at least 2 rows"),
            topology=True),
    Setting("keep_group", "sp权remove",
            StringProperty(name="Keep Group", description="Scalp vertex group whose hairs are never removed as "
                           "close where their weight at the root is above 0.7; lower weights do nothing"),
            topology=True),
)

# Settings the library reads that the add-on keeps at fixed values or that
# the library and the request write.
INTERNAL = (
    ("ip毛发数", IntProperty(default=0, min=0)),
    ("bp毛发数变了", IntProperty(default=0)),
    ("bp面点数变了", IntProperty(default=0)),
    ("bp毛seg数变了", IntProperty(default=0)),
    ("bptwisted", IntProperty(default=0)),
    ("bp更新权", IntProperty(default=0)),
    ("bp更新mat", IntProperty(default=0)),
    ("bpUV变了", IntProperty(default=0)),
    ("bp换了头皮", IntProperty(default=0)),
    ("bp不同激活毛发", IntProperty(default=0)),
    ("bp分段数超过毛点", IntProperty(default=0)),
    ("bp自动弓方向", IntProperty(default=0)),
    ("bp修正与隔点线Λ", IntProperty(default=0)),
    ("ip减栋数", IntProperty(default=0, min=-3, max=0)),
    ("iip曲点分段数", IntProperty(default=4, min=4, max=32)),
    ("iip分段数增加", IntProperty(default=0, min=-1000, max=1000)),
    ("iip毛点数Max", IntProperty(default=1, min=1, max=1000000)),
    ("fp最长毛", FloatProperty(default=0.0, min=0.0, max=MOST_LENGTH)),
    ("fp节偏移", FloatProperty(default=1.0, min=0.0, max=2.0)),
    ("fp宽因子", FloatProperty(default=1.0, min=0.0, max=100.0)),
    ("fp自动宽因子", FloatProperty(default=0.3, min=0.0, max=2.0)),
    ("fp扭曲距离阈值", FloatProperty(default=0.1, min=0.0, max=MOST_LENGTH)),
    ("sp权三角形", StringProperty(default="")),
    ("sp权mat", StringProperty(default="")),
)

BY_NAME = {s.name: s for s in SETTINGS}
# The settings the redo panel of the operator shows.
REDO_SETTINGS = ("points_per_hair", "columns", "closed", "use_children", "root_width", "middle_width", "tip_width",
                 "bow", "uv_scale")


class SettingsError(ValueError):
    """A stored setting of the wrong type or not a finite number."""


def _library_prop(member):
    """A member of the library's group, typed as the library reads it."""
    if member.startswith("fp"):
        return FloatProperty()
    if member.startswith("sp"):
        return StringProperty()
    return IntProperty()


class StrandloomSettings(bpy.types.PropertyGroup):
    """Stored as the group ID property "pp毛发o" of the strip object: the
    settings in the form the library reads, handed over before each request."""


StrandloomSettings.__annotations__ = {s.member: _library_prop(s.member) for s in SETTINGS}
StrandloomSettings.__annotations__.update(dict(INTERNAL))


class StrandloomHairSettings(bpy.types.PropertyGroup):
    """The strip settings of a hair, by readable name, on its ParticleSettings."""


StrandloomHairSettings.__annotations__ = {s.name: s.prop for s in SETTINGS}
StrandloomHairSettings.__annotations__["taken_over"] = BoolProperty(
    default=False, description="The settings were taken over from a strip object of an earlier version")


class StrandloomStrip(bpy.types.PropertyGroup):
    """What the last build of this strip object was made from."""

    scalp: PointerProperty(type=bpy.types.Object, name="Scalp")
    system: StringProperty(name="Hair System")
    hair: PointerProperty(type=bpy.types.ParticleSettings, name="Hair Settings")
    curves: PointerProperty(type=bpy.types.Object, name="Hair Curves")
    built: BoolProperty(default=False)
    parented: BoolProperty(default=False)
    counts: IntVectorProperty(size=4, default=(0, 0, 0, 0))
    hairs: IntProperty(default=0)
    children: BoolProperty(default=False)
    topology: StringProperty()
    roots: StringProperty()
    weights: StringProperty()
    uv_key: StringProperty()
    scalp_key: StringProperty()
    positions_only: BoolProperty(default=False)
    kept_state: BoolProperty(default=False, description="The last build kept the library's hair state")


HAIR_GROUP = "strandloom"


def stored_properties(block):
    """The ID properties that hold what add-ons register on a data-block:
    apart from the user's own from Blender 5.0 on."""
    return block.bl_system_properties_get() if bpy.app.version >= (5, 0, 0) else block


def settings_of(strip):
    """The library's group on a strip object."""
    return getattr(strip, GROUP)


def hair_settings(particle_settings):
    """The strip settings kept with a hair (a ParticleSettings data-block)."""
    return getattr(particle_settings, HAIR_GROUP)


def member_names():
    return list(StrandloomSettings.__annotations__)


def store_every_member(strip):
    """Writes every member once, so that each is an ID property: Blender
    stores only members set away from their defaults, and the library reads
    an absent member as -999."""
    group = settings_of(strip)
    for member in member_names():
        setattr(group, member, getattr(group, member))


def _stored_type_error(setting, value):
    """Why a raw stored value cannot be the setting, or None."""
    kind = setting.prop.function
    if kind is FloatProperty:
        if type(value) not in (float, int):
            return f"holds {value!r}, not a number"
        if not math.isfinite(value):
            return f"holds {value!r}, not a finite number"
    elif kind in (IntProperty, BoolProperty):
        if type(value) is not int:
            return f"holds {value!r}, not a whole number"
    elif type(value) is not str:
        return f"holds {value!r}, not a vertex group name"
    return None


def check_stored(particle_settings):
    """Refuses settings stored on the hair as raw ID property items that are
    not what the setting holds (a text for a width, a NaN): Blender would
    silently read such an item as the default."""
    raw = stored_properties(particle_settings).get(HAIR_GROUP)
    if raw is None or not hasattr(raw, "to_dict"):
        return
    for setting in SETTINGS:
        if setting.name in raw:
            reason = _stored_type_error(setting, raw[setting.name])
            if reason is not None:
                label = setting.prop.keywords.get("name", setting.name)
                raise SettingsError(f"{label} ({setting.name}) of {particle_settings.name} {reason}: "
                                    "set it in the panel or with hair_to_strips()")


def apply(particle_settings, **settings):
    """Sets readable-named settings on a hair; raises TypeError naming
    unknown ones."""
    unknown = sorted(set(settings) - set(BY_NAME))
    if unknown:
        raise TypeError("unknown strandloom settings: " + ", ".join(unknown))
    group = hair_settings(particle_settings)
    for name, value in settings.items():
        setattr(group, name, value)


def hand_over(particle_settings, strip, afresh=True):
    """Gives the strip object's group the hair's settings in the library's
    form. Afresh, every member is stored anew with its type (an item someone
    set by hand with another type would be read as garbage); otherwise the
    members keep their storage, whose addresses the library holds, and the
    settings that shape the topology, which are unchanged, are left as the
    library wrote them."""
    check_stored(particle_settings)
    stored = stored_properties(strip)
    if afresh and GROUP in stored.keys():
        del stored[GROUP]
    hair = hair_settings(particle_settings)
    group = settings_of(strip)
    for setting in SETTINGS:
        if afresh or not setting.topology:
            value = getattr(hair, setting.name)
            setattr(group, setting.member, value * setting.scale if setting.scale != 1.0 else value)
    if afresh:
        store_every_member(strip)


def take_over(strip, particle_settings):
    """Settings a strip object of an earlier version kept in its own group
    become the hair's, once; items of the wrong type are left out. Such a
    strip object's record names no hair settings: this version names them
    at its first request."""
    hair = hair_settings(particle_settings)
    raw = stored_properties(strip).get(GROUP)
    if strip.strandloom_strip.hair is not None or hair.taken_over or raw is None or not hasattr(raw, "to_dict"):
        return False
    for setting in SETTINGS:
        if setting.member in raw and setting.name != "use_children":
            value = raw[setting.member]
            if _stored_type_error(setting, value) is None:
                setattr(hair, setting.name, value / setting.scale if setting.scale != 1.0 else value)
    hair.taken_over = True
    return True


def topology_key(particle_settings):
    hair = hair_settings(particle_settings)
    return repr(tuple(getattr(hair, s.name) for s in SETTINGS if s.topology))


CLASSES = (StrandloomSettings, StrandloomHairSettings, StrandloomStrip)


def register():
    for cls in CLASSES:
        bpy.utils.register_class(cls)
    setattr(bpy.types.Object, GROUP, PointerProperty(type=StrandloomSettings, name="Strandloom Settings"))
    bpy.types.Object.strandloom_strip = PointerProperty(type=StrandloomStrip)
    setattr(bpy.types.ParticleSettings, HAIR_GROUP,
            PointerProperty(type=StrandloomHairSettings, name="Strandloom Strip Settings"))
    setattr(bpy.types.Curves, HAIR_GROUP, PointerProperty(type=StrandloomHairSettings, name="Strandloom Strip Settings"))


def unregister():
    delattr(bpy.types.Curves, HAIR_GROUP)
    delattr(bpy.types.ParticleSettings, HAIR_GROUP)
    del bpy.types.Object.strandloom_strip
    delattr(bpy.types.Object, GROUP)
    for cls in reversed(CLASSES):
        bpy.utils.unregister_class(cls)
