/*
 * Turns the live scene into one frame's draw data, with Build as the entry point. The mesh
 * renderers are gathered once into items_, which the shadow pass and each camera pass then cull
 * and sort by index for themselves. Instances, flat triangles and UI triangles go into arrays
 * shared by the whole frame, and a batch is just a first and a count into one of them. A batch can
 * therefore grow only while its range ends where the array ends, which makes the order of appends
 * matter. Canvases are laid out before any camera is added, because their raw images decide which
 * texture cameras run and at what size.
 */
#include "backend/video/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/TextureLibrary.h"
#include "engine/core/Engine.h"

namespace bl {
namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Meshes are gathered every frame, so the static set lets a missing name reach the log once
// instead of flooding it.
void WarnUnknownMesh(const std::string& name) {
  static std::set<std::string> warned;
  if (warned.insert(name).second) Log::Format("No mesh named \"{}\"", name);
}

// Where a camera's picture goes in pixels.
glm::ivec4 PixelViewport(const Camera& cam, glm::ivec2 size) {
  // The viewport holds fractions: x, y, then width and height. Position and size are rounded
  // apart, so the size is cut to what is left: x 0.5 and width 0.5 of 1281 pixels both round to
  // 641, and the width becomes 640. The floor of 1 keeps the aspect division in the callers away
  // from zero.
  glm::vec4 v = glm::clamp(cam.viewport, glm::vec4(0.f), glm::vec4(1.f));
  int x = static_cast<int>(std::lround(v.x * size.x)), y = static_cast<int>(std::lround(v.y * size.y));
  int w = static_cast<int>(std::lround(v.z * size.x)), h = static_cast<int>(std::lround(v.w * size.y));
  return {x, y, std::max(1, std::min(w, size.x - x)), std::max(1, std::min(h, size.y - y))};
}
}  // namespace

// Resetting the shadow pass matters because AddShadows may return early, and last frame's casters
// would then point into an instance array that has been emptied.
void FrameData::Clear() {
  cameras.clear();
  overlay.clear();
  instances.clear();
  flats.clear();
  ui.clear();
  shadow = {};
}

// The body a mesh rides on, if it is drawn between physics steps this frame.
const glm::mat4* FrameBuilder::DrawnOffsetOf(const Transform& t) const {
  // The walk starts at the transform itself and stops at the nearest ancestor that has an entry.
  // If that body has not moved the answer is null, even when a body further up has. The pointer
  // leads into offsets_ and holds until the next GatherMeshes.
  for (const Transform* at = &t; at; at = at->parent()) {
    auto it = offsets_.find(at->gameObject());
    if (it != offsets_.end()) return it->second.moved ? &it->second.correction : nullptr;
  }
  return nullptr;
}

void FrameBuilder::GatherMeshes() {
  items_.clear();
  offsets_.clear();
  if (PhysicsWorld* physics = PhysicsWorld::Find()) {
    for (const PhysicsWorld::DrawnOffset& d : physics->DrawnOffsets()) offsets_.emplace(d.object, d);
  }
  // When no body is between steps, this spares each mesh the walk up its parents.
  bool anyMoved = std::any_of(offsets_.begin(), offsets_.end(), [](auto& o) { return o.second.moved; });
  for (MeshRenderer* m : RenderLists::Current().meshes.items()) {
    const MeshData* mesh = m->meshData();
    if (!mesh) {
      WarnUnknownMesh(m->mesh);
      continue;
    }
    const Material& mat = m->material;
    if (mat.color.a <= 0.001f) continue;
    SceneItem it;
    it.mesh = mesh;
    // Borrowed, not copied: the material's string has to stay in place until Build has finished
    // with items_.
    it.texture = &mat.texture;
    it.data.model = m->transform().localToWorld();
    it.data.color = Rgba(mat.color);
    // Two switches packed into the w of the emission: 1 for unlit, 2 for receiving shadows, so 3
    // means both.
    float flags = (mat.unlit ? 1.f : 0.f) + (m->receiveShadows ? 2.f : 0.f);
    it.data.emission = glm::vec4(Rgb(mat.emission), flags);
    it.data.uvST = glm::vec4(mat.tiling, mat.offset);
    m->WorldBounds(it.center, it.radius);
    // The correction multiplies from the left, so it acts in world space after the model matrix.
    // The bounding centre must move with it, or culling would test the place where the mesh is not
    // drawn. The radius is kept.
    if (const glm::mat4* c = anyMoved ? DrawnOffsetOf(m->transform()) : nullptr) {
      it.data.model = *c * it.data.model;
      it.center = glm::vec3(*c * glm::vec4(it.center, 1.f));
    }
    it.transparent = mat.transparent();
    // Flat pieces (roads, bay lines, decals) lie on the ground: they cannot cast.
    it.casts = m->castShadows && (mesh->boundsMax.y - mesh->boundsMin.y) > 1e-3f;
    items_.push_back(it);
  }
}

