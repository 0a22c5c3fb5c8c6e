"""The settings group "pp毛发o" on a strip object, and the add-on's own record
of what the last build of a strip object was made from.

The group is a PropertyGroup behind the pointer property "pp毛发o", so that
Blender keeps it as a group ID property of that name with one member per
setting, typed as the library reads them: int and flag settings as 32-bit
ints, float settings as 32-bit floats, vertex-group names as strings. The
member names are the library's; the panel and the scripting function use the
readable names of `SETTINGS`."""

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


# The library's bound of every length setting, in scene units.
MOST_LENGTH = 1e6


def _length(label, default, description, soft_max=0.1):
    return FloatProperty(name=label, description=description, default=default, min=0.0, max=MOST_LENGTH,
                         soft_max=soft_max,
                         precision=4, step=0.01, subtype='DISTANCE', unit='LENGTH')


# The settings a user changes, in panel order.
SETTINGS = (
    Setting("hair_count", "ip毛发数",
            IntProperty(name="Hairs", description="Hairs of the particle system made into strips; set by each build",
                        default=0, min=0)),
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
    Setting("root_width", "fp根宽", _length("Root Width", 0.012, "Width of a strip at its root")),
    Setting("middle_width", "fp中宽", _length("Middle Width", 0.018, "Width of a strip halfway along the hair")),
    Setting("tip_width", "fp尾宽", _length("Tip Width", 0.004, "Width of a strip at its tip")),
    Setting("width_exponent", "fp宽指数",
            FloatProperty(name="Width Exponent", description="How sharply the width changes from the middle towards "
                          "root and tip; 0 is linear", default=1.0, min=0.0, soft_max=4.0, max=16.0)),
    Setting("root_extension", "fp根延长",
            _length("Root Extension", 0.01, "Length by which strips reach back into the scalp at the root", 0.2)),
    Setting("bow", "fp弓因子",
            FloatProperty(name="Bow", description="Bulge across a strip, as a share of its half width",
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
            FloatProperty(name="UV Scale", description="Spacing of the texture rows along a strip; 1 spaces them "
                          "evenly", default=1.0, min=0.01, soft_max=4.0, max=100.0)),
    Setting("column_group", "sp权栋",
            StringProperty(name="Columns Group", description="Scalp vertex group whose weight (0 to 1) gives each "
                           "hair 1 to 4 columns"),
            topology=True),
    Setting("row_group", "sp权seg",
            StringProperty(name="Rows Group", description="Scalp vertex group whose weight scales the rows of each "
                           "hair"),
            topology=True),
    Setting("keep_group", "sp权remove",
            StringProperty(name="Keep Group", description="Scalp vertex group whose hairs (weight above 0.7) are "
                           "never removed as close"),
            topology=True),
)

# Settings the library reads that the add-on keeps at fixed values or that
# the library and the request write.
INTERNAL = (
    ("bp毛发数变了", IntProperty(default=0)),
    ("bp面点数变了", IntProperty(default=0)),
    ("bp毛seg数变了", IntProperty(default=0)),
    ("bptwisted", IntProperty(default=0)),
    ("bp更新权", IntProperty(default=0)),
    ("bp更新mat", IntProperty(default=0)),
    ("bpUV变了", IntProperty(default=0)),
    ("bp换了头皮", IntProperty(default=0)),
    ("bp不同激活毛发", IntProperty(default=0)),
    ("bp要子级", IntProperty(default=0)),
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
TOPOLOGY_MEMBERS = tuple(s.member for s in SETTINGS if s.topology)


class StrandloomSettings(bpy.types.PropertyGroup):
    """Stored as the group ID property "pp毛发o" of the strip object."""


StrandloomSettings.__annotations__ = {s.member: s.prop for s in SETTINGS}
StrandloomSettings.__annotations__.update(dict(INTERNAL))


class StrandloomStrip(bpy.types.PropertyGroup):
    """What the last build of this strip object was made from."""

    scalp: PointerProperty(type=bpy.types.Object, name="Scalp")
    system: StringProperty(name="Hair System")
    built: BoolProperty(default=False)
    counts: IntVectorProperty(size=4, default=(0, 0, 0, 0))
    topology: StringProperty()
    roots: StringProperty()
    weights: StringProperty()
    uv_scale: FloatProperty(default=-1.0)
    scalp_key: StringProperty()
    positions_only: BoolProperty(default=False)


def settings_of(strip):
    return getattr(strip, GROUP)


def member_names():
    return list(StrandloomSettings.__annotations__)


def store_every_member(strip):
    """Writes every member once, so that each is an ID property: Blender
    stores only members set away from their defaults, and the library reads
    an absent member as -999."""
    group = settings_of(strip)
    for member in member_names():
        setattr(group, member, getattr(group, member))


def apply(strip, **settings):
    """Sets readable-named settings; raises TypeError naming unknown ones."""
    unknown = sorted(set(settings) - set(BY_NAME))
    if unknown:
        raise TypeError("unknown strandloom settings: " + ", ".join(unknown))
    group = settings_of(strip)
    for name, value in settings.items():
        setattr(group, BY_NAME[name].member, value)


def topology_key(strip):
    group = settings_of(strip)
    return repr(tuple(getattr(group, member) for member in TOPOLOGY_MEMBERS))


CLASSES = (StrandloomSettings, StrandloomStrip)


def register():
    for cls in CLASSES:
        bpy.utils.register_class(cls)
    setattr(bpy.types.Object, GROUP, PointerProperty(type=StrandloomSettings, name="Strandloom Settings"))
    bpy.types.Object.strandloom_strip = PointerProperty(type=StrandloomStrip)


def unregister():
    del bpy.types.Object.strandloom_strip
    delattr(bpy.types.Object, GROUP)
    for cls in reversed(CLASSES):
        bpy.utils.unregister_class(cls)
