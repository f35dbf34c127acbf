#pragma once

namespace bl {

// Registers the UI widgets (Canvas, CanvasScaler, RectTransform, Image, RawImage, Text,
// Button, Scrollbar) with the component registry. Idempotent.
void RegisterUIComponents();

}  // namespace bl