// Gives names without repeats, in order of first use; empty names are dropped.
std::vector<std::string> FrameBuilder::SceneTextureNames() {
  std::vector<std::string> out;
  auto add = [&](const std::string& t) {
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  // Lines without a texture fall back to this name in AddFlats, so no scene object needs to
  // mention it.
  add("white");
  RenderLists& lists = RenderLists::Current();
  for (MeshRenderer* m : lists.meshes.items()) add(m->material.texture);
  for (LineRenderer* l : lists.lines.items()) add(l->texture);
  // The fallback name has to match the one AddFlats uses for particles, or the wrong picture is
  // made ahead.
  for (ParticleSystem* p : ParticleSystem::All()) add(p->texture.empty() ? "soft_dot" : p->texture);
  World& world = Engine::Current().world();
  for (Image* img : world.FindObjectsOfType<Image>()) add(img->sprite.name);
  for (ScreenOverlay* o : world.FindObjectsOfType<ScreenOverlay>()) add(o->texture);
  return out;
}

void FrameBuilder::Build(FrameData& f, const Fonts& fonts) {
  f.Clear();
  f.screen = {Screen::width(), Screen::height()};
  const Environment env = RenderSettings::Current();
  Lighting& L = f.lighting;
  L.ambient = Rgb(env.ambient);
  // The third component is the on switch; the scene and the builder's own setting must both allow
  // fog.
  L.fog = env.fog && fog ? glm::vec4(env.fogStart, env.fogEnd, 1.f, 0.f) : glm::vec4(0.f);
  L.fogColor = Rgb(env.fogColor);
  L.skyTop = Rgb(env.skyTop);
  L.skyHorizon = Rgb(env.skyHorizon);
  L.skyGround = Rgb(env.skyGround);
  Light* sun = Light::Sun();
  if (sun) {
    // Negated, so it points from the scene towards the sun.
    L.sunDirection = -sun->direction();
    L.sunColor = Rgb(sun->color) * sun->intensity;
    L.shadowStrength = sun->shadows == LightShadows::None ? 0.f : std::clamp(sun->shadowStrength, 0.f, 1.f);
  }
  GatherMeshes();

  // Widgets first: the raw images on show decide which camera textures are drawn and how big.
  std::vector<Camera*> cams = Camera::AllEnabled();
  // Draw lists are kept per camera so that the layout done here can be turned into triangles
  // later, once that camera's pass exists.
  std::map<const Camera*, std::vector<std::vector<UIDrawItem>>> camCanvases;
  std::vector<std::vector<UIDrawItem>> overlayLists;
  rawTargets_.clear();
  rawSizes_.clear();
  // rawTargets_ and rawSizes_ run in parallel. A name shown more than once keeps the larger of
  // each side: 200x100 and 100x300 give 200x300, enough for both.
  auto note = [&](const std::string& name, glm::vec2 size) {
    for (size_t i = 0; i < rawTargets_.size(); ++i) {
      if (rawTargets_[i] == name) {
        rawSizes_[i] = glm::max(rawSizes_[i], glm::ivec2(size));
        return;
      }
    }
    rawTargets_.push_back(name);
    rawSizes_.push_back(glm::ivec2(size));
  };
  auto noteList = [&](const std::vector<UIDrawItem>& items) {
    for (auto& it : items) {
      if (it.kind == UIDrawItem::Kind::RawImage && !it.texture.empty()) note(it.texture, it.screenRect.size());
    }
  };
  for (Camera* cam : cams) {
    // Cameras that draw into a texture get no canvases.
    if (!cam->targetTexture.empty()) continue;
    for (Canvas* c : Canvas::ForCamera(*cam)) {
      camCanvases[cam].push_back(c->BuildDrawList());
      noteList(camCanvases[cam].back());
    }
  }
  for (Canvas* c : Canvas::Overlays()) {
    overlayLists.push_back(c->BuildDrawList());
    noteList(overlayLists.back());
  }
  std::vector<OverlayItem> overlayItems = Overlay::Items();
  // Overlay pictures are noted too, otherwise a camera seen only through the overlay would be
  // skipped as unwatched.
  for (auto& o : overlayItems) note(o.texture, {o.rect.width, o.rect.height});
  {
    // Laying widgets out reads their sprites' sizes: make any missing ones together.
    std::vector<std::string> sprites;
    auto want = [&](const std::vector<UIDrawItem>& items) {
      for (auto& it : items) {
        if (it.kind == UIDrawItem::Kind::Image && !it.sprite.empty()) sprites.push_back(it.sprite);
      }
    };
    for (auto& [_, lists] : camCanvases) {
      for (auto& l : lists) want(l);
    }
    for (auto& l : overlayLists) want(l);
    for (const SceneItem& it : items_) sprites.push_back(*it.texture);
    TextureLibrary::Prefetch(sprites);
  }

  Camera* focus = nullptr;
  for (Camera* cam : cams) {
    if (cam->targetTexture.empty()) focus = cam;  // the top screen camera
  }
  // There is one shadow map for all cameras, fitted to a single view. The main camera takes
  // precedence if it draws to the screen; otherwise the last screen camera in the list stands, and
  // with none the focus is null and AddShadows does nothing.
  if (Camera* main = Camera::main(); main && main->targetTexture.empty()) focus = main;
  AddShadows(f, focus);

  // Cameras into textures before the screen, so raw images show this frame's picture.
  for (Camera* cam : cams) {
    if (cam->targetTexture.empty()) continue;
    auto it = std::find(rawTargets_.begin(), rawTargets_.end(), cam->targetTexture);
    if (it == rawTargets_.end()) continue;  // nobody looks at it
    // Each side is clamped by itself, so 1600x40 becomes 1024x64, and the camera's aspect then
    // follows the clamped size.
    glm::ivec2 size = glm::clamp(rawSizes_[static_cast<size_t>(it - rawTargets_.begin())], glm::ivec2(64), glm::ivec2(1024));
    AddCamera(f, *cam, cam->targetTexture, size, fonts);
  }
  for (Camera* cam : cams) {
    if (!cam->targetTexture.empty()) continue;
    AddCamera(f, *cam, "", f.screen, fonts);
    // AddCamera has just appended this pass. The reference is good until the next AddCamera call,
    // which may move the vector's contents.
    CameraPass& pass = f.cameras.back();
    float aspect = static_cast<float>(pass.viewport.z) / static_cast<float>(pass.viewport.w);
    glm::mat4 proj = cam->projection(aspect);
    for (auto& items : camCanvases[cam]) {
      // The canvas is reached through the first item's graphic; a list without one uses a plane
      // distance of 100.
      Canvas* canvas = items.empty() ? nullptr : items.front().graphic ? items.front().graphic->canvas() : nullptr;
      float dist = canvas ? canvas->planeDistance : 100.f;
      dist = std::clamp(dist, cam->nearClipPlane, cam->farClipPlane);
      // Projects a point straight ahead at the plane distance to find the depth the whole canvas
      // is drawn at, so scene geometry nearer than the plane can cover it. The cap just under 1
      // keeps a canvas at the far plane from landing exactly on the limit.
      glm::vec4 clip = proj * glm::vec4(0.f, 0.f, dist, 1.f);
      float z = std::clamp(clip.z / clip.w, -1.f, 0.9999f);
      AddUi(f, items, pass.canvases, z, true, pass.viewport, fonts);
    }
  }

  glm::ivec4 full(0, 0, f.screen.x, f.screen.y);
  for (auto& items : overlayLists) AddUi(f, items, f.overlay, 0.f, false, full, fonts);
  for (auto& o : overlayItems) {
    UiBatch b;
    // A name is a render target only if some enabled camera writes to it; otherwise it is treated
    // as an ordinary picture.
    b.source = std::find(rawTargets_.begin(), rawTargets_.end(), o.texture) != rawTargets_.end() &&
                       std::any_of(cams.begin(), cams.end(), [&](Camera* c) { return c->targetTexture == o.texture; })
                   ? UiBatch::Source::Target
                   : UiBatch::Source::Picture;
    b.texture = o.texture;
    b.scissor = full;
    // Counted in triangles, not vertices: with 12 vertices already stored, first is 4.
    b.first = static_cast<int>(f.ui.size() / 3);
    uint32_t col = PackColor(o.color);
    glm::vec2 p0(o.rect.x, o.rect.y), p1(o.rect.x + o.rect.width, o.rect.y + o.rect.height);
    UiVertex v[4] = {{p0, {0, 0}, col}, {{p1.x, p0.y}, {1, 0}, col}, {p1, {1, 1}, col}, {{p0.x, p1.y}, {0, 1}, col}};
    for (int i : {0, 1, 2, 0, 2, 3}) f.ui.push_back(v[i]);
    b.count = 2;
    // Neighbouring items with the same picture share a batch, provided its range ends exactly
    // where this quad begins.
    if (!f.overlay.empty()) {
      UiBatch& last = f.overlay.back();
      if (last.source == b.source && last.texture == b.texture && !last.depthTest &&
          last.first + last.count == b.first) {
        last.count += b.count;
        continue;
      }
    }
    f.overlay.push_back(b);
  }
}

void FrameBuilder::AddCamera(FrameData& f, Camera& cam, const std::string& target, glm::ivec2 size,
                             const Fonts&) {
  CameraPass pass;
  pass.target = target;
  pass.targetSize = size;
  // The camera's own viewport applies to the screen only; a texture is filled whole.
  pass.viewport = target.empty() ? PixelViewport(cam, size) : glm::ivec4(0, 0, size.x, size.y);
  float aspect = static_cast<float>(pass.viewport.z) / static_cast<float>(pass.viewport.w);
  pass.view = cam.view();
  pass.projection = cam.projection(aspect);
  pass.viewProjection = pass.projection * pass.view;
  pass.position = cam.transform().position();
  pass.clearDepthOnly = cam.clearDepthOnly;
  pass.clearColor = cam.clearColor;
  // A camera that clears depth alone draws over earlier pictures, and a sky would hide them.
  pass.sky = RenderSettings::Current().skybox && !cam.clearDepthOnly;

  Frustum fr = Frustum::FromMatrix(pass.viewProjection);
  std::vector<size_t> opaque, transparent;
  for (size_t i = 0; i < items_.size(); ++i) {
    const SceneItem& it = items_[i];
    if (!fr.IntersectsSphere(it.center, it.radius)) continue;
    (it.transparent ? transparent : opaque).push_back(i);
  }
  // Sorting by mesh and then texture makes equal items neighbours, so emit can join them. Meshes
  // compare by address, which is enough for grouping but gives no meaningful order.
  std::sort(opaque.begin(), opaque.end(), [&](size_t a, size_t b) {
    const SceneItem &x = items_[a], &y = items_[b];
    if (x.mesh != y.mesh) return x.mesh < y.mesh;
    return *x.texture < *y.texture;
  });
  glm::vec3 eye = pass.position;
  // Farthest centre first, because blending needs what lies behind to be drawn already.
  std::sort(transparent.begin(), transparent.end(), [&](size_t a, size_t b) {
    return glm::distance(items_[a].center, eye) > glm::distance(items_[b].center, eye);
  });
  // Joins neighbours only, so the order given is preserved. With 10 instances stored, items A, A,
  // B of one texture give batch A at 10 with count 2 and batch B at 12 with count 1.
  auto emit = [&](const std::vector<size_t>& order, std::vector<MeshBatch>& out) {
    for (size_t i : order) {
      const SceneItem& it = items_[i];
      if (!out.empty() && out.back().mesh == it.mesh && out.back().texture == *it.texture &&
          out.back().first + out.back().count == static_cast<int>(f.instances.size())) {
        ++out.back().count;
      } else {
        out.push_back({it.mesh, *it.texture, static_cast<int>(f.instances.size()), 1});
      }
      f.instances.push_back(it.data);
    }
  };
  emit(opaque, pass.opaque);
  emit(transparent, pass.transparent);

  // The first two columns of the inverted view matrix are the camera's right and up in world
  // space, which the flat pieces need to face it.
  glm::mat4 inv = glm::inverse(pass.view);
  AddFlats(f, pass, glm::normalize(glm::vec3(inv[0])), glm::normalize(glm::vec3(inv[1])));
  f.cameras.push_back(std::move(pass));
}

void FrameBuilder::AddShadows(FrameData& f, Camera* focus) {
  Light* sun = Light::Sun();
  // Leaving here keeps the shadow pass as Clear left it.
  if (!shadows || !sun || !focus || sun->shadows == LightShadows::None || sun->intensity <= 0.f) return;
  ShadowPass& s = f.shadow;
  glm::vec3 dir = sun->direction();
  // Half the covered width. With the default 70 and a far plane beyond that, the radius is 35 and
  // the centre lies 28 ahead of the camera, so most of the map falls in front of it.
  float radius = std::min(shadowDistance, focus->farClipPlane) * 0.5f;
  if (radius <= 0.5f) return;
  glm::vec3 camPos = focus->transform().position();
  glm::vec3 fwd = focus->transform().forward();
  glm::vec3 center = camPos + fwd * radius * 0.8f;
  // lookAt needs an up that is not parallel to the view direction; a nearly vertical sun takes the
  // z axis instead.
  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Reach along the sun's direction on both sides of the centre, so that casters well outside the
  // viewed area can still throw shadows into it.
  const float back = 150.f;
  // The sun's view turns with the sun only; where the map lies is snapped in that view: to
  // whole texels, so the shadows' edges do not crawl as the camera moves, and to steps of a
  // sixteenth of the map, so that between steps the map is kept and only what moves in it
  // is drawn again.
  glm::mat4 view = glm::lookAtLH(glm::vec3(0.f), dir, up);
  float texelWorld = 2.f * radius / static_cast<float>(shadowMapSize);
  // With radius 35 and 1024 texels, a texel is about 0.068 and a step is 64 texels, or 4.375. The
  // minimum of one texel keeps the step from reaching zero on tiny maps.
  float stepWorld = texelWorld * std::max(1.f, std::round(static_cast<float>(shadowMapSize) / 16.f));
  glm::vec3 c(view * glm::vec4(center, 1.f));
  // Takes the middle of the step's cell: 10 / 4.375 floors to 2, giving 2.5 * 4.375 = 10.9375. The
  // map's centre is thus at most half a step off on each axis.
  glm::vec3 snapped = (glm::floor(c / stepWorld) + 0.5f) * stepWorld;
  glm::mat4 proj = glm::orthoLH_NO(snapped.x - radius, snapped.x + radius, snapped.y - radius,
                                   snapped.y + radius, snapped.z - back, snapped.z + back);
  s.lightViewProjection = proj * view;
  s.texel = 1.f / static_cast<float>(shadowMapSize);
  // Half a texel's world size, expressed as a fraction of the 300 deep projection range, so the
  // bias follows both the map size and the distance.
  s.depthBias = texelWorld / (back * 2.f) * 0.5f;
  s.soft = softShadows && sun->shadows == LightShadows::Soft;
  Frustum fr = Frustum::FromMatrix(s.lightViewProjection);
  std::vector<size_t> casters;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].casts && !items_[i].transparent && fr.IntersectsSphere(items_[i].center, items_[i].radius)) {
      casters.push_back(i);
    }
  }
  // Mesh alone decides the order, as caster batches carry no texture.
  std::sort(casters.begin(), casters.end(), [&](size_t a, size_t b) { return items_[a].mesh < items_[b].mesh; });
  for (size_t i : casters) {
    // No check that the range is contiguous is needed: while this loop runs, nothing else appends
    // to the instances.
    if (!s.casters.empty() && s.casters.back().mesh == items_[i].mesh) {
      ++s.casters.back().count;
    } else {
      s.casters.push_back({items_[i].mesh, "", static_cast<int>(f.instances.size()), 1});
    }
    f.instances.push_back(items_[i].data);
  }
  s.on = true;
}

