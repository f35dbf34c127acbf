#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/video/FrameBuilder.h"
#include "backend/video/FrameData.h"
#include "backend/video/TextLayout.h"
#include "engine/core/EngineSystem.h"

namespace bl {

class GlyphAtlas;
class GLProgram;
class GpuResources;
class LitPrograms;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;        // scene triangles drawn by cameras (not shadows or UI)
  int shadowTriangles = 0;
  int instances = 0;
  int uiTriangles = 0;
  bool drawn = false;       // false when the frame matched the one on screen
  int64_t drawnPixels = 0;  // of the screen drawn again (less than all of it where little changed)
  int64_t shadowTexels = 0; // of the shadow map drawn again
};

// The OpenGL 3.3 core renderer (ES 3.0-compatible shaders). Frame step 9 of the engine:
// runs the overlay clients, builds the frame on the CPU, and, unless it is the frame
// already on screen, draws: the sun's shadow map, cameras into textures, then screen
// cameras by depth (clear colour, or depth only under a sky; shadowed lit meshes in
// batches, each with the shader variant its picture needs; the sky where they left the far
// plane; see-through meshes, particles and lines; the camera's canvases), then overlay
// canvases and the immediate overlay.
// A frame that differs from the one on screen in less than half of it is drawn only where
// it differs (FrameDamage), into a kept picture of the screen that is then copied up; the
// shadow map is kept likewise and drawn again only where casters moved.
// Needs the window's GL context current for its whole life.
class GLRenderer final : public FrameRenderer {
 public:
  GLRenderer();
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // The UI's faces, read from disk. Needs no GL, so the app reads them on a worker while the
  // window opens; a missing regular face is said in the log (text is then not drawn).
  struct Typefaces {
    std::unique_ptr<FontFace> regular, bold;
  };
  static Typefaces LoadTypefaces();

  // The UI's shader (the others come when a pass first needs them), buffers, the shadow map
  // and the faces (read now unless given); false with a message when GL lacks what the
  // renderer needs.
  bool Init(std::string& error, Typefaces faces = {});

  void Render(World& world) override;

  // The next frame is drawn even if it looks the same (resize, the window uncovered, a
  // screenshot).
  void Invalidate() { invalidated_ = true; }
  // What a frame costs to draw: shadows and their map's size, the share of the screen's
  // pixels the 3D scene is drawn at (then stretched; widgets are always drawn sharp, at the
  // screen's own size) and fog. Takes effect from the next frame.
  struct Quality {
    bool shadows = true;
    bool softShadows = true;
    int shadowMapSize = 1024;
    float renderScale = 1.f;  // 0.5 .. 1
    bool fog = true;
    bool operator==(const Quality&) const = default;
  };
  static Quality QualityFor(int level);  // 0 low, 1 medium, 2 high
  void SetQuality(const Quality& q);
  const Quality& quality() const { return quality_; }
  // Nothing is built or drawn while the window cannot be seen (minimised, hidden); the
  // overlay clients still run.
  void SetSuspended(bool on) { suspended_ = on; if (on) invalidated_ = true; }

  // Skipping unchanged frames can be turned off (benchmarks of the drawing cost).
  void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
  // The least height text is drawn at, in pixels (see FrameBuilder::minTextPixels).
  void SetMinimumTextPixels(float px) {
    if (builder_.minTextPixels != px) invalidated_ = true;
    builder_.minTextPixels = px;
  }
  // A frame left undrawn still runs what the render step does to the game (the overlay
  // clients), as a headless run does; the screen keeps the last frame drawn.
  void SetDrawNext(bool on) { drawNext_ = on; }
  const RenderStats& stats() const { return stats_; }

  // Reads the back buffer (the frame just drawn) as RGBA rows from the top.
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const;

 private:
  void Draw(const FrameData& f);
  void DrawShadowMap(const FrameData& f);
  void DrawCamera(const FrameData& f, const CameraPass& pass);
  void DrawSky(const FrameData& f, const CameraPass& pass);
  void DrawMeshes(const FrameData& f, const CameraPass& pass, const std::vector<MeshBatch>& batches, bool opaque);
  void DrawUi(const FrameData& f, const std::vector<UiBatch>& batches, bool screen = true);
  // Scissors to `r`, and on the screen also to the part of it being drawn again.
  void Scissor(glm::ivec4 r, bool screen);
  void MakeCanvas(glm::ivec2 size);
  void DropCanvas();
  void ShowCanvas();
  void BindInstances(int first);
  void MakeShadowMap(int size);
  // The 3D scene at the render scale, for a screen camera of viewport size `size`.
  bool BindScene(glm::ivec2 size);
  void ShowScene(const glm::ivec4& viewport);
  unsigned UiTexture(const UiBatch& b);

  std::unique_ptr<GpuResources> gpu_;
  std::unique_ptr<LitPrograms> lit_;
  std::unique_ptr<GLProgram> shadow_, unlit_, sky_, ui_, copy_;
  std::unique_ptr<FontFace> regular_, bold_;
  std::unique_ptr<GlyphAtlas> atlas_;
  FrameBuilder builder_;
  FrameData frame_, last_;  // being drawn, and the one on screen
  bool haveLast_ = false;
  uint64_t lastUploads_ = 0;
  // The screen as last drawn, kept while frames differ from the last in a small part only.
  struct Canvas {
    unsigned fbo = 0, color = 0, depth = 0;  // a texture (shown by drawing it), a renderbuffer
    glm::ivec2 size{0};
    bool valid = false;  // holds the last frame
  } canvas_;
  static constexpr int kCanvasKeepFrames = 120;  // whole frames in a row before it is let go
  int fullFrames_ = 0;
  unsigned screenFbo_ = 0;  // where the screen's cameras and widgets draw
  glm::ivec4 clip_{0};      // the part of the screen drawn this frame
  glm::ivec4 shadowClip_{0};  // and of the shadow map
  bool shadowValid_ = false;  // the shadow map holds the last frame's
  unsigned instanceVbo_ = 0, flatVao_ = 0, flatVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  struct Scene {
    unsigned fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
  } scene_;
  Quality quality_;
  bool suspended_ = false;
  int shadowSize_ = 1024;
  uint64_t lastHash_ = 0;
  bool invalidated_ = true;
  bool skipUnchanged_ = true;
  bool drawNext_ = true;
  RenderStats stats_;
};

}  // namespace bl
