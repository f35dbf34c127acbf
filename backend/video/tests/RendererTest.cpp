#include <gtest/gtest.h>
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "backend/video/FrameBuilder.h"
#include "backend/video/GLProgram.h"
#include "backend/video/GLRenderer.h"
#include "backend/video/GlyphAtlas.h"
#include "backend/video/GpuResources.h"
#include "backend/video/TextLayout.h"
#include "backend/video/LitPrograms.h"
#include "backend/video/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLibrary.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"

namespace bl {
namespace {

// --- What a frame holds, without GL --------------------------------------------------------

class FrameBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    RegisterUIComponents();
    Screen::SetSize(1280, 720);
  }
  MeshRenderer* Mesh(const char* mesh, glm::vec3 at, const char* texture = "", float alpha = 1.f) {
    auto* go = GameObject::Create(mesh);
    go->transform().SetLocalPosition(at);
    auto* m = go->AddComponent<MeshRenderer>();
    m->mesh = mesh;
    m->material.texture = texture;
    m->material.color.a = alpha;
    return m;
  }
  FrameData Build() {
    FrameData f;
    builder.Build(f, {});
    return f;
  }
  Harness h;
  FrameBuilder builder;
};

TEST_F(FrameBuilderTest, BatchesCullsAndSorts) {
  GameObject::Create("Camera")->AddComponent<Camera>();  // at the origin, looking along +z
  for (int i = 0; i < 10; ++i) Mesh("box", {static_cast<float>(i) - 5.f, 0, 10});
  Mesh("box", {0, 2, 10}, "checker");
  Mesh("box", {0, 0, -10});  // behind the camera
  Mesh("sphere", {0, 0, 5}, "", 0.5f);
  Mesh("sphere", {0, 0, 30}, "", 0.5f);
  Mesh("plane", {0, -1, 10});
  FrameData f = Build();
  ASSERT_EQ(f.cameras.size(), 1u);
  const CameraPass& pass = f.cameras[0];
  int plain = 0, checker = 0, planes = 0;
  for (const MeshBatch& b : pass.opaque) {
    if (b.mesh == MeshLibrary::Get("box")) (b.texture.empty() ? plain : checker) += b.count;
    if (b.mesh == MeshLibrary::Get("plane")) planes += b.count;
  }
  EXPECT_EQ(plain, 10);  // the one behind the camera is left out
  EXPECT_EQ(checker, 1);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(pass.opaque.size(), 3u);  // one draw per mesh and picture
  ASSERT_EQ(pass.transparent.size(), 1u);  // see-through spheres: one batch, far one first
  EXPECT_EQ(pass.transparent[0].count, 2);
  EXPECT_FLOAT_EQ(f.instances[static_cast<size_t>(pass.transparent[0].first)].model[3].z, 30.f);
  EXPECT_FALSE(f.shadow.on);  // no sun
}

TEST_F(FrameBuilderTest, CameraTexturesAreDrawnOnlyWhileShown) {
  GameObject::Create("Main")->AddComponent<Camera>();
  auto* mirror = GameObject::Create("Mirror")->AddComponent<Camera>();
  mirror->targetTexture = "mirror";
  mirror->depth = 5;
  EXPECT_EQ(Build().cameras.size(), 1u);
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Main", "components": [{"type": "Camera"}]},
    {"name": "Mirror", "components": [{"type": "Camera", "targetTexture": "mirror", "depth": 5}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [320, 180]},
                                      {"type": "RawImage", "texture": "mirror"}]}]}]})"))
      << h.scenes().lastError();
  FrameData f = Build();
  ASSERT_EQ(f.cameras.size(), 2u);
  EXPECT_EQ(f.cameras[0].target, "mirror");  // before the screen, though its depth is higher
  EXPECT_EQ(f.cameras[0].targetSize, glm::ivec2(320, 180));
  EXPECT_EQ(f.cameras[1].target, "");
  ASSERT_EQ(f.overlay.size(), 1u);
  EXPECT_EQ(f.overlay[0].source, UiBatch::Source::Target);
}

