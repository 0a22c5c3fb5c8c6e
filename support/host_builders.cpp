// The arena, lists, data-block names, ID properties and the context records.
#include "support/host_builders.h"

#include <bit>
#include <cstdlib>
#include <new>
#include <string>

namespace sl::hostbuild {
namespace F = host::fields;

// Blocks come zeroed, so a builder need set only the fields that matter to it; the others read as
// 0 or null.
void* HostArena::allocate(std::size_t bytes) {
  // At least 16 bytes, so that every block has its own address; calloc
  // aligns blocks for any record (16 bytes).
  void* block = std::calloc(std::max<std::size_t>(bytes, 16), 1);
  if (block == nullptr) throw std::bad_alloc();
  blocks_.emplace_back(block);
  return block;
}

// Copies the text without a terminator and relies on makeValues to give a zeroed last byte. The
// extra byte also makes an empty text a valid string.
char* HostArena::copyText(std::u8string_view text) {
  char* out = makeValues<char>(text.size() + 1);
  std::memcpy(out, text.data(), text.size());
  return out;
}

namespace {

// Every host list element starts with these two links.
struct ListLinks {
  // The order of the two links matters, since this struct is copied byte for byte over the start
  // of a record.
  addr_t next;
  addr_t prev;
};

// Copies the bytes instead of casting, because the element may be a record of any type. The
// address must not be 0.
ListLinks linksOf(addr_t element) {
  ListLinks links;
  std::memcpy(&links, reinterpret_cast<const void*>(element), sizeof(links));
  return links;
}

void setLinks(addr_t element, const ListLinks& links) {
  std::memcpy(reinterpret_cast<void*>(element), &links, sizeof(links));
}

}  // namespace

// Appends in constant time through the list's last pointer. The element must not be in a list
// already, because both its links are overwritten.
void appendLink(addr_t listBase, addr_t element) {
  host::ListBase list;
  std::memcpy(&list, reinterpret_cast<const void*>(listBase), sizeof(list));
  setLinks(element, {0, list.last});
  if (list.last != 0) {
    // Only the old last element's next changes; its prev is read back and kept. Appending B to a
    // list of A gives B the links {0, A} and A the links {B, 0}.
    setLinks(list.last, {element, linksOf(list.last).prev});
  } else {
    // In an empty list the element becomes both first and last.
    list.first = element;
  }
  list.last = element;
  std::memcpy(reinterpret_cast<void*>(listBase), &list, sizeof(list));
}

// Follows next from the first element and never looks at last or prev, so a list whose links form
// a ring would not end.
int listLength(const host::ListBase& list) {
  int n = 0;
  for (addr_t it = list.first; it != 0; it = linksOf(it).next) ++n;
  return n;
}

// The code stands directly before the name, without a separator: "OB" and "Cube" give "OBCube".
void setIdName(Ref<host::ID> id, std::string_view code, std::u8string_view name) {
  std::u8string full(code.begin(), code.end());
  full += name;
  setText(id, F::ID::name, full);
}

// ---- ID properties

// Where the add-ons' registered properties live: apart from the user's own
// from 5.0 on.
Ref<host::IDProperty> IdProps::topLevelGroup(HostArena& arena, Ref<host::ID> id) {
  // The answer depends on the active host build, so the build must be selected before properties
  // are added.
  const bool apart = F::ID::system_properties.present();
  // An ID keeps one such group: later calls return the first one, and their members join it.
  if (const Ref<host::IDProperty> existing{apart ? id.get(F::ID::system_properties) : id.get(F::ID::properties)}) {
    return existing;
  }
  const auto group = arena.make<host::IDProperty>();
  group.set(F::IDProperty::type, static_cast<char>(IdPropType::Group));
  if (apart) {
    id.set(F::ID::system_properties, group.addr());
  } else {
    id.set(F::ID::properties, group.addr());
  }
  return group;
}

// Shared by all the add functions: it links an empty member of the given type into the group, and
// the caller then fills in the value. Names are not compared, so a repeated name becomes a second
// member.
Ref<host::IDProperty> IdProps::addMember(std::u8string_view name, IdPropType type) const {
  const auto member = arena_->make<host::IDProperty>();
  setText(member, F::IDProperty::name, name);
  member.set(F::IDProperty::type, static_cast<char>(type));
  appendToList(group_, F::IDProperty::data_group, member);
  // A group's len counts its members, as the host keeps it.
  group_.set(F::IDProperty::len, group_.get(F::IDProperty::len) + 1);
  return member;
}

// The returned handle adds to the new group, not to this one, and draws on the same arena.
IdProps IdProps::addGroup(std::u8string_view name) const { return IdProps(arena_, addMember(name, IdPropType::Group)); }

Ref<host::IDProperty> IdProps::addInt(std::u8string_view name, std::int32_t value) const {
  const auto member = addMember(name, IdPropType::Int);
  member.set(F::IDProperty::data_val, value);
  return member;
}

Ref<host::IDProperty> IdProps::addFloat(std::u8string_view name, float value) const {
  const auto member = addMember(name, IdPropType::Float);
  // data_val is an integer slot, so the float goes in by its bits: 1.0f is stored as 1065353216,
  // where a plain conversion would store 1.
  member.set(F::IDProperty::data_val, std::bit_cast<std::int32_t>(value));
  return member;
}

Ref<host::IDProperty> IdProps::addString(std::u8string_view name, std::u8string_view value) const {
  const auto member = addMember(name, IdPropType::String);
  // The text is copied into the arena, so the caller's view need not outlive this call.
  member.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(arena_->copyText(value)));
  // The host counts the terminator in a string's length.
  const auto len = static_cast<std::int32_t>(value.size() + 1);
  member.set(F::IDProperty::len, len);
  member.set(F::IDProperty::totallen, len);
  return member;
}

