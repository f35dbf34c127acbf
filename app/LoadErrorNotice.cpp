/*
 * Builds a message panel in code, keeps it across scene loads and removes it once its time is up.
 * Show makes the whole tree and sets the deadline; Update compares the same clock with it and
 * destroys the root.
 */
#include "app/LoadErrorNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bl {
namespace {
constexpr const char* kName = "Load Error Notice";

// The inset is taken off both sides, hence the factor of -2: {24, 12} makes the child 48 units
// narrower and 24 lower than its anchors span.
GameObject* Widget(GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec2 inset) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = -2.f * inset;
  return go;
}
}  // namespace

LoadErrorNotice* LoadErrorNotice::Show(const std::string& message) {
  World& world = Engine::Current().world();
  // Found by name, and before the new root takes that name, so the search cannot return the new
  // notice.
  if (GameObject* old = world.Find(kName)) world.Destroy(old);
  GameObject* root = GameObject::Create(kName);
  world.DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = 32000;  // above every panel of the game
  root->AddComponent<CanvasScaler>();
  GameObject* panel = Widget(root, "Panel", {0.05f, 0.04f}, {0.95f, 0.22f}, {0, 0});
  panel->AddComponent<Image>()->color = Color(0.55f, 0.08f, 0.08f, 0.92f);
  GameObject* label = Widget(panel, "Message", {0, 0}, {1, 1}, {24, 12});
  auto* text = label->AddComponent<Text>();
  text->translate = false;  // says which file failed and why, in the words of the log
  text->fontSize = 24;
  text->color = Color(1, 1, 1, 1);
  text->alignment = TextAnchor::MiddleCenter;
  text->SetText(message);
  auto* notice = root->AddComponent<LoadErrorNotice>();
  notice->text_ = text;
  // Shown at 42 s, the notice goes on the first Update at 52 s or later.
  notice->until_ = Time::unscaledTime() + kSeconds;
  return notice;
}

// Valid for a notice made by Show, which sets text_; the message is kept only in the widget.
const std::string& LoadErrorNotice::message() const { return text_->text(); }

void LoadErrorNotice::Update() {
  if (Time::unscaledTime() >= until_) Engine::Current().world().Destroy(gameObject());
}

}  // namespace bl
