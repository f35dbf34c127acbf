/*
 * Draws house ads as ordinary UI on two canvases that live across scene loads. ShowFullScreen
 * builds a layout and hands its changing parts to a HouseAdView, which pauses the game, counts the
 * seconds and redraws through Refresh until Close resumes the game and reports back. Banners need
 * no such component: each is kept under its id, so showing that id again replaces it and hiding
 * removes it.
 */
#include "game/ads/HouseAdPresenter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bl {
namespace {

// The house ads: the studio's other products and its partners.
struct Creative {
  const char* brand;
  const char* tagline;
  const char* icon;
  Color colour;
  const char* action;
};
constexpr Creative kCreatives[] = {
    {"HARBOUR TYRES", "Grip for every bay, rain or shine", "car_icon",
     Color(0.12f, 0.42f, 0.82f, 1), "SHOP NOW"},
    {"COIN RUSH", "The new puzzle game from the Bayline team", "coin", Color(0.93f, 0.5f, 0.1f, 1),
     "PLAY FREE"},
    {"SUNNY ROAD INSURANCE", "Learner cover from your first lesson", "star_full",
     Color(0.16f, 0.58f, 0.34f, 1), "GET A QUOTE"},
};
const Creative& CreativeAt(int i) {
  // Any int gives a valid index. With three creatives, 4 picks index 1, and -1 gives -1 % 3 = -1,
  // then 2, the last one.
  constexpr int n = static_cast<int>(std::size(kCreatives));
  return kCreatives[((i % n) + n) % n];
}

const Color kInk(0.07f, 0.09f, 0.13f, 1);
const Color kBadge(1, 0.8f, 0.15f, 1);

GameObject* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<RectTransform>();
  // One point serves as both anchors and the pivot, so pos is the offset between that point of the
  // parent and the same point of the widget. With {1, 1} and {-20, -20} the close button's top
  // right corner sits 20 units in from the parent's.
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return go;
}

GameObject* Stretched(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>()->StretchToParent();
  return go;
}

Image* AddImage(GameObject* go, const char* sprite, Color c, bool takesTaps = false,
                bool sliced = false) {
  auto* i = go->AddComponent<Image>();
  i->sprite = sprite;
  i->color = c;
  // Off unless asked for, so icons and panels do not catch taps meant for what lies beneath them.
  i->raycastTarget = takesTaps;
  if (sliced) i->type = ImageType::Sliced;
  return i;
}

Text* AddText(GameObject* go, std::string s, int size, bool bold, Color c,
              TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = go->AddComponent<Text>();
  t->SetText(std::move(s));
  t->translate = false;  // the ad network's words, as its advertisers wrote them
  t->fontSize = size;
  t->bold = bold;
  t->color = c;
  t->alignment = align;
  t->raycastTarget = false;
  return t;
}

// The little "Ad" mark every ad carries.
void Badge(GameObject* parent, glm::vec2 anchor, glm::vec2 pos) {
  GameObject* b = Widget("Ad Badge", parent, anchor, pos, {52, 30});
  AddImage(b, "button", kBadge, false, true);
  AddText(Stretched("Text", b), "Ad", 20, true, kInk);
}

glm::vec2 AnchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enum, which is placed at the bottom centre.
  return {0.5f, 0};
}

}  // namespace

HouseAdPresenter::~HouseAdPresenter() {
  // The presenter may outlive the engine, and then there is no world left to destroy anything in.
  if (!Engine::HasCurrent()) return;
  for (Ref<GameObject>* slot : {&banners_, &fullScreen_}) {
    if (*slot) Engine::Current().world().Destroy(slot->get());
  }
}

// Makes the canvas on first use and again if the old one was destroyed, since its Ref then counts
// as empty. The orders 1010 and 1000 put full-screen ads above banners.
GameObject* HouseAdPresenter::CanvasFor(Ref<GameObject>& slot, const char* name, int order) {
  if (slot) return slot.get();
  GameObject* root = GameObject::Create(name);
  Engine::Current().world().DontDestroyOnLoad(root);
  root->AddComponent<bl::Canvas>()->sortingOrder = order;
  root->AddComponent<CanvasScaler>();  // 1280 x 720, matched on height, as the game's UI
  slot = root;
  return root;
}