// The values arrive as doubles and are stored either narrowed to float or unchanged.
Ref<host::IDProperty> IdProps::addArray(std::u8string_view name, const std::vector<double>& values,
                                        bool floats) const {
  const auto member = addMember(name, IdPropType::Array);
  const auto len = static_cast<std::int32_t>(values.size());
  if (floats) {
    float* data = arena_->makeValues<float>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) data[i] = static_cast<float>(values[i]);
    member.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(data));
  } else {
    double* data = arena_->makeValues<double>(values.size());
    std::copy(values.begin(), values.end(), data);
    member.set(F::IDProperty::data_pointer, reinterpret_cast<addr_t>(data));
  }
  // The subtype has to agree with the element type written above: 2 goes with float data, 8 with
  // double.
  member.set(F::IDProperty::subtype, static_cast<char>(floats ? 2 : 8));
  // Counts elements, not bytes: three values give 3 for either type.
  member.set(F::IDProperty::len, len);
  member.set(F::IDProperty::totallen, len);
  return member;
}

// ---- Context

Ref<host::Main> makeMain(HostArena& arena, std::int16_t versionfile, std::int16_t subversionfile) {
  const auto main = arena.make<host::Main>();
  main.set(F::Main::versionfile, versionfile);
  main.set(F::Main::subversionfile, subversionfile);
  return main;
}

// Scenes keep the order in which they are added, so the first one added heads the list.
Ref<host::Scene> addScene(HostArena& arena, Ref<host::Main> main, std::u8string_view name) {
  const auto scene = makeDataBlock<host::Scene>(arena, name);
  appendToList(main, F::Main::scenes, scene);
  return scene;
}

Ref<host::ViewLayer> addViewLayer(HostArena& arena, Ref<host::Scene> scene, std::u8string_view name) {
  const auto layer = arena.make<host::ViewLayer>();
  setText(layer, F::ViewLayer::name, name);
  appendToList(scene, F::Scene::view_layers, layer);
  return layer;
}

// A base only points at its object, so one object can have bases in several view layers.
Ref<host::Base> addBase(HostArena& arena, Ref<host::ViewLayer> layer, Ref<host::Object> object) {
  const auto base = arena.make<host::Base>();
  base.set(F::Base::object, object.addr());
  appendToList(layer, F::ViewLayer::object_bases, base);
  return base;
}

// The window refers to its view layer by name, not by address. The name must equal that of a layer
// in the scene if a lookup is to find one.
Ref<host::wmWindow> makeWindow(HostArena& arena, std::u8string_view viewLayerName) {
  const auto window = arena.make<host::wmWindow>();
  setText(window, F::wmWindow::view_layer_name, viewLayerName);
  return window;
}

Ref<host::ScrArea> addArea(HostArena& arena, Ref<host::bScreen> screen, char spacetype) {
  const auto area = arena.make<host::ScrArea>();
  area.set(F::ScrArea::spacetype, spacetype);
  appendToList(screen, F::bScreen::areabase, area);
  return area;
}

Ref<host::ARegion> addRegion(HostArena& arena, Ref<host::ScrArea> area, std::int16_t regiontype) {
  const auto region = arena.make<host::ARegion>();
  region.set(F::ARegion::regiontype, regiontype);
  appendToList(area, F::ScrArea::regionbase, region);
  return region;
}

// The view data hangs on the region's single regiondata pointer, so another call on the same
// region replaces what was there.
Ref<host::RegionView3D> addRegionView3D(HostArena& arena, Ref<host::ARegion> region) {
  const auto view = arena.make<host::RegionView3D>();
  region.set(F::ARegion::regiondata, view.addr());
  return view;
}

// Only addresses are stored: later changes to the records show through the context, and the
// records must live as long as it is read.
Ref<host::bContext> makeContext(HostArena& arena, const ContextRecords& records) {
  const auto context = arena.make<host::bContext>();
  context.set(F::bContext::data_main, records.main.addr());
  context.set(F::bContext::data_scene, records.scene.addr());
  context.set(F::bContext::wm_window, records.window.addr());
  context.set(F::bContext::wm_screen, records.screen.addr());
  context.set(F::bContext::wm_area, records.area.addr());
  context.set(F::bContext::wm_region, records.region.addr());
  return context;
}

// Builds a complete set of records with one scene and one 3D view. Each owner is made before what
// hangs on it, because the add functions link into the owner's list at once. The context points at
// the same area and region that the screen's lists hold, so reading the context and searching the
// screen lead to the same view.
Viewport makeViewport(HostArena& arena) {
  // Used for both the layer and the window, so that the window's name matches the layer.
  constexpr std::u8string_view kLayerName = u8"View Layer";
  Viewport v;
  v.main = makeMain(arena);
  v.scene = addScene(arena, v.main, u8"Scene");
  v.viewLayer = addViewLayer(arena, v.scene, kLayerName);
  v.window = makeWindow(arena, kLayerName);
  v.screen = makeDataBlock<host::bScreen>(arena, u8"Layout");
  v.area = addArea(arena, v.screen, kSpaceView3D);
  v.region = addRegion(arena, v.area, kRegionWindow);
  v.view = addRegionView3D(arena, v.region);
  v.context = makeContext(arena, {.main = v.main, .scene = v.scene, .window = v.window, .screen = v.screen,
                                   .area = v.area, .region = v.region});
  return v;
}

}  // namespace sl::hostbuild
