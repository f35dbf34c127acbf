#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace bl {

struct MeshData;

// Everything one frame draws, built on the CPU before any GL call. The renderer hashes it
// to leave the screen alone when nothing changed (an idle menu costs almost nothing), and
// compares it with the last to draw again only the part that changed.

struct InstanceData {
  glm::mat4 model{1.f};
  glm::vec4 color{1.f};
  glm::vec4 emission{0.f};  // rgb, and flags in alpha: 1 unlit, 2 receives shadows
  glm::vec4 uvST{1.f, 1.f, 0.f, 0.f};
};

struct MeshBatch {
  const MeshData* mesh = nullptr;
  std::string texture;
  int first = 0;  // into FrameData::instances
  int count = 0;
};

struct FlatVertex {  // particles and line ribbons, in world space
  glm::vec3 position{0.f};
  glm::vec2 uv{0.f};
  uint32_t color = 0xffffffffu;
};

struct FlatBatch {
  std::string texture;
  int first = 0;  // into FrameData::flats, triangles
  int count = 0;
};

struct UiVertex {  // screen pixels, origin bottom-left
  glm::vec2 position{0.f};
  glm::vec2 uv{0.f};
  uint32_t color = 0xffffffffu;
};

struct UiBatch {
  enum class Source : uint8_t { Picture, Sprite, Target, Glyphs };
  Source source = Source::Picture;
  std::string texture;
  int first = 0;  // into FrameData::ui, triangles
  int count = 0;
  float depth = 0.f;         // clip depth (camera canvases), 0 for overlays
  bool depthTest = false;
  glm::ivec4 scissor{0};     // x, y, w, h in pixels
};

struct CameraPass {
  glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
  glm::vec3 position{0.f};
  glm::ivec4 viewport{0};  // pixels
  std::string target;      // "" = the screen
  glm::ivec2 targetSize{0};
  bool clearDepthOnly = false;
  bool sky = false;
  Color clearColor;
  std::vector<MeshBatch> opaque, transparent;
  std::vector<FlatBatch> flats;
  std::vector<UiBatch> canvases;
};

struct ShadowPass {
  bool on = false;
  glm::mat4 lightViewProjection{1.f};
  float texel = 0.f;      // one shadow-map texel in texture units
  float depthBias = 0.f;  // one texel of world size, in depth units
  bool soft = true;       // the scene asks for soft shadows (drawn alike: one filtered lookup)
  std::vector<MeshBatch> casters;
};

struct Lighting {
  glm::vec3 sunDirection{0.f, 1.f, 0.f};  // towards the sun
  glm::vec3 sunColor{0.f};
  glm::vec3 ambient{0.5f};
  float shadowStrength = 0.f;
  glm::vec4 fog{0.f};  // start, end, on
  glm::vec3 fogColor{0.f};
  glm::vec3 skyTop{0.f}, skyHorizon{0.f}, skyGround{0.f};
};

struct FrameData {
  glm::ivec2 screen{0};
  Lighting lighting;
  ShadowPass shadow;
  std::vector<CameraPass> cameras;  // in drawing order: texture targets first
  std::vector<UiBatch> overlay;     // overlay canvases, then the immediate overlay
  std::vector<InstanceData> instances;
  std::vector<FlatVertex> flats;
  std::vector<UiVertex> ui;

  void Clear();
  uint64_t Hash() const;
  // Every picture the frame draws with, once each.
  std::vector<std::string> TextureNames() const;
};

inline uint32_t PackColor(const Color& c) {
  auto b = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace bl