TEST_F(FrameBuilderTest, ABodyIsDrawnBetweenItsLastTwoPhysicsSteps) {
  RegisterPhysicsComponents();
  GameObject::Create("Main")->AddComponent<Camera>();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 0, 20});
  car->AddComponent<BoxCollider>();
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({2.f, 0.f, 0.f});
  GameObject* body = GameObject::Create("Body", car);  // the mesh rides on a child
  body->transform().SetLocalPosition({0, 1, 0});
  body->AddComponent<MeshRenderer>()->mesh = "box";
  // Frames of 1/60 s, steps of 1/50 s: the third frame falls between the second and third step.
  h.Frame();
  h.Frame();
  float before = car->transform().position().x;
  h.Frame();
  float last = car->transform().position().x;
  float f = h.engine().stepFraction();
  ASSERT_GT(last, before);
  ASSERT_GT(f, 0.1f);
  ASSERT_LT(f, 0.9f);
  FrameData frame = Build();
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.cameras[0].opaque.size(), 1u);
  const glm::mat4& model = frame.instances[static_cast<size_t>(frame.cameras[0].opaque[0].first)].model;
  EXPECT_NEAR(model[3].x, before + (last - before) * f, 1e-4f);
  EXPECT_NEAR(model[3].y, 1.f, 1e-4f);
  EXPECT_NEAR(model[3].z, 20.f, 1e-4f);
}

// --- Pixels, through an offscreen GL context -------------------------------------------------

class GLTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetConsoleEnabled(false);
    window_ = new Window;
    renderer_ = new GLRenderer;
    std::string err;
    ok_ = window_->Open({"test", 320, 180, false, false}) && renderer_->Init(err);
    Log::SetConsoleEnabled(true);
  }
  static void TearDownTestSuite() {
    delete renderer_;
    renderer_ = nullptr;
    // The window and SDL stay up until the process ends: unloading the GL driver would turn
    // its own small leaks into unnamed frames that no suppression can match.
  }
  void SetUp() override {
    if (!ok_) GTEST_SKIP() << "no offscreen OpenGL 3.3 here";
    RegisterRenderComponents();
    RegisterUIComponents();
    h = std::make_unique<Harness>();
    h->engine().SetRenderer(renderer_);
    Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    renderer_->Invalidate();
  }
  void TearDown() override {
    if (h) h->engine().SetRenderer(nullptr);
    h.reset();
  }
  void Load(const std::string& json) { ASSERT_TRUE(h->LoadSceneJson(json)) << h->scenes().lastError(); }
  // Runs a frame and returns the pixel x, y from the top-left.
  glm::ivec3 Px(int x, int y) {
    int w = 0, hh = 0;
    renderer_->ReadPixels(w, hh, pixels_);
    const uint8_t* p = &pixels_[static_cast<size_t>((y * w + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  void Frame() { h->Frame(); }

  static inline Window* window_ = nullptr;
  static inline GLRenderer* renderer_ = nullptr;
  static inline bool ok_ = false;
  std::unique_ptr<Harness> h;
  std::vector<uint8_t> pixels_;
};

bool Near(glm::ivec3 a, glm::ivec3 b, int tol = 10) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::ivec3(tol))); }

