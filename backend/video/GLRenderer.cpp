/*
 * Turns the FrameData that the builder fills each frame into GL draws, and skips as much of that
 * as the previous frame allows. Render builds the frame, returns early if its hash is unchanged,
 * and otherwise picks the screen and shadow-map rectangles to redraw (clip_ and shadowClip_). Draw
 * then uploads the vertex streams and draws the shadow map, the cameras in order and the overlay,
 * in that sequence, since later passes read what earlier ones drew. screenFbo_ stands for the
 * screen throughout: the kept canvas when there is one, else the window. The passes share GL
 * state, so each sets the blend, depth and cull modes it depends on.
 */
#include "backend/video/GLRenderer.h"

#include "backend/video/GL.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "backend/video/FrameDamage.h"
#include "backend/video/GLProgram.h"
#include "backend/video/GlyphAtlas.h"
#include "backend/video/GpuResources.h"
#include "backend/video/LitPrograms.h"
#include "backend/video/Shaders.h"
#include "backend/video/TextLayout.h"
#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Overlay.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
// Fog start, end and on as a scale and an offset of the distance, and on.
glm::vec3 FogRamp(const glm::vec4& fog) {
  // The ramp is distance * x + y: fog from 50 to 250 gives a span of 200, so 0.005 and -0.25, and
  // a distance of 150 comes out at 0.5. The lower limit on the span avoids a division by zero when
  // start and end are equal.
  float span = std::max(fog.y - fog.x, 1e-3f);
  return {1.f / span, -fog.x / span, fog.z};
}
}  // namespace

GLRenderer::GLRenderer() = default;