void FrameBuilder::AddFlats(FrameData& f, CameraPass& pass, const glm::vec3& camRight,
                            const glm::vec3& camUp) {
  Frustum fr = Frustum::FromMatrix(pass.viewProjection);
  // Must be called before tri, which counts into the last batch. It opens an empty batch unless
  // the last one has the same texture and ends where the array does.
  auto begin = [&](const std::string& texture) {
    std::string tex = texture.empty() ? "white" : texture;
    int first = static_cast<int>(f.flats.size() / 3);
    if (pass.flats.empty() || pass.flats.back().texture != tex ||
        pass.flats.back().first + pass.flats.back().count != first) {
      pass.flats.push_back({tex, first, 0});
    }
  };
  auto tri = [&](const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
    f.flats.push_back(a);
    f.flats.push_back(b);
    f.flats.push_back(c);
    ++pass.flats.back().count;
  };

  for (LineRenderer* line : RenderLists::Current().lines.items()) {
    std::vector<glm::vec3> pts = line->WorldPositions();
    if (line->loop && pts.size() > 2) pts.push_back(pts.front());
    // Tested before begin, so a skipped line leaves no empty batch behind. A single point has no
    // direction to build a ribbon from.
    if (pts.size() < 2 || line->width <= 0.f || line->color.a <= 0.f) continue;
    begin(line->texture);
    uint32_t col = PackColor(line->color);
    glm::vec3 up = line->transform().up();
    float along = 0.f, half = line->width * 0.5f;
    float tl = line->textureLength > 1e-4f ? line->textureLength : 1.f;
    FlatVertex prevL{}, prevR{};
    for (size_t i = 0; i < pts.size(); ++i) {
      // The direction at a point runs from its previous to its next neighbour, which evens out
      // corners; the two ends use the one neighbour they have.
      glm::vec3 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < pts.size() ? i + 1 : i];
      glm::vec3 t = b - a;
      // Coinciding neighbours give no direction, and normalizing zero would spread NaN into the
      // vertices.
      if (glm::length(t) < 1e-6f) t = glm::vec3(0, 0, 1);
      t = glm::normalize(t);
      // Facing the camera, the ribbon widens at right angles to both the line and the direction to
      // the eye; otherwise it lies across the transform's up. If the two vectors are parallel the
      // cross product vanishes, and the camera's right stands in.
      glm::vec3 side = line->faceCamera ? glm::cross(t, pass.position - pts[i]) : glm::cross(up, t);
      side = glm::length(side) < 1e-6f ? camRight : glm::normalize(side);
      if (i > 0) along += glm::distance(pts[i - 1], pts[i]);
      // The texture repeats by distance travelled, not by point: 6 units along with a texture
      // length of 2 gives v = 3.
      float v = along / tl + line->textureOffset.y;
      FlatVertex L{pts[i] - side * half, {0.f + line->textureOffset.x, v}, col};
      FlatVertex R{pts[i] + side * half, {1.f + line->textureOffset.x, v}, col};
      // Each point after the first closes a quad with the previous pair, so n points make 2(n - 1)
      // triangles.
      if (i > 0) {
        tri(prevL, prevR, R);
        tri(prevL, R, L);
      }
      prevL = L;
      prevR = R;
    }
  }

  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    std::vector<std::pair<float, const Particle*>> order;
    order.reserve(ps->particles().size());
    for (const Particle& p : ps->particles()) {
      glm::vec3 w = ps->WorldPosition(p);
      // The size is a full edge, while a corner lies about 0.71 of it from the centre, so this
      // sphere covers the quad at any rotation.
      if (p.color.a <= 0.f || p.size <= 0.f || !fr.IntersectsSphere(w, p.size)) continue;
      order.push_back({glm::distance(w, pass.position), &p});
    }
    if (order.empty()) continue;
    // Sorted far to near within one system; the systems themselves keep their list order.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    begin(ps->texture.empty() ? "soft_dot" : ps->texture);
    for (auto& [_, p] : order) {
      glm::vec3 w = ps->WorldPosition(*p);
      float rad = glm::radians(p->rotation), cs = std::cos(rad), sn = std::sin(rad);
      // Turns the camera's right and up by the particle's angle within the view plane: at 90
      // degrees r points along the camera's up and u along its left. Half the size goes to each
      // side of the centre.
      glm::vec3 r = (camRight * cs + camUp * sn) * (p->size * 0.5f);
      glm::vec3 u = (camUp * cs - camRight * sn) * (p->size * 0.5f);
      uint32_t col = PackColor(p->color);
      FlatVertex v0{w - r - u, {0, 0}, col}, v1{w + r - u, {1, 0}, col}, v2{w + r + u, {1, 1}, col},
          v3{w - r + u, {0, 1}, col};
      tri(v0, v1, v2);
      tri(v0, v2, v3);
    }
  }
}

}  // namespace bl