void HouseAdPresenter::ShowFullScreen(FullScreen ad) {
  GameObject* canvas = CanvasFor(fullScreen_, "House Ads Full Screen", 1010);
  const Creative& c = CreativeAt(ad.creative);
  GameObject* root = Stretched(ad.rewarded ? "Rewarded Video" : "Interstitial", canvas);
  auto* view = root->AddComponent<HouseAdView>();

  // Takes every tap: nothing of the game below can be pressed while an ad is up.
  AddImage(Stretched("Backdrop", root), "", Color(0.02f, 0.03f, 0.05f, 0.97f), true);
  GameObject* card = Widget("Card", root, {0.5f, 0.5f}, {0, 10}, {900, 420});
  AddImage(card, "panel", c.colour, false, true);
  GameObject* disc = Widget("Disc", card, {0, 0.5f}, {60, 0}, {250, 250});
  AddImage(disc, "circle", Color(1, 1, 1, 0.22f));
  GameObject* icon = Widget("Icon", disc, {0.5f, 0.5f}, {0, 0}, {170, 170});
  AddImage(icon, c.icon, Color::White());
  if (ad.rewarded) view->picture = icon;
  AddText(Widget("Brand", card, {0, 0.5f}, {350, 100}, {520, 80}), c.brand, 50, true,
          Color::White(), TextAnchor::MiddleLeft);
  AddText(Widget("Tagline", card, {0, 0.5f}, {350, 15}, {520, 90}), c.tagline, 28, false,
          Color(1, 1, 1, 0.92f), TextAnchor::MiddleLeft);
  GameObject* action = Widget("Action", card, {0, 0.5f}, {350, -105}, {300, 86});
  AddImage(action, "btn_yellow", Color::White(), false, true);
  AddText(Stretched("Text", action), c.action, 32, true, kInk);
  Badge(root, {0, 1}, {20, -20});

  GameObject* close = Widget("Close", root, {1, 1}, {-20, -20}, {84, 84});
  AddImage(close, "round_button", Color::White(), true);
  AddImage(Widget("Icon", close, {0.5f, 0.5f}, {0, 0}, {46, 46}), "close", kInk);
  // The listener holds a Ref, not the bare pointer, so a tap that comes after the view has gone
  // does nothing.
  Ref<HouseAdView> self = view;
  close->AddComponent<Button>()->AddListener([self] {
    if (self) self->Close();
  });
  view->closeButton = close;

  // A rewarded video leaves its close button on from the start: the player may leave early and go
  // without the reward. An interstitial hides the button until Refresh finds its time is up.
  if (ad.rewarded) {
    GameObject* bar = Widget("Progress", root, {0.5f, 0}, {0, 40}, {900, 26});
    AddImage(bar, "bar", Color(1, 1, 1, 0.18f), false, true);
    GameObject* fill = Stretched("Fill", bar);
    Image* f = AddImage(fill, "bar", kBadge, false, false);
    f->type = ImageType::Filled;
    f->fillMethod = FillMethod::Horizontal;
    f->SetFillAmount(0);
    view->progress = f;
    view->status = AddText(Widget("Status", root, {0.5f, 0}, {0, 100}, {900, 44}), "", 28, true,
                           Color::White());
  } else {
    close->SetActive(false);  // the player sits through the first seconds
    view->countdown = AddText(Widget("Countdown", root, {1, 1}, {-20, -30}, {220, 60}), "", 26,
                              true, Color::White(), TextAnchor::MiddleRight);
  }
  // Moved only now, as the layout above still reads the ad. Refresh follows at once, so the empty
  // countdown or status text is filled before the first Update.
  view->ad = std::move(ad);
  view->Refresh();
}