// Needs the GL context still current. GL ignores zero names in its delete calls, so this also
// works after an Init that stopped early.
GLRenderer::~GLRenderer() {
  GLuint buffers[] = {instanceVbo_, flatVbo_, uiVbo_};
  glDeleteBuffers(3, buffers);
  GLuint vaos[] = {flatVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(3, vaos);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  DropCanvas();
  if (scene_.fbo) glDeleteFramebuffers(1, &scene_.fbo);
  if (scene_.color) glDeleteTextures(1, &scene_.color);
  if (scene_.depth) glDeleteRenderbuffers(1, &scene_.depth);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

GLRenderer::Typefaces GLRenderer::LoadTypefaces() {
  Typefaces t{std::make_unique<FontFace>(), std::make_unique<FontFace>()};
  // The two faces fail differently: regular stays a non-null object even when nothing was loaded,
  // while bold becomes null and Render then passes the regular face in its place.
  std::string reg = FindFont(false), bld = FindFont(true);
  if (reg.empty() || !t.regular->Load(reg)) Log::Write("DejaVu Sans is not installed: text is not drawn");
  if (bld.empty() || !t.bold->Load(bld)) t.bold = nullptr;
  return t;
}

bool GLRenderer::Init(std::string& error, Typefaces faces) {
  gpu_ = std::make_unique<GpuResources>();
  lit_ = std::make_unique<LitPrograms>();
  shadow_ = std::make_unique<GLProgram>();
  unlit_ = std::make_unique<GLProgram>();
  sky_ = std::make_unique<GLProgram>();
  ui_ = std::make_unique<GLProgram>();
  copy_ = std::make_unique<GLProgram>();
  // Only the UI's program is built now (the first frame, the splash, needs no other, and a
  // driver that refuses it refuses the game); the rest when a pass first needs them.
  if (!ui_->Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  shadow_->Defer("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  unlit_->Defer("unlit", shaders::kUnlitVertex, shaders::kUnlitFragment);
  sky_->Defer("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  copy_->Defer("copy", shaders::kCopyVertex, shaders::kCopyFragment);
  // Only the name is made here. The mesh vertex arrays get their pointers into this buffer from
  // BindInstances, batch by batch.
  glGenBuffers(1, &instanceVbo_);

  glGenVertexArrays(1, &flatVao_);
  glBindVertexArray(flatVao_);
  glGenBuffers(1, &flatVbo_);
  // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
  // buffer is bound first. Later draws need only the vertex array, even after Draw has given the
  // buffer new storage.
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  // Four normalised bytes, so 255 reads as 1.0 in the shader. PackColor puts red in the lowest
  // byte, which comes first in memory on a little-endian machine.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));

  // A core profile refuses to draw without a vertex array bound, even when no attribute is read.
  // This one serves the three-vertex draws of the sky and the picture copies.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  // The sun's depth map, compared in the shader (sampler2DShadow) with bilinear PCF.
  shadowSize_ = builder_.shadowMapSize;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // 16 bits: half the memory of 24, and over the sun's 300 m of depth still steps of 5 mm,
  // well inside the bias.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes where the reference depth is at most the stored one, so a texel cleared to the
  // far depth of 1 reads as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so drawing and reading colour are both turned off for this
  // framebuffer.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }

  atlas_ = std::make_unique<GlyphAtlas>();
  // Tests whether the caller supplied faces, not whether a font was found, as LoadTypefaces leaves
  // regular set in either case.
  if (!faces.regular) faces = LoadTypefaces();
  regular_ = std::move(faces.regular);
  bold_ = std::move(faces.bold);
  return true;
}

// Levels other than 0 and 1, negative ones included, get the defaults of Quality.
GLRenderer::Quality GLRenderer::QualityFor(int level) {
  switch (level) {
    case 0: return {.shadows = false, .softShadows = false, .shadowMapSize = 512, .renderScale = 0.6f, .fog = false};
    case 1: return {.shadows = true, .softShadows = false, .shadowMapSize = 512, .renderScale = 0.8f, .fog = true};
    default: return {};
  }
}

void GLRenderer::SetQuality(const Quality& q) {
  if (q == quality_) return;
  quality_ = q;
  quality_.renderScale = std::clamp(q.renderScale, 0.5f, 1.f);
  builder_.shadows = q.shadows;
  builder_.softShadows = q.softShadows;
  builder_.fog = q.fog;
  if (q.shadowMapSize != shadowSize_ && shadowTex_) MakeShadowMap(q.shadowMapSize);
  // Taken from shadowSize_ and not from q, because MakeShadowMap may have clamped the size and the
  // builder must work with the map that exists.
  builder_.shadowMapSize = shadowSize_;
  // The render scale is not part of FrameData, so the hash alone would not show that the picture
  // has to be drawn again.
  invalidated_ = true;
}

void GLRenderer::MakeShadowMap(int size) {
  shadowSize_ = std::clamp(size, 64, 4096);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // New storage under the same texture name keeps the attachment to shadowFbo_. Its contents are
  // undefined, hence shadowValid_ = false below, which makes the next shadow pass redraw the whole
  // map.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  shadowValid_ = false;
}

// Binds the reduced-size scene picture, recreating it when the size differs from the last call.
// False means the caller draws at full size.
bool GLRenderer::BindScene(glm::ivec2 size) {
  if (scene_.size != size) {
    if (scene_.fbo) glDeleteFramebuffers(1, &scene_.fbo);
    if (scene_.color) glDeleteTextures(1, &scene_.color);
    if (scene_.depth) glDeleteRenderbuffers(1, &scene_.depth);
    scene_ = {};
    glGenTextures(1, &scene_.color);
    glBindTexture(GL_TEXTURE_2D, scene_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Stretched up with a blend of four texels: smoother than blocks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &scene_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &scene_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
    // Recorded before the check, so a size that failed is not tried again: the next call with it
    // skips the creation, finds fbo at 0 and returns false.
    scene_.size = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &scene_.fbo);
      scene_.fbo = 0;
      return false;  // drawn at the screen's size then
    }
  }
  if (!scene_.fbo) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, size.x, size.y);
  glEnable(GL_SCISSOR_TEST);
  // Set directly and not through Scissor(), because clip_ is in screen pixels and this picture has
  // its own. The scene is drawn whole here, and ShowScene applies clip_ when it copies.
  glScissor(0, 0, size.x, size.y);
  return true;
}

// Copies the scene picture over the camera's viewport without blending, replacing what was there.
// That is why DrawCamera uses it only for cameras that do not keep the colour beneath them.
void GLRenderer::ShowScene(const glm::ivec4& vp) {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(vp.x, vp.y, vp.z, vp.w);
  Scissor(vp, true);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  copy_->Use();
  copy_->Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void GLRenderer::Render(World& world) {
  // Comes before the early return, so the overlay pass runs even in frames that draw nothing.
  Overlay::RunPass(world);
  if (suspended_ || !drawNext_) {
    stats_ = {};
    return;
  }
  FrameBuilder::Fonts fonts{regular_.get(), bold_ ? bold_.get() : regular_.get(), atlas_.get()};
  builder_.Build(frame_, fonts);
  if (atlas_->TakeReset()) builder_.Build(frame_, fonts);  // glyphs moved while laying out
  TextureLibrary::Prefetch(frame_.TextureNames());
  uint64_t hash = frame_.Hash();
  stats_ = {};
  // Leaves last_ and the screen as they are; stats_ was just reset, so the frame counts as not
  // drawn.
  if (skipUnchanged_ && !invalidated_ && hash == lastHash_) return;
  lastHash_ = hash;

  // Where most of the screen stays as it was (a turning car in a still menu), only the part
  // that changed is drawn again, into a kept picture of the screen that is then shown.
  const glm::ivec4 full(0, 0, frame_.screen.x, frame_.screen.y);
  std::optional<glm::ivec4> damage;
  // An upload since the last drawn frame can change pixels while the frame still names the same
  // meshes and textures, so comparing the two frames would not be enough. damage then stays empty,
  // which means the whole screen.
  if (skipUnchanged_ && !invalidated_ && haveLast_ && gpu_->uploads() == lastUploads_) {
    damage = FrameDamage::Between(last_, frame_);
  }
  // Small means under half of the screen. At 1920x1080, 2,073,600 pixels, a damaged 640x540
  // doubles to 691,200 and qualifies, while 1920x540 doubles to exactly the total and does not.
  // The products are 64-bit so that they cannot overflow.
  const bool small = damage && static_cast<int64_t>(damage->z) * damage->w * 2 < static_cast<int64_t>(full.z) * full.w &&
                     copy_->Ready();  // the kept picture is shown through it
  // Counts whole frames in a row; one small frame starts it again from 0.
  fullFrames_ = small ? 0 : fullFrames_ + 1;
  // A new canvas holds no picture yet, so the frame that creates it is still drawn whole, into the
  // canvas. Partial drawing begins with the next small frame, once ShowCanvas has set valid.
  if (small && !canvas_.fbo) MakeCanvas(frame_.screen);
  // After a long run of whole frames the canvas costs memory and an extra copy for nothing. A
  // canvas of another size than the screen goes as well, and is made again at once if this frame
  // is small.
  if (canvas_.fbo && (fullFrames_ > kCanvasKeepFrames || canvas_.size != frame_.screen)) {
    DropCanvas();
    if (small) MakeCanvas(frame_.screen);
  }
  const bool partial = small && canvas_.valid;
  clip_ = partial ? *damage : full;
  // The shadow map is kept too: only the texels of casters that moved are drawn again.
  shadowClip_ = glm::ivec4(0, 0, shadowSize_, shadowSize_);
  if (skipUnchanged_ && !invalidated_ && haveLast_ && shadowValid_) {
    // No value means the change could not be bounded, and shadowClip_ keeps the whole map. An
    // empty rect is a value too: Draw then leaves the map untouched and still valid.
    if (auto s = FrameDamage::InShadowMap(last_, frame_, shadowSize_)) shadowClip_ = *s;
  }
  // 0 without a canvas, which is the window's own framebuffer.
  screenFbo_ = canvas_.fbo;
  invalidated_ = false;
  Draw(frame_);
  if (canvas_.fbo) ShowCanvas();
  // last_ becomes the frame now on screen, for the next comparison and for ReadPixels, and no
  // vector is copied.
  std::swap(last_, frame_);
  haveLast_ = true;
  // Read after Draw, so that uploads made while drawing this frame do not force the next one to be
  // whole.
  lastUploads_ = gpu_->uploads();
  stats_.drawn = true;
  stats_.drawnPixels = static_cast<int64_t>(clip_.z) * clip_.w;
}

void GLRenderer::MakeCanvas(glm::ivec2 size) {
  canvas_.size = size;
  canvas_.valid = false;
  glGenTextures(1, &canvas_.color);
  glBindTexture(GL_TEXTURE_2D, canvas_.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // No filtering is needed, as the canvas is shown at its own size, texel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &canvas_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, canvas_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &canvas_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, canvas_.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvas_.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, canvas_.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) DropCanvas();  // then every frame is drawn whole, straight to the screen
}

void GLRenderer::DropCanvas() {
  if (canvas_.fbo) glDeleteFramebuffers(1, &canvas_.fbo);
  if (canvas_.color) glDeleteTextures(1, &canvas_.color);
  if (canvas_.depth) glDeleteRenderbuffers(1, &canvas_.depth);
  // Also clears valid and the names; with fbo at 0, Render goes back to drawing straight to the
  // window.
  canvas_ = {};
}

// Drawn rather than blitted: a blit leaves the driver holding a view of the picture.
void GLRenderer::ShowCanvas() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, canvas_.size.x, canvas_.size.y);
  // The whole canvas is shown even after a partial redraw, because a window's back buffer need not
  // hold the previous frame after a swap.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  copy_->Use();
  copy_->Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, canvas_.color);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // From here on the canvas holds a complete frame that a partial one can build on.
  canvas_.valid = true;
}

// Limits drawing, and glClear too, to r. For the screen r is first cut to clip_: {250, 0, 400,
// 100} against a clip of {100, 50, 200, 100} leaves {250, 50, 50, 50}. Rects that do not meet get
// a size of 0, since glScissor rejects negative sizes.
void GLRenderer::Scissor(glm::ivec4 r, bool screen) {
  if (screen) {
    int x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
    int x1 = std::min(r.x + r.z, clip_.x + clip_.z), y1 = std::min(r.y + r.w, clip_.y + clip_.w);
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.x, r.y, r.z, r.w);
}

// Points the instance attributes of the bound vertex array at a batch's first instance, as the
// draw call used here has no base-instance argument. The mesh's vertex array must already be
// bound, because it stores these pointers. With 112 bytes per instance, first = 10 starts at byte
// 1120.
void GLRenderer::BindInstances(int first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(InstanceData);
  const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
  // A mat4 attribute takes four locations, one per column: 4 to 7 here.
  for (GLuint i = 0; i < 4; ++i) {
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) + i * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, emission)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, uvST)));
}

