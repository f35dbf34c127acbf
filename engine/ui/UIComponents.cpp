/*
 * Enters the UI component types in the component registry under the type names content uses, on
 * the first call, and returns at once on later ones.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace bl {

void RegisterUIComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registering starts, so a call made from inside it would return instead of
  // registering twice.
  done = true;
  RegisterRenderComponents();  // canvases name their camera
  auto& r = ComponentRegistry::Get();
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<RectTransform>("RectTransform");
  r.Register<Image>("Image");
  r.Register<RawImage>("RawImage");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<Scrollbar>("Scrollbar");
}

}  // namespace bl
