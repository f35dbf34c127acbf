/*
 * Reloads the running level from disk on F5 and shows what went wrong in a banner that outlives
 * scene loads. The work spans two steps: Reload reads the mode catalogue, asks for the active
 * scene again and notes its handle, and a later Update compares handles to learn whether the load
 * took. Success and failure both end in Show, where an empty message means success and hides the
 * banner.
 */
#include "app/LevelReloader.h"

#include "engine/core/DataValue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/common/Mode.h"

namespace bl {
namespace {

// Starts inactive, so nothing shows until Show has a message. The panel spans the screen less 32
// units of width, and the text takes 40 by 24 units less than the panel.
constexpr const char* kBanner = R"({"objects": [
  {"name": "Content Error", "active": false, "components": [
     {"type": "Canvas", "sortingOrder": 100},
     {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
      "matchWidthOrHeight": 1}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -16], "sizeDelta": [-32, 170]},
        {"type": "Image", "sprite": "panel", "imageType": "Sliced", "color": [0.5, 0.07, 0.07, 1],
         "raycastTarget": false}],
      "children": [
        {"name": "Text", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -24]},
           {"type": "Text", "text": "", "translate": false, "fontSize": 21, "color": [1, 1, 1, 1], "alignment": "MiddleLeft",
            "raycastTarget": false, "wrap": true}]}]}]}]})";

}  // namespace

// The reloader works without its banner: if the build fails, both refs stay empty, Show tests
// each, and messages still reach the log and message().
LevelReloader* LevelReloader::Install() {
  World& world = Engine::Current().world();
  GameObject* go = world.Create("Level Reloader");
  world.DontDestroyOnLoad(go);
  auto* self = go->AddComponent<LevelReloader>();
  DataValue data;
  std::string error;
  if (ParseData(kBanner, data, error)) {
    SceneLoader::Result built = SceneLoader::Build(data, "(designer banner)", world.activeScene(), world);
    if (built.ok && !built.roots.empty()) {
      GameObject* banner = built.roots.front();
      world.Activate(banner);
      world.DontDestroyOnLoad(banner);
      self->banner_ = banner;
      if (GameObject* t = banner->FindChild("Panel/Text")) self->text_ = t->GetComponent<Text>();
    } else {
      Log::Write(built.error);
    }
  }
  return self;
}

void LevelReloader::Update() {
  SceneManager& scenes = SceneManager::Get();
  if (waitingOn_) {
    // The load ran in the loading step of the frame that asked: the scene is new, or the
    // old one stays and the loader says why.
    Show(scenes.GetActiveScene().handle != waitingOn_ ? "" : scenes.lastError());
    // Zero means no reload is pending. The old result is settled before F5 is read, so a new
    // request is judged by a later Update.
    waitingOn_ = 0;
  }
  if (Engine::Current().input().GetKeyDown(Key::F5)) Reload();
}

// The catalogue comes first: if it fails, the scene and the prefab cache are left alone.
void LevelReloader::Reload() {
  std::string error;
  if (!ModeCatalogue::Reload(error)) {
    Show(error);
    return;
  }
  SceneManager& scenes = SceneManager::Get();
  const auto active = scenes.GetActiveScene();
  Log::Format("Reloading \"{}\" from disk", active.name);
  // Without this the load could build from prefabs parsed before the edit.
  SceneLoader::ClearPrefabCache();
  // Its failure is ours to show: the level keeps running under the banner, and the next F5
  // loads the same scene again.
  if (!scenes.LoadScene(active.name, SceneManager::FailureTo::Caller)) {
    Show(scenes.lastError());
    return;
  }
  waitingOn_ = active.handle;
}

void LevelReloader::Show(const std::string& message) {
  message_ = message;
  if (!message.empty()) Log::Write(message);
  // An empty message still sets the hint line, but the banner is hidden straight after.
  if (text_) text_->SetText(message + "\nFix it and press F5 to load it again.");
  if (banner_) banner_->SetActive(!message.empty());
}

}  // namespace bl
