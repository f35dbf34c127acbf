#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class AudioSource;

// Opens and closes the menu's extra screens (the level grid, the chapter panel): a button
// hides the screen it leaves and shows the one it opens, whose entry tween replays.
class MenuScreens : public Behaviour {
 public:
  Ref<AudioSource> clickSource;
  AudioClip click;

  void Show(GameObject* screen);
  void Hide(GameObject* screen);

  void Reflect(Reflector& r) override;
};

}  // namespace bl