void HouseAdPresenter::ShowBanner(uint64_t id, AdSize size, AdPosition position, int creative) {
  GameObject* canvas = CanvasFor(banners_, "House Ads Banners", 1000);
  auto it = bannerViews_.find(id);
  // Only this id's old object goes; banners under other ids stay up. The Ref may already be empty
  // if the object was destroyed some other way.
  if (it != bannerViews_.end() && it->second) Engine::Current().world().Destroy(it->second.get());
  const Creative& c = CreativeAt(creative);
  const glm::vec2 anchor = AnchorOf(position);
  GameObject* b;
  if (size == AdSize::MediumRectangle) {
    b = Widget("Medium Rectangle", canvas, anchor, {0, 0}, {kRectWidth, kRectHeight});
    AddImage(b, "", c.colour, true);
    AddImage(Widget("Icon", b, {0.5f, 1}, {0, -24}, {96, 96}), c.icon, Color::White());
    AddText(Widget("Brand", b, {0.5f, 0.5f}, {0, -10}, {280, 50}), c.brand, 26, true,
            Color::White());
    AddText(Widget("Tagline", b, {0.5f, 0.5f}, {0, -48}, {270, 40}), c.tagline, 16, false,
            Color(1, 1, 1, 0.92f));
    GameObject* action = Widget("Action", b, {0.5f, 0}, {0, 14}, {180, 44});
    AddImage(action, "btn_yellow", Color::White(), false, true);
    AddText(Stretched("Text", action), c.action, 20, true, kInk);
  } else {
    glm::vec2 dims(kBannerWidth, kBannerHeight);
    b = Widget("Banner", canvas, anchor, {0, 0}, dims);
    // With anchors at 0 and 1 across, the size is added to the parent's width, so 0 means exactly
    // as wide as the canvas. Both anchors share one y, so the height stays the fixed banner
    // height.
    if (size == AdSize::SmartBanner) {  // the screen's width
      auto* r = b->GetComponent<RectTransform>();
      r->anchorMin = {0, anchor.y};
      r->anchorMax = {1, anchor.y};
      r->sizeDelta = {0, kBannerHeight};
    }
    AddImage(b, "", c.colour, true);
    AddImage(Widget("Icon", b, {0, 0.5f}, {14, 0}, {54, 54}), c.icon, Color::White());
    AddText(Widget("Brand", b, {0, 0.5f}, {80, 12}, {260, 34}), c.brand, 22, true, Color::White(),
            TextAnchor::MiddleLeft);
    AddText(Widget("Tagline", b, {0, 0.5f}, {80, -14}, {270, 26}), c.tagline, 14, false,
            Color(1, 1, 1, 0.9f), TextAnchor::MiddleLeft);
    GameObject* action = Widget("Action", b, {1, 0.5f}, {-10, 0}, {120, 46});
    AddImage(action, "btn_yellow", Color::White(), false, true);
    AddText(Stretched("Text", action), c.action, 16, true, kInk);
  }
  Badge(b, {0, 1}, {4, -4});
  bannerViews_[id] = b;
}

void HouseAdPresenter::HideBanner(uint64_t id) {
  auto it = bannerViews_.find(id);
  // An unknown id, or one hidden before, is no error.
  if (it == bannerViews_.end()) return;
  if (it->second) Engine::Current().world().Destroy(it->second.get());
  bannerViews_.erase(it);
}

void HouseAdView::Awake() {
  Engine::Current().PauseGame();
  pausing_ = true;
}

// Close and OnDestroy both come here, and pausing_ makes sure that the one PauseGame is matched by
// one ResumeGame. A view destroyed without being closed still gives the game back.
void HouseAdView::Resume() {
  if (!pausing_) return;
  pausing_ = false;
  Engine::Current().ResumeGame();
}

void HouseAdView::OnDestroy() { Resume(); }

void HouseAdView::Update() {
  // Unscaled time, because the view has paused the game and the countdown must run on.
  elapsed_ += Time::unscaledDeltaTime();
  Refresh();
}

void HouseAdView::Refresh() {
  if (!ad.rewarded) {
    // Rounded up, so the text never reads 0 while the button is still hidden: with closeAfter at 5
    // and 1.2 s gone, 3.8 is left and the text says 4.
    const double left = ad.closeAfter - elapsed_;
    if (left > 0) {
      if (countdown)
        countdown->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(left))));
    } else {
      if (countdown) countdown->SetText("");
      if (closeButton && !closeButton->activeSelf()) closeButton->SetActive(true);
    }
    return;
  }
  // The floor keeps the division below from dividing by zero; a video with no length earns its
  // reward after a hundredth of a second.
  const double length = std::max(ad.videoSeconds, 0.01);
  if (picture && !earned_) {  // the video plays: its picture beats
    // The scale swings between 0.92 and 1.08, one full beat in about 1.26 s, and stops once the
    // reward is earned.
    const float beat = 1.f + 0.08f * static_cast<float>(std::sin(elapsed_ * 5.0));
    picture->transform().SetLocalScale(glm::vec3(beat, beat, 1));
  }
  if (progress) progress->SetFillAmount(static_cast<float>(std::min(elapsed_ / length, 1.0)));
  if (!earned_ && elapsed_ >= length) {
    // Set before the callback, so the reward is raised once even if the callback leads back here.
    // The status text below is chosen afterwards and changes in the same call.
    earned_ = true;
    if (ad.onRewardEarned) ad.onRewardEarned();
  }
  if (status) {
    status->SetText(earned_ ? std::string("Reward earned! Close the video to carry on.")
                            : "Reward in " +
                                  std::to_string(static_cast<int>(std::ceil(length - elapsed_))) +
                                  " s (closing now gives no reward)");
  }
}

void HouseAdView::Close() {
  // A second tap before the object is gone must not report the closing twice.
  if (closed_) return;
  closed_ = true;
  // The game is back before it hears that the ad has closed, as on a phone.
  Resume();
  if (ad.onClosed) ad.onClosed();
  // Destroyed last, after the callback held by this view has run. OnDestroy then calls Resume
  // again, which finds pausing_ false and does nothing.
  Engine::Current().world().Destroy(gameObject());
}

}  // namespace bl
