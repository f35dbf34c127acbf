/*
 * Supplies the GLSL text for the drawing passes: lit meshes, sun shadow depth, unlit world
 * geometry, sky, UI and the full-screen copy. The sources carry no #version line, so whatever
 * compiles them has to put one in front. The shadow pass must run before the lit pass, which looks
 * its depth up through the same light matrix. Blended colours leave the shaders premultiplied by
 * alpha, so their source blend factor has to be one.
 */
#include "backend/video/Shaders.h"

namespace bl::shaders {

// Both take the #defines of LitPrograms: TEXTURED, CUTOUT, SHADOW, FOG, BLEND.
// Software renderers pay for every float interpolated to every pixel, so the vertex shader
// hands over products (colour times light) rather than their factors, and what is the same
// over an instance goes flat.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iUvST;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowBias;
#ifdef TEXTURED
out vec2 vUv;
#else
uniform vec4 uSolid;  // the picture's one colour
#endif
flat out vec3 vEmission;  // one per instance: nothing to interpolate
out vec3 vLit;  // the colour as the unshadowed sun and the sky light it
#if defined(CUTOUT) || defined(BLEND)
flat out float vAlpha;
#endif
#ifdef SHADOW
flat out vec3 vShade;  // the share of vLit a shadow takes away (0: nothing to look up)
out vec3 vShadowCoord;
#endif
#ifdef FOG
out vec3 vEye;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // Vertex alpha says how much the material colour paints this part.
  vec4 color = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
#ifdef TEXTURED
  vUv = aUv * iUvST.xy + iUvST.zw;
#else
  color *= uSolid;
#endif
#if defined(CUTOUT) || defined(BLEND)
  vAlpha = color.a;
#endif
  // Meshes are flat-shaded (one normal per face) and the sun is directional, so lighting
  // per vertex is exactly lighting per pixel, at a fraction of the cost; and the light being
  // the same over a face, colour times light interpolates as the two would apart, and the
  // share a shadow takes is one value per face.
  bool unlit = mod(iEmission.a, 2.0) >= 1.0;
  // Inverse transpose of a rotation times a scale: each axis divided by its squared length.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vec3 n = normalize(c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
                     c2 * (aNormal.z / max(dot(c2, c2), 1e-8)));
  float ndl = max(dot(n, uSunDir), 0.0);
  vec3 light = unlit ? vec3(1.0) : uAmbient + uSunColor * ndl;
  vLit = color.rgb * light;
  vEmission = iEmission.rgb;
#ifdef SHADOW
  bool receive = mod(floor(iEmission.a / 2.0), 2.0) >= 1.0;
  vShade = (!unlit && receive) ? uSunColor * (ndl * uShadowStrength) / max(light, vec3(1e-6)) : vec3(0.0);
  vec3 s = (uLightViewProj * world).xyz * 0.5 + 0.5;  // the sun's projection is orthographic
  s.z -= uShadowBias * (1.5 + 3.0 * (1.0 - ndl));
  vShadowCoord = s;
#endif
#ifdef FOG
  vEye = world.xyz - uCameraPos;
#endif
  gl_Position = uViewProj * world;
}
)";

// Takes the sun's share back out where it is blocked: with ambient 0.3, sun 0.7 face on and full
// strength, light is 1.0 and vShade 0.7, so a fully shadowed pixel keeps the ambient 0.3. Emission
// is added afterwards, so shadows do not darken it. Fog from 20 to 100 is a scale of 0.0125 and an
// offset of -0.25, giving 0.5 at distance 60. A see-through picture with BLEND also needs CUTOUT,
// since only that branch divides alpha out before the output multiplies by it.
const char* kLitFragment = R"(
#ifdef TEXTURED
uniform sampler2D uTex;
in vec2 vUv;
#endif
#ifdef SHADOW
uniform sampler2DShadow uShadow;
flat in vec3 vShade;
in vec3 vShadowCoord;
#endif
#ifdef FOG
uniform vec3 uFog;  // scale and offset of the distance
uniform vec3 uFogColor;
in vec3 vEye;
#endif
uniform float uAlphaCut;
in vec3 vLit;
flat in vec3 vEmission;
#if defined(CUTOUT) || defined(BLEND)
flat in float vAlpha;
#endif
layout(location = 0) out vec4 fragColor;

