#pragma once

namespace bl::shaders {

// Lit meshes, instanced: per instance a model matrix, a colour, an emission (its alpha
// packs the flags) and a texture scale and offset.
extern const char* kLitVertex;
extern const char* kLitFragment;
// Depth only, from the sun, for the shadow map.
extern const char* kShadowVertex;
extern const char* kShadowFragment;
// Camera-facing sprites and ribbons (particles, lines): world positions, uv, colour.
extern const char* kUnlitVertex;
extern const char* kUnlitFragment;
// The gradient sky, one triangle over the screen.
extern const char* kSkyVertex;
extern const char* kSkyFragment;
// Widgets, text and the overlay, in screen pixels.
extern const char* kUiVertex;
extern const char* kUiFragment;

extern const char* kCopyVertex;
extern const char* kCopyFragment;

}  // namespace bl::shaders