TEST_F(GLTest, FillsCutImagesAndTheOverlayLiesOnTop) {
  Load(R"({"objects": [
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Vertical", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 10], "sizeDelta": [100, 100]},
        {"type": "Image", "color": [0, 1, 0, 1], "imageType": "Filled", "fillMethod": "Vertical",
         "fillOrigin": 0, "fillAmount": 0.25}]},
      {"name": "Radial", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [150, 10], "sizeDelta": [100, 100]},
        {"type": "Image", "color": [1, 1, 0, 1], "imageType": "Filled", "fillMethod": "Radial360",
         "fillOrigin": 0, "fillClockwise": true, "fillAmount": 0.5}]}]},
    {"name": "Under", "components": [{"type": "ScreenOverlay", "color": [1, 0, 0, 1], "depth": 5,
                                       "rect": [0.8, 0.5, 0.2, 0.5]}]},
    {"name": "Over", "components": [{"type": "ScreenOverlay", "color": [0, 0, 1, 1], "depth": -5,
                                      "rect": [0.9, 0.5, 0.1, 0.5]}]}]})");
  Frame();
  // Vertical fill from the bottom: the lowest quarter only (y from the top: 170 is 10 up).
  EXPECT_TRUE(Near(Px(60, 160), {0, 255, 0}));
  EXPECT_TRUE(Near(Px(60, 120), {0, 0, 0}));
  // Half a turn clockwise from the bottom covers the left half.
  EXPECT_TRUE(Near(Px(170, 120), {255, 255, 0}));
  EXPECT_TRUE(Near(Px(230, 120), {0, 0, 0}));
  // Lower depth on top.
  EXPECT_TRUE(Near(Px(270, 40), {255, 0, 0}));
  EXPECT_TRUE(Near(Px(310, 40), {0, 0, 255}));
}

TEST_F(GLTest, CamerasDrawByDepthInTheirViewportsUpToTheirFarPlane) {
  Load(R"({"objects": [
    {"name": "Back", "components": [{"type": "Camera", "clearColor": [1, 0, 0, 1]}]},
    {"name": "Front", "components": [{"type": "Camera", "depth": 1, "clearColor": [0, 1, 0, 1],
                                       "viewport": [0.5, 0, 0.5, 1]}]},
    {"name": "Box", "position": [-1.2, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "box",
      "material": {"unlit": true, "color": [1, 1, 1, 1]}}]}]})");
  Frame();
  EXPECT_TRUE(Near(Px(20, 20), {255, 0, 0}));
  EXPECT_TRUE(Near(Px(300, 20), {0, 255, 0}));
  EXPECT_TRUE(Near(Px(123, 90), {255, 255, 255}));  // the box, seen by the back camera, left of centre
  h->Find("Back")->GetComponent<Camera>()->farClipPlane = 1.f;
  Frame();
  EXPECT_TRUE(Near(Px(123, 90), {255, 0, 0}));  // beyond the far plane: not drawn
  h->Find("Front")->GetComponent<Camera>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Px(300, 20), {255, 0, 0}));
}

TEST_F(GLTest, ARawImageShowsItsCamerasPicture) {
  Load(R"({"objects": [
    {"name": "Main", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
    {"name": "Side", "position": [100, 0, 0], "components": [{"type": "Camera", "targetTexture": "side",
      "clearColor": [1, 1, 1, 1]}]},
    {"name": "Box", "position": [100, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "box",
      "material": {"unlit": true, "color": [0, 0, 1, 1]}}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [0, 0], "sizeDelta": [160, 90]},
        {"type": "RawImage", "texture": "side"}]}]}]})");
  Frame();
  EXPECT_TRUE(Near(Px(80, 135), {0, 0, 255}));   // the box fills the middle of the side view
  EXPECT_TRUE(Near(Px(3, 177), {255, 255, 255}));  // its clear colour at the edge
  EXPECT_TRUE(Near(Px(250, 40), {0, 0, 0}));
}

// A canvas drawn by a camera sits planeDistance in front of it: nearer meshes cover it,
// farther ones are covered by it.
TEST_F(GLTest, ACameraCanvasLiesAtItsPlaneDistance) {
  Load(R"({"objects": [
    {"name": "Cam", "id": "cam", "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
    {"name": "Near", "position": [-1.5, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "box",
      "material": {"unlit": true, "color": [1, 0, 0, 1]}}]},
    {"name": "Far", "position": [6, 0, 20], "scale": [4, 12, 4], "components": [{"type": "MeshRenderer",
      "mesh": "box", "material": {"unlit": true, "color": [0, 0, 1, 1]}}]},
    {"name": "UI", "components": [{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "cam",
                                    "planeDistance": 10}], "children": [
      {"name": "Sheet", "components": [{"type": "RectTransform", "anchorMin": [0, 0.3], "anchorMax": [1, 0.7],
                                         "sizeDelta": [0, 0]},
                                        {"type": "Image", "color": [0, 1, 0, 1]}]}]}]})");
  Frame();
  EXPECT_TRUE(Near(Px(112, 90), {255, 0, 0}));   // the near box in front of the sheet
  EXPECT_TRUE(Near(Px(220, 90), {0, 255, 0}));   // the sheet in front of the far box
  EXPECT_TRUE(Near(Px(220, 40), {0, 0, 255}));   // the far box above the sheet
}

