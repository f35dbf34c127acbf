#pragma once
#include <functional>
#include <map>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/KeyboardNavigator.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

class Camera;
class Canvas;
class Engine;
class GameObject;
class Graphic;

// Turns the frame's pointer and touch events into PointerHandler calls, in the input step
// of the frame (before any Update). One per engine, made on first use: the first canvas
// to be enabled asks for it, and so does any call of current(); a game whose only tap
// targets are 3D objects calls EventSystem::current() at start-up. It registers itself as
// the engine's input dispatcher.
//
// Each pointer (the mouse, or one finger) is followed from press to release:
// - A press goes to the topmost widget under it whose graphic takes the pointer
//   (raycastTarget, enabled, active, on a drawn canvas): the nearest object from that
//   graphic up that has an enabled PointerHandler receives OnPointerDown, and keeps the
//   pointer until it is released: OnBeginDrag once the pointer has moved `dragThreshold`
//   pixels from the press, then OnDrag for each move (with the movement since the last
//   event), OnPointerUp at release, OnPointerClick if released over the same object,
//   then OnEndDrag if it was dragged. Controls that are not interactable ignore them.
// - A press that no widget takes is cast into the 3D scene from the cameras that draw to
//   the screen, highest depth first (so the main camera in the usual case), and reaches
//   OnTapped of the enabled components on the object of the first collider hit. Widgets
//   of a canvas drawn by a camera sit planeDistance in front of it: a collider nearer
//   than that takes the press before them.
class EventSystem final : public InputDispatcher {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The current engine's event system (made if there is none yet).
  static EventSystem& current();

  float dragThreshold = 10.f;  // pixels

  void Dispatch(InputState& input) override;

  // Menus by keys: focus, moves, confirm and back (after the frame's pointer events).
  KeyboardNavigator& navigator() { return navigator_; }

  // The object of the topmost graphic under a screen point that takes the pointer.
  GameObject* WidgetAt(glm::vec2 pixel) const;
  // Whether the pointer (0 = the mouse or first finger) is over such a widget.
  bool IsPointerOverWidget(int pointerId = 0) const;
  // The object that holds a pressed pointer, or null.
  GameObject* pressedObject(int pointerId = 0) const;

  // A collider under a screen point, as a press that no widget takes would find it.
  struct SceneHit {
    GameObject* object = nullptr;
    Camera* camera = nullptr;  // the camera the ray was cast from
    float depth = 0.f;         // distance in front of that camera
  };
  static bool RaycastScene(glm::vec2 pixel, SceneHit& out);
  // What a ray from a camera meets in the world: the first collider's object and the point.
  // The physics module is wired in from above (the game does it when it registers its
  // components), so that the UI does not depend on it; unset, presses meet nothing.
  using WorldRaycast = std::function<bool(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          GameObject*& object, glm::vec3& point)>;
  static void SetWorldRaycast(WorldRaycast raycast);

 private:
  struct Pointer {
    bool down = false;
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    Ref<GameObject> press;
    bool dragging = false;
  };
  struct WidgetHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };

  bool RaycastWidgets(glm::vec2 pixel, WidgetHit& out) const;
  // The object that takes a press on `go`: it or its nearest ancestor with a handler.
  static GameObject* HandlerObject(GameObject* go);
  static void SendEvent(GameObject* go, void (PointerHandler::*hook)(const PointerEventData&),
                        const PointerEventData& e);
  void Press(int id, glm::vec2 pos);
  void Move(int id, glm::vec2 pos);
  void Release(int id, glm::vec2 pos);

  Engine& engine_;
  std::map<int, Pointer> pointers_;
  KeyboardNavigator navigator_;
};

}  // namespace bl