void GLRenderer::Draw(const FrameData& f) {
  // One upload per stream per frame; orphaning the old store keeps the driver from stalling.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData)),
               f.instances.empty() ? nullptr : f.instances.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.flats.size() * sizeof(FlatVertex)),
               f.flats.empty() ? nullptr : f.flats.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.ui.size() * sizeof(UiVertex)),
               f.ui.empty() ? nullptr : f.ui.data(), GL_STREAM_DRAW);

  // Decided before the cameras draw, because their lit meshes sample this map.
  const bool shadows = f.shadow.on && shadow_->Ready();
  if (shadows && shadowClip_.z > 0 && shadowClip_.w > 0) DrawShadowMap(f);
  // False when no map was drawn for this frame, so the first frame with shadows again redraws all
  // of it.
  shadowValid_ = shadows;

  // Whatever no camera covers is black, not last frame's leftovers; a camera over the whole
  // screen clears it itself.
  const glm::ivec4 full(0, 0, f.screen.x, f.screen.y);
  const bool covered = std::any_of(f.cameras.begin(), f.cameras.end(), [&](const CameraPass& c) {
    return c.target.empty() && !c.clearDepthOnly && c.viewport == full;
  });
  if (!covered) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, f.screen.x, f.screen.y);
    Scissor(full, true);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // glClear obeys the depth mask, and an earlier pass may have left it off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPass& pass : f.cameras) DrawCamera(f, pass);
  // A camera may have left a texture target or its own viewport bound.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glViewport(0, 0, f.screen.x, f.screen.y);
  DrawUi(f, f.overlay);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GLRenderer::DrawShadowMap(const FrameData& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // The clear uses the full rect, edge ring included; the casters get the narrower one below.
  Scissor(shadowClip_, false);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Casters leave the outermost ring of texels cleared (far): a lookup outside the map,
  // clamped to its edge, then reads lit, and the lit shader needs no test of its own.
  const int x0 = std::max(shadowClip_.x, 1), y0 = std::max(shadowClip_.y, 1);
  const int x1 = std::min(shadowClip_.x + shadowClip_.z, shadowSize_ - 1);
  const int y1 = std::min(shadowClip_.y + shadowClip_.w, shadowSize_ - 1);
  // For a whole map of 512 this is {1, 1, 510, 510}. A clip that lies entirely in the ring leaves
  // a size of 0.
  Scissor({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, false);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more so on steep faces, so that surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 2.f);
  shadow_->Use();
  shadow_->Set("uLightViewProj", f.shadow.lightViewProjection);
  // All casters are submitted even for a partial redraw: the clear also removed the still ones
  // inside the rect, and the scissor discards the rest.
  for (const MeshBatch& b : f.shadow.casters) {
    const GpuMesh* m = gpu_->Mesh(b.mesh);
    if (!m) continue;
    glBindVertexArray(m->vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.drawCalls;
    stats_.shadowTriangles += m->indexCount / 3 * b.count;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  stats_.shadowTexels = static_cast<int64_t>(shadowClip_.z) * shadowClip_.w;
}

void GLRenderer::DrawCamera(const FrameData& f, const CameraPass& pass) {
  RenderTarget* target = nullptr;
  if (!pass.target.empty()) {
    target = &gpu_->Target(pass.target, pass.targetSize.x, pass.targetSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  }
  const glm::ivec4& vp = pass.viewport;
  glViewport(vp.x, vp.y, vp.z, vp.w);
  // clip_ describes damage on the screen, so a camera drawing into a texture is not cut by it.
  Scissor(vp, !target);
  // Below full quality a screen camera that covers what is under it draws its 3D scene into
  // a smaller picture that is then stretched over its viewport; its widgets stay sharp.
  const bool opaquePass = !pass.clearDepthOnly;
  // BindScene comes last because it changes the bound framebuffer, the viewport and the scissor,
  // so the other conditions have to hold first. The size is rounded and at least 1: a 1366x768
  // viewport at 0.6 gives 820x461.
  const bool scaled = !target && opaquePass && quality_.renderScale < 0.999f && copy_->Ready() &&
                      BindScene(glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(vp.z, vp.w) * quality_.renderScale + 0.5f)));
  glDepthMask(GL_TRUE);
  // The sky covers every pixel the meshes leave: the colour would only be drawn over.
  if (pass.clearDepthOnly || pass.sky) {
    // A depth-only camera keeps the colour of the cameras under it but must not be hidden by their
    // depths.
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  // Opaque meshes write the depth that the sky and the transparent meshes are then tested against.
  DrawMeshes(f, pass, pass.opaque, true);
  if (pass.sky && sky_->Ready()) DrawSky(f, pass);

  glEnable(GL_BLEND);
  // The source factor of one expects colours already multiplied by their alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut each
  // other out.
  glDepthMask(GL_FALSE);
  DrawMeshes(f, pass, pass.transparent, false);
  if (!pass.flats.empty() && unlit_->Ready()) {
    glDisable(GL_CULL_FACE);
    unlit_->Use();
    unlit_->Set("uViewProj", pass.viewProjection);
    unlit_->Set("uCameraPos", pass.position);
    unlit_->Set("uFog", f.lighting.fog);
    unlit_->Set("uFogColor", f.lighting.fogColor);
    unlit_->Set("uTex", 0);
    glBindVertexArray(flatVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const FlatBatch& b : pass.flats) {
      glBindTexture(GL_TEXTURE_2D, gpu_->Texture(b.texture).id);
      // Batches count triangles and GL counts vertices: first 4 and count 2 draw vertices 12 to
      // 17.
      glDrawArrays(GL_TRIANGLES, b.first * 3, b.count * 3);
      ++stats_.drawCalls;
      stats_.triangles += b.count;
    }
  }
  // Before the canvases, so that widgets are drawn at full resolution over the stretched scene.
  if (scaled) ShowScene(vp);
  if (!pass.canvases.empty()) {
    // Widget positions are pixels of the whole screen, not of this camera's viewport.
    glViewport(0, 0, f.screen.x, f.screen.y);
    DrawUi(f, pass.canvases, !target);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  // UiTexture shows a target's picture only once this is set.
  if (target) target->drawn = true;
}

// After the opaque meshes, on the far plane: only the pixels they left are shaded.
void GLRenderer::DrawSky(const FrameData& f, const CameraPass& pass) {
  glEnable(GL_DEPTH_TEST);
  // The cleared depth is 1, the same as the far plane, so a strict less-than would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_->Use();
  sky_->Set("uInvViewProj", glm::inverse(pass.viewProjection));
  sky_->Set("uTop", f.lighting.skyTop);
  sky_->Set("uHorizon", f.lighting.skyHorizon);
  sky_->Set("uGround", f.lighting.skyGround);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  // The transparent meshes that follow expect culling to be on; the caller sets blending itself.
  glEnable(GL_CULL_FACE);
}

// Builds a set of feature flags for each batch and draws it with the matching shader variant. The
// pass contributes blending, shadows and fog; the batch's texture contributes the rest. In the
// opaque pass with shadows on and no fog, a texture with holes gives kShadow, kTextured and
// kCutout.
void GLRenderer::DrawMeshes(const FrameData& f, const CameraPass& pass, const std::vector<MeshBatch>& batches,
                            bool opaque) {
  if (batches.empty()) return;
  unsigned common = opaque ? 0u : LitPrograms::kBlend | LitPrograms::kCutout;
  if (f.shadow.on) common |= LitPrograms::kShadow;
  if (f.lighting.fog.z > 0.f) common |= LitPrograms::kFog;
  GLProgram* current = nullptr;
  // Each variant has its own uniforms: set when the batch's variant differs from the last's.
  auto use = [&](unsigned features) {
    std::string error;
    GLProgram* p = lit_->Get(features, error);
    if (!p) {
      if (!error.empty()) Log::Format("A lit shader variant failed: {}", error);  // once: not built again
      return false;
    }
    // current starts as null in each call, so the first batch sets the uniforms even if the
    // program still holds those of another camera.
    if (p == current) return true;
    current = p;
    p->Use();
    p->Set("uViewProj", pass.viewProjection);
    p->Set("uCameraPos", pass.position);
    p->Set("uLightViewProj", f.shadow.lightViewProjection);
    p->Set("uSunDir", f.lighting.sunDirection);
    p->Set("uSunColor", f.lighting.sunColor);
    p->Set("uAmbient", f.lighting.ambient);
    p->Set("uShadowStrength", f.lighting.shadowStrength);
    p->Set("uShadowBias", f.shadow.depthBias);
    p->Set("uFog", FogRamp(f.lighting.fog));
    p->Set("uFogColor", f.lighting.fogColor);
    p->Set("uAlphaCut", opaque ? 0.5f : 0.004f);
    p->Set("uTex", 0);
    p->Set("uShadow", 1);
    return true;
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  // Back to unit 0, so that the batches' textures do not replace the shadow map on unit 1, where
  // uShadow looks.
  glActiveTexture(GL_TEXTURE0);
  for (const MeshBatch& b : batches) {
    const GpuMesh* m = gpu_->Mesh(b.mesh);
    if (!m) continue;
    const GpuTexture& tex = gpu_->Texture(b.texture);
    unsigned features = common;
    if (!tex.solid) features |= LitPrograms::kTextured;
    if (!tex.opaque) features |= LitPrograms::kCutout;
    if (!use(features)) continue;
    if (tex.solid) {
      // Set for each batch, outside the lambda, because two batches can share a variant and differ
      // in colour.
      current->Set("uSolid", tex.color);
    } else {
      glBindTexture(GL_TEXTURE_2D, tex.id);
    }
    glBindVertexArray(m->vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    ++stats_.drawCalls;
    stats_.triangles += m->indexCount / 3 * b.count;
    stats_.instances += b.count;
  }
}

unsigned GLRenderer::UiTexture(const UiBatch& b) {
  switch (b.source) {
    case UiBatch::Source::Glyphs:
      return atlas_->texture();
    case UiBatch::Source::Target:
      // A target that is unknown or has not been drawn yet shows as black instead of undefined
      // contents.
      if (const RenderTarget* t = gpu_->FindTarget(b.texture); t && t->drawn) return t->color;
      return gpu_->Texture("black").id;
    case UiBatch::Source::Sprite:
      return gpu_->Texture(b.texture, true).id;
    case UiBatch::Source::Picture:
      break;
  }
  return gpu_->Texture(b.texture).id;
}

void GLRenderer::DrawUi(const FrameData& f, const std::vector<UiBatch>& batches, bool screen) {
  if (batches.empty()) return;
  ui_->Use();
  ui_->Set("uScreen", glm::vec2(f.screen));
  ui_->Set("uTex", 0);
  glBindVertexArray(uiVao_);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // With no depth written, later batches cover earlier ones, so their order in the vector is the
  // stacking order.
  glDepthMask(GL_FALSE);
  for (const UiBatch& b : batches) {
    if (b.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    // Each batch keeps to its own rect, and on the screen to the damaged part as well.
    Scissor(b.scissor, screen);
    ui_->Set("uDepth", b.depth);
    ui_->Set("uTextMode", b.source == UiBatch::Source::Glyphs ? 1.f : 0.f);
    glBindTexture(GL_TEXTURE_2D, UiTexture(b));
    glDrawArrays(GL_TRIANGLES, b.first * 3, b.count * 3);
    ++stats_.drawCalls;
    stats_.uiTriangles += b.count;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
}

// Takes its size from last_, so it returns false until a frame has been drawn. width and height
// are written even then.
bool GLRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) const {
  width = last_.screen.x;  // the frame on screen
  height = last_.screen.y;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rows(static_cast<size_t>(width * height * 4));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  rgba.resize(rows.size());
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first and the result starts at the top, so with a height of 3 row
    // 0 comes from row 2.
    std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                rgba.data() + static_cast<size_t>(y) * stride);
  }
  // Blending can leave other alpha values in the framebuffer; the picture handed out is fully
  // opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace bl