// Variants are built when a batch first needs them: one the driver refuses would show only
// then, as a mesh that is not drawn.
TEST_F(GLTest, EveryLitShaderVariantBuilds) {
  LitPrograms programs;
  for (unsigned features = 0; features < LitPrograms::kVariants; ++features) {
    std::string error;
    GLProgram* p = programs.Get(features, error);
    EXPECT_NE(p, nullptr) << LitPrograms::Defines(features) << error;
    if (p) {
      EXPECT_EQ(p, programs.Get(features, error));  // built once
    }
  }
}

// Programs put off until first use: one the driver refuses is said once, and asked again
// stays refused rather than compiled every frame.
TEST_F(GLTest, ADeferredProgramIsBuiltOnFirstUseAndARefusedOneIsSaidOnce) {
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
  const char* vertex = "void main() { gl_Position = vec4(0.0); }";
  GLProgram good, bad;
  good.Defer("good", vertex, "out vec4 c; void main() { c = vec4(1.0); }");
  bad.Defer("bad", vertex, "out vec4 c; void main() { c = nothing; }");
  EXPECT_EQ(good.id(), 0u);
  EXPECT_TRUE(good.Ready());
  EXPECT_NE(good.id(), 0u);
  EXPECT_FALSE(bad.Ready());
  EXPECT_FALSE(bad.Ready());
  Log::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bad fragment shader"), std::string::npos) << lines[0];
}

TEST_F(GLTest, AFrameLikeTheLastIsNotDrawnAgain) {
  Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Box", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn);
  EXPECT_GT(renderer_->stats().triangles, 0);
  Frame();
  EXPECT_FALSE(renderer_->stats().drawn);
  h->Find("Box")->transform().SetLocalPosition({0.1f, 0, 5});
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn);
  renderer_->Invalidate();
  Frame();
  EXPECT_TRUE(renderer_->stats().drawn);
}

TEST_F(GLTest, APartDrawnAgainLooksAsTheWholeFrameDrawnAfresh) {
  Load(R"({"objects": [
    {"name": "Cam", "position": [0, 4, -8], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "shadows": "Soft"}]},
    {"name": "Ground", "scale": [40, 1, 40], "components": [{"type": "MeshRenderer", "mesh": "plane"}]},
    {"name": "Still", "position": [-3, 0.5, 2], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Turning", "position": [1, 0.5, 1], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Badge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [10, 10], "sizeDelta": [40, 20]},
        {"type": "Image", "color": [1, 0.5, 0, 1]}]}]}]})");
  Frame();
  ASSERT_TRUE(renderer_->stats().drawn);
  const int64_t screen = static_cast<int64_t>(window_->drawableWidth()) * window_->drawableHeight();
  Transform& turning = h->Find("Turning")->transform();
  auto* badge = h->Find("UI/Badge")->GetComponent<RectTransform>();
  // The first frame that changes little is drawn whole, into the kept picture of the screen.
  for (int step = 0; step <= 3; ++step) {
    SCOPED_TRACE(step);
    turning.SetLocalEulerAngles({0, 15.f * static_cast<float>(step + 1), 0});  // and its shadow with it
    if (step == 3) badge->anchoredPosition = {20, 10};
    Frame();
    ASSERT_TRUE(renderer_->stats().drawn);
    EXPECT_GT(renderer_->stats().drawnPixels, 0);
    if (step > 0) {
      EXPECT_LT(renderer_->stats().drawnPixels, screen / 2);
    }
    int w = 0, hh = 0;
    std::vector<uint8_t> part;
    ASSERT_TRUE(renderer_->ReadPixels(w, hh, part));
    renderer_->Invalidate();
    Frame();
    EXPECT_EQ(renderer_->stats().drawnPixels, screen);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(renderer_->ReadPixels(w, hh, whole));
    size_t differ = 0;
    for (size_t i = 0; i < part.size(); ++i) differ += part[i] != whole[i];
    EXPECT_EQ(differ, 0u);
  }
}

