/*
 * Checks UI layout from anchors to pixels, then what a canvas hands over to be drawn, the order
 * canvases draw in, and how a partly filled image is cut. Most tests build widgets under a canvas,
 * set the screen size and compare pixel rectangles or draw items with numbers worked out by hand.
 * Pixel y grows upwards, and the canvas scale is the screen height over 720. The fill tests work
 * on polygons in a unit square, measured by small geometry helpers defined beside them.
 */
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/tests/UiFixture.h"

namespace bl::test {
namespace {

// Takes the smallest upright box around the four corners, so a turned widget can be compared too.
// At 90 degrees that box is the widget's exact outline; at angles between it would be larger.
UIRect RectOf(const GameObject* go) {
  UIPlacement p;
  EXPECT_TRUE(UILayout::Placement(*go, p));
  auto c = p.corners();
  UIRect r{c[0], c[0]};
  for (auto& q : c) {
    r.min = glm::min(r.min, q);
    r.max = glm::max(r.max, q);
  }
  return r;
}

void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

using LayoutTest = UiTest;

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
    // Size is added to the span between the anchors: stretched over 1280 with a width of -40 gives
    // 1240, from 20 to 1260. With both anchors at the top-right corner, pos -10, -10 puts the
    // pivot at (1270, 710), and a pivot of 1, 1 makes the 100 x 50 box reach back to (1170, 660).
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    // At 2560 x 1440 the scale is 2, so 200 x 100 becomes 400 x 200 around (1280, 720). The tall
    // phone scales by 1600 / 720 even though it is narrower than the reference, but its bar still
    // ends at 720 because the anchors stretch it.
    glm::vec2 min, max;  // expected, in pixels
  };
  // clang-format off
  const Case cases[] = {
    {"centred", {1280, 720}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {540, 310}, {740, 410}},
    {"twice the reference", {2560, 1440}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1080, 620}, {1480, 820}},
    {"wider screen keeps the height", {1920, 720}, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {860, 310}, {1060, 410}},
    {"top-right corner", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660}, {1270, 710}},
    {"stretched with a margin", {1280, 720}, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20}, {1260, 700}},
    {"bottom bar", {1280, 720}, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 80}, {0, 10}, {1280, 90}},
    {"bottom bar, tall phone", {720, 1600}, {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 80}, {0, 10 * 1600 / 720.f}, {720, 90 * 1600 / 720.f}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(c.screen.x, c.screen.y);
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* w = Widget(canvas, "W", c.pos, c.size);
    auto* rt = w->GetComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    ExpectRect(RectOf(w), c.min, c.max);
    // Removed at once, so the next case starts without this canvas.
    h.world().DestroyImmediate(canvas);
  }
}

TEST_F(LayoutTest, TheTransformMovesScalesAndTurnsAWidgetAboutItsPivot) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Widget(canvas, "Panel", {0, 0}, {400, 200});
  GameObject* corner =
      Widget(panel, "Corner", {0, 0}, {100, 50}, {0, 1});  // centred on the top-left corner
  // The panel covers 440 to 840 by 260 to 460, so its top-left corner is (440, 460); half of 100 x
  // 50 on each side gives these numbers.
  ExpectRect(RectOf(corner), {390, 435}, {490, 485});

  panel->transform().SetLocalScale({0.5f, 0.5f, 1});  // a panel tweening in
  ExpectRect(RectOf(panel), {540, 310}, {740, 410});
  ExpectRect(RectOf(corner), {515, 397.5f}, {565, 422.5f});  // children scale with it

  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalPosition({30, -20, 0});
  ExpectRect(RectOf(panel), {470, 240}, {870, 440});

  panel->transform().SetLocalPosition({0, 0, 0});
  // A quarter turn about the centre swaps the sides: 400 x 200 now stands 200 wide and 400 high.
  panel->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(RectOf(panel), {540, 160}, {740, 560});

  Screen::SetSize(2560, 1440);
  panel->transform().SetLocalEulerAngles({0, 0, 0});
  panel->transform().SetLocalPosition({30, -20, 0});
  // At scale 2 the centre moves by (60, -40) to (1340, 680), and the panel measures 800 x 400.
  ExpectRect(RectOf(panel), {940, 480}, {1740, 880});  // offsets are canvas units
}

