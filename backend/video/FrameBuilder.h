#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "backend/video/FrameData.h"
#include "engine/physics/PhysicsWorld.h"

namespace bl {

class Camera;
class FontFace;
class GlyphAtlas;
class GameObject;
class Transform;
struct UIDrawItem;

// Turns the current engine's cameras, meshes, lights, lines, particles, canvases and
// overlay into a FrameData: culled, batched and sorted, ready for the GL calls.
class FrameBuilder {
 public:
  struct Fonts {
    const FontFace* regular = nullptr;
    const FontFace* bold = nullptr;
    GlyphAtlas* atlas = nullptr;
  };

  int shadowMapSize = 1024;
  float shadowDistance = 70.f;  // metres of the view that get shadows
  // What the graphics quality leaves in: the sun's shadows (and their four filtered taps)
  // and the scene's fog.
  bool shadows = true;
  bool softShadows = true;
  bool fog = true;
  // Text is drawn at least this many pixels high (0: as laid out). The browser build sets
  // 12 CSS pixels on a phone, where a 720-high layout shrinks captions below that. Text
  // smaller than half of it (a label popping in from nothing) keeps its own size.
  float minTextPixels = 0.f;

  void Build(FrameData& out, const Fonts& fonts);

  // Every picture the enabled meshes, lines, particles, overlays and widgets of the current
  // engine name: what to make ahead before the first frame.
  static std::vector<std::string> SceneTextureNames();

  // Widgets to triangles (also used by tests of the layout).
  void AddUi(FrameData& f, const std::vector<UIDrawItem>& items, std::vector<UiBatch>& batches,
             float depth, bool depthTest, glm::ivec4 scissor, const Fonts& fonts);

 private:
  struct SceneItem {
    const MeshData* mesh;
    const std::string* texture;
    InstanceData data;
    glm::vec3 center;
    float radius;
    bool transparent;
    bool casts;
  };

  void GatherMeshes();
  const glm::mat4* DrawnOffsetOf(const Transform& t) const;
  void AddCamera(FrameData& f, Camera& cam, const std::string& target, glm::ivec2 size,
                 const Fonts& fonts);
  void AddShadows(FrameData& f, Camera* focus);
  void AddFlats(FrameData& f, CameraPass& pass, const glm::vec3& camRight, const glm::vec3& camUp);
  void AddText(FrameData& f, const UIDrawItem& item, std::vector<UiBatch>& batches, float depth,
               bool depthTest, glm::ivec4 scissor, const Fonts& fonts);

  std::vector<SceneItem> items_;
  std::unordered_map<const GameObject*, PhysicsWorld::DrawnOffset> offsets_;  // by body
  std::vector<std::string> rawTargets_;  // target names shown this frame
  std::vector<glm::ivec2> rawSizes_;
};

}  // namespace bl