// The shadow map covers only the near part of the view; past its edge nothing is shadowed,
// not the map's last texels smeared outward.
TEST_F(GLTest, NoShadowFallsBeyondTheShadowMap) {
  Load(R"({"objects": [
    {"name": "Cam", "position": [0, 15, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "farClipPlane": 20}]},
    {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "Light", "shadows": "Hard", "shadowStrength": 1}]},
    {"name": "Ground", "scale": [60, 1, 60], "components": [{"type": "MeshRenderer", "mesh": "plane"}]},
    {"name": "Bar", "position": [0, 5, 0], "scale": [40, 0.2, 2], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  Frame();
  // The map spans about 10 m either side of the middle; the bar's shadow lies at z 3 (60 px from the top).
  const glm::ivec3 lit = Px(212, 150);
  const glm::ivec3 shaded = Px(212, 60);
  EXPECT_LT(shaded.g + 40, lit.g);
  EXPECT_TRUE(Near(Px(300, 60), Px(300, 150), 4));
  EXPECT_TRUE(Near(Px(20, 60), Px(20, 150), 4));
}

// The library lets go of a picture's pixels once it is up; new GL resources (a context made
// again) get the same picture back from its recipe.
TEST_F(GLTest, APictureFreedAfterItsUploadIsUploadedTheSameAgain) {
  TextureLibrary::DefineRecipe("test_teal", [] {
    ImageData img;
    img.width = img.height = 4;
    for (int i = 0; i < 16; ++i) img.rgba.insert(img.rgba.end(), {0, 128, 128, 255});
    return img;
  });
  glm::vec4 first;
  {
    GpuResources gpu;
    const GpuTexture& t = gpu.Texture("test_teal");
    EXPECT_NE(t.id, 0u);
    EXPECT_TRUE(t.solid);
    first = t.color;
    EXPECT_TRUE(TextureLibrary::Peek("test_teal")->rgba.empty());
    gpu.Texture("test_teal");
    EXPECT_EQ(gpu.uploads(), 1u);  // the freed pixels are not needed to find it again
  }
  GpuResources again;
  const GpuTexture& t = again.Texture("test_teal");
  EXPECT_TRUE(t.solid);
  EXPECT_EQ(t.color, first);
  EXPECT_EQ(t.width, 4);
}

TEST_F(GLTest, TheGlyphAtlasGrowsWhenItFillsAndKeepsGlyphsInside) {
  FontFace font;
  if (!font.Load(FindFont(false))) GTEST_SKIP() << "no font installed";
  GlyphAtlas atlas;
  atlas.Get(font, 0, 'A', 20);
  GLint small = 0;
  glBindTexture(GL_TEXTURE_2D, atlas.texture());
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &small);
  EXPECT_FALSE(atlas.TakeReset());
  // Big glyphs until the first texture is full; then one larger than it.
  bool grew = false;
  for (uint32_t cp = 'B'; cp <= 'Z' && !grew; ++cp) {
    atlas.Get(font, 0, cp, 200);
    grew = atlas.TakeReset();
  }
  ASSERT_TRUE(grew);
  const GlyphAtlas::Glyph& huge = atlas.Get(font, 0, 'W', 700);
  GLint big = 0;
  glBindTexture(GL_TEXTURE_2D, atlas.texture());
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &big);
  EXPECT_LT(small, big);
  EXPECT_GT(huge.size.x, 0.f);
  EXPECT_LE(huge.uv1.x, 1.f);
  EXPECT_LE(huge.uv1.y, 1.f);
  EXPECT_NEAR((huge.uv1.x - huge.uv0.x) * static_cast<float>(big), huge.size.x, 0.01f);
}

}  // namespace
}  // namespace bl