TEST_F(LayoutTest, TheDrawListHoldsVisibleWidgetsInHierarchyOrder) {
  GameObject* canvas = MakeCanvas("Canvas");
  ImageOn(Widget(canvas, "Back", {0, 0}, {1280, 720}))->color = Color(0.1f, 0.2f, 0.3f);
  GameObject* btn = Widget(canvas, "Play", {0, -100}, {240, 80});
  auto* img = ImageOn(btn);
  img->sprite = "btn_green";
  img->type = ImageType::Sliced;
  auto* button = btn->AddComponent<Button>();
  GameObject* label = Widget(btn, "Label", {0, 0}, {240, 80});
  auto* text = label->AddComponent<Text>();
  text->SetText("PLAY");
  text->fontSize = 32;
  text->bold = true;
  text->alignment = TextAnchor::MiddleCenter;
  // From here on, four ways to stay out of the list: a disabled image, a fully clear colour, a
  // zero scale that also hides the child, and an inactive object. CamView sits among them and must
  // be kept.
  ImageOn(Widget(canvas, "Off", {0, 0}, {10, 10}))->SetEnabled(false);
  ImageOn(Widget(canvas, "Clear", {0, 0}, {10, 10}))->color = Color::Clear();
  GameObject* hidden = Widget(canvas, "Hidden", {0, 0}, {300, 300});
  ImageOn(hidden);
  ImageOn(Widget(hidden, "Inside", {0, 0}, {10, 10}));
  hidden->transform().SetLocalScale({0, 0, 0});  // a closed panel
  auto* raw = Widget(canvas, "CamView", {500, 250}, {200, 150})->AddComponent<RawImage>();
  raw->texture = "collision_view";
  GameObject* gone = Widget(canvas, "Gone", {0, 0}, {10, 10});
  ImageOn(gone);
  gone->SetActive(false);

  Screen::SetSize(2560, 1440);
  auto list = canvas->GetComponent<Canvas>()->BuildDrawList();
  std::vector<std::string> names;
  for (auto& item : list) names.push_back(item.graphic->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Play", "Label", "CamView"}));
  // Stops the test here on a wrong count, because the checks below index the list.
  ASSERT_EQ(list.size(), 4u);

  EXPECT_EQ(list[1].kind, UIDrawItem::Kind::Image);
  EXPECT_EQ(list[1].sprite, "btn_green");
  EXPECT_EQ(list[1].imageType, ImageType::Sliced);
  // At scale 2 the centre is (1280, 720 - 200) and the size 480 x 160. The font doubles likewise,
  // from 32 to 64.
  ExpectRect(list[1].screenRect, {1040, 440}, {1520, 600});
  EXPECT_EQ(list[1].color, Color::White());
  EXPECT_EQ(list[2].text, "PLAY");
  EXPECT_TRUE(list[2].bold);
  EXPECT_EQ(list[2].alignment, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(list[2].fontPixelSize, 64.f);
  EXPECT_EQ(list[3].kind, UIDrawItem::Kind::RawImage);
  EXPECT_EQ(list[3].texture, "collision_view");

  button->interactable = false;
  list = canvas->GetComponent<Canvas>()->BuildDrawList();
  EXPECT_EQ(list[1].color, button->colors.disabledColor) << "greyed out";
  EXPECT_EQ(list[2].color, text->color) << "only its target graphic is tinted";
}

TEST_F(LayoutTest, CanvasesDrawByCameraThenOverlaysBySortingOrder) {
  GameObject* top = MakeCanvas("Top", 5);
  GameObject* hud = MakeCanvas("Hud", 0);
  GameObject* camObj = GameObject::Create("LicenseCamera");
  auto* cam = camObj->AddComponent<Camera>();
  GameObject* licence = MakeCanvas("Licence");
  auto* lc = licence->GetComponent<Canvas>();
  lc->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  lc->worldCamera = cam;
  GameObject* inner = MakeCanvas("Inner", 99);  // part of Hud's tree
  inner->SetParent(hud);

  auto names = [] {
    std::vector<std::string> out;
    for (auto* c : Canvas::DrawOrder()) out.push_back(c->gameObject()->name());
    return out;
  };
  // Top was made before Hud, so creation order alone would not pass. Inner is missing despite its
  // order of 99: a canvas inside another is not listed on its own.
  EXPECT_EQ(names(), (std::vector<std::string>{"Licence", "Hud", "Top"}));
  EXPECT_EQ(Canvas::ForCamera(*cam), (std::vector<Canvas*>{lc}));
  cam->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Hud", "Top"})) << "its camera draws it";
  lc->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(names(), (std::vector<std::string>{"Hud", "Licence", "Top"}))
      << "equal sorting orders keep the order they were enabled in";
  top->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Hud", "Licence"}));
}

TEST_F(LayoutTest, FillAmountStaysWithinZeroAndOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN needs its own case, since each comparison with it is false and a clamp built on
  // comparisons can let it through; it must end as 0.
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.5f, 0.f}, {1.5f, 1.f}, {nan, 0.f}};
  GameObject* canvas = MakeCanvas("Canvas");
  Image* bar = ImageOn(Widget(canvas, "Bar", {0, 0}, {100, 10}));
  for (auto [in, out] : cases) {
    bar->SetFillAmount(in);
    EXPECT_EQ(bar->fillAmount(), out) << in;
    // Moves the value off the expected one, so the check after SetProperty cannot pass on what the
    // setter left behind.
    bar->SetFillAmount(0.5f);
    EXPECT_TRUE(bar->SetProperty("fillAmount", PropertyValue::Float(in)));
    EXPECT_EQ(bar->fillAmount(), out) << "as a property: " << in;
  }
  bar->SetFillAmount(1.f);
  bar->SetFillAmount(bar->fillAmount() + 0.2f);  // one checkpoint too many
  EXPECT_EQ(bar->fillAmount(), 1.f);

  // Content that says more than full means something else: it is refused, not clamped.
  const std::string barScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "Image", "imageType": "Filled", "fillAmount": FILL}]}]}]})";
  auto with = [&](const char* fill) {
    const size_t at = barScene.find("FILL");
    return barScene.substr(0, at) + fill + barScene.substr(at + 4);
  };
  EXPECT_EQ(h.RefusalProblem(with("2.5"), "field 'Image.fillAmount': value 2.5 is out of range (limit: from 0 to 1)"), "");
  ASSERT_TRUE(h.LoadSceneJson(with("1"))) << h.scenes().lastError();
  Image* loaded = h.Find("Canvas/Bar")->GetComponent<Image>();
  EXPECT_EQ(loaded->type, ImageType::Filled);
  EXPECT_EQ(loaded->fillAmount(), 1.f);
}

