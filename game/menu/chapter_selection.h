#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/HandOverState.h"

namespace bl {

// The chapter chooser of the second level grid: remembers the chosen level set in
// `modeNum` and opens chapters 2 and 3 once five levels of the chapter before are passed
// (or their "yes" keys are set).
class chapter_selection : public Behaviour, public ChapterSelectionStatics {
 public:
  // Chapter buttons; a closed chapter has its button and image disabled in the scene.
  Ref<GameObject> basicMode2;
  Ref<GameObject> basicMode3;
  // Shown over a chapter while it is closed.
  Ref<GameObject> basicMode2VidBtn;
  Ref<GameObject> basicMode3VidBtn;

  void OnEnable() override;
  void OpenModeSelection(int set);

  void Reflect(Reflector& r) override;
};

}  // namespace bl