void main() {
  float alpha = 1.0;
#if defined(CUTOUT) || defined(BLEND)
  alpha = vAlpha;
#endif
#ifdef TEXTURED
  vec4 tex = texture(uTex, vUv);
  alpha *= tex.a;
#ifdef CUTOUT
  // Textures are stored premultiplied; cut-outs compare the real alpha.
  vec3 albedo = tex.rgb / max(tex.a, 1e-4);
#else
  vec3 albedo = tex.rgb;  // no holes: premultiplied is the colour itself
#endif
#endif
#ifdef CUTOUT
  if (alpha < uAlphaCut) discard;
#endif
  vec3 rgb = vLit;
#ifdef SHADOW
  // The map's border texels are never drawn into, so outside the map (clamped to its edge)
  // nothing is shadowed. One lookup: the sampler compares and filters 2x2 texels itself; a
  // second one half a texel off cost a sixth of the menu's frame for a penumbra one texel wider.
  float s = texture(uShadow, vShadowCoord);
  rgb *= 1.0 - vShade * (1.0 - s);
#endif
#ifdef TEXTURED
  rgb *= albedo;
#endif
  rgb += vEmission;
#ifdef FOG
  // Per pixel: a ground quad's corners are far away even where the ground is near.
  rgb = mix(rgb, uFogColor, clamp(length(vEye) * uFog.x + uFog.y, 0.0, 1.0));
#endif
#ifdef BLEND
  fragColor = vec4(rgb * alpha, alpha);
#else
  fragColor = vec4(rgb, 1.0);
#endif
}
)";

// Shares the lit shader's locations for position and model matrix, so one mesh vertex array serves
// both passes. No picture is sampled, so a cut-out mesh casts the shadow of its whole triangles.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

// Depth only: the map has no colour to write.
const char* kShadowFragment = R"(
void main() {}
)";

// Positions arrive in world space, with no model matrix. UV and colour sit at locations 1 and 2,
// unlike in the mesh layout, so a mesh's vertex array does not fit this shader.
const char* kUnlitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Here uFog holds start, end and amount, not the lit shader's scale and offset: 20, 100 and 1 give
// 0.5 at distance 60. The fog colour is multiplied by the pixel's alpha to stay premultiplied;
// without that, clear texels would show as fog-coloured squares.
const char* kUnlitFragment = R"(
uniform sampler2D uTex;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
  float fog = uFog.z * clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor * c.a, fog);
  fragColor = c;
}
)";

// Needs no vertex buffer: vertex ids 0 to 2 give (-1,-1), (3,-1) and (-1,3), one triangle covering
// the screen. Its depth equals the cleared value of 1, so the depth test must let equal depths
// pass.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The view ray through a point of the screen is linear in that point: worked out at the
  // corners, interpolated, normalised per pixel.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  // On the far plane: drawn after the opaque meshes, only where none of them is.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Exponents below 1 move the colour away from the horizon quickly: a height of 0.25 is already
// about 0.44 of the way to uTop, and -0.25 about 0.57 of the way to uGround.
const char* kSkyFragment = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
void main() {
  float y = normalize(vDir).y;
  // One pow, not one on each side: a software renderer would work out both.
  bool up = y >= 0.0;
  vec3 c = mix(uHorizon, up ? uTop : uGround, pow(abs(y), up ? 0.6 : 0.4));
  fragColor = vec4(c, 1.0);
}
)";

// Positions are pixels from the bottom-left corner, y up: on an 800x600 screen (0,0) maps to
// (-1,-1) and (400,300) to the centre. uDepth is in clip space, -1 to 1, and shared by the whole
// draw.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// The glyph atlas has one channel, so text mode copies red into all four, making premultiplied
// white. Half coverage with opaque red then gives (0.5, 0, 0, 0.5).
const char* kUiFragment = R"(
uniform sampler2D uTex;
uniform float uTextMode;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uTextMode > 0.5) t = vec4(t.r);
  fragColor = t * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// A picture over the whole screen, texel for texel.
const char* kCopyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is copied too, so blending has to be off for an exact copy wherever the picture's alpha is
// below 1.
const char* kCopyFragment = R"(
uniform sampler2D uTex;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

}  // namespace bl::shaders