// Shoelace formula: the cross products of neighbouring points, the last paired with the first, sum
// to twice the area. The absolute value makes the winding irrelevant, and an empty polygon gives
// 0.
double Area(const std::vector<glm::vec2>& poly) {
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2& p = poly[i];
    const glm::vec2& q = poly[(i + 1) % poly.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(a) / 2;
}

// Whether a fan from the polygon's first point covers `p`.
bool FanCovers(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  // The sign tells on which side of the line from a to b the point c lies.
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    float d1 = cross(poly[0], poly[i], p), d2 = cross(poly[i], poly[i + 1], p),
          d3 = cross(poly[i + 1], poly[0], p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // A point is in the triangle when no two signs disagree, whichever way it winds. Zero counts
    // as neither, so a point on an edge is covered.
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_F(LayoutTest, FillMethodsCutTheImage) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    double area;
    // Coordinates are in the unit square. A full image has nothing cut away, so those cases use
    // (2, 2), outside the square. Flipping the direction mirrors a radial cut: a quarter from
    // origin 0 shows (0.25, 0.25) clockwise and (0.75, 0.25) the other way.
    glm::vec2 in, out;  // a point shown and one cut away
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3, {0.1f, 0.5f}, {0.5f, 0.5f}},
      {FillMethod::Horizontal, 1, true, 0.3f, 0.3, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {FillMethod::Vertical, 0, true, 0.6f, 0.6, {0.5f, 0.5f}, {0.5f, 0.7f}},
      {FillMethod::Vertical, 1, true, 0.6f, 0.6, {0.5f, 0.5f}, {0.5f, 0.3f}},
      {FillMethod::Radial360, 0, true, 0.25f, 0.25, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {FillMethod::Radial360, 0, false, 0.25f, 0.25, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {FillMethod::Radial360, 2, true, 0.5f, 0.5, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {FillMethod::Radial360, 0, true, 1.f, 1.0, {0.9f, 0.1f}, {2.f, 2.f}},
      {FillMethod::Radial90, 0, true, 0.5f, 0.5, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {FillMethod::Radial180, 0, true, 0.5f, 0.5, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {FillMethod::Radial180, 3, false, 1.f, 1.0, {0.1f, 0.1f}, {2.f, 2.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("method {} origin {} clockwise {} amount {}",
                             static_cast<int>(c.method), c.origin, c.clockwise, c.amount));
    auto poly = FillPolygon(c.method, c.origin, c.clockwise, c.amount);
    // The area alone would also pass for a cut from the wrong side; the two points below settle
    // which part is shown.
    EXPECT_NEAR(Area(poly), c.area, 1e-4);
    EXPECT_TRUE(FanCovers(poly, c.in));
    EXPECT_FALSE(FanCovers(poly, c.out));
  }
  EXPECT_TRUE(FillPolygon(FillMethod::Radial360, 0, true, 0.f).empty());
  UIDrawItem simple;
  simple.fillAmount = 0.f;  // only a Filled image is cut
  EXPECT_NEAR(Area(ImageFillPolygon(simple)), 1.0, 1e-6);
}

}  // namespace
}  // namespace bl::test
