#include "backend/video/Shaders.h"

namespace bl::shaders {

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
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadowPos;
out vec3 vWorld;
flat out float vFlags;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  // Inverse transpose of a rotation times a scale: each axis divided by its squared length.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
            c2 * (aNormal.z / max(dot(c2, c2), 1e-8));
  vUv = aUv * iUvST.xy + iUvST.zw;
  // Vertex alpha says how much the material colour paints this part.
  vColor = vec4(aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a), iColor.a);
  vEmission = iEmission.rgb;
  vFlags = iEmission.a;
  vShadowPos = uLightViewProj * world;
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform float uShadowSoft;
uniform float uShadowsOn;
uniform vec4 uFog;  // start, end, on, unused
uniform vec3 uFogColor;
uniform float uAlphaCut;
uniform float uOpaque;
uniform vec3 uCameraPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadowPos;
in vec3 vWorld;
flat in float vFlags;
layout(location = 0) out vec4 fragColor;

float Shadow(vec3 n) {
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowBias * (1.5 + 3.0 * (1.0 - max(dot(n, uSunDir), 0.0)));
  float d = p.z - bias;
  // Each tap is already a bilinear 2x2 comparison; soft shadows take four of them.
  if (uShadowSoft < 0.5) return texture(uShadow, vec3(p.xy, d));
  float o = uShadowTexel * 0.75;
  float s = texture(uShadow, vec3(p.xy + vec2(-o, -o), d)) + texture(uShadow, vec3(p.xy + vec2(o, -o), d)) +
            texture(uShadow, vec3(p.xy + vec2(-o, o), d)) + texture(uShadow, vec3(p.xy + vec2(o, o), d));
  return s * 0.25;
}

void main() {
  vec4 tex = texture(uTex, vUv);
  // Textures are stored premultiplied; cut-outs compare the real alpha.
  vec4 base = vec4(tex.rgb / max(tex.a, 1e-4), tex.a) * vColor;
  if (base.a < uAlphaCut) discard;
  bool unlit = mod(vFlags, 2.0) >= 1.0;
  bool receive = mod(floor(vFlags / 2.0), 2.0) >= 1.0;
  vec3 rgb = base.rgb;
  if (!unlit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uSunDir), 0.0);
    float shadow = (uShadowsOn > 0.5 && receive && ndl > 0.0) ? Shadow(n) : 1.0;
    rgb *= uAmbient + uSunColor * ndl * mix(1.0, shadow, uShadowStrength);
  }
  rgb += vEmission;
  // Per pixel: a ground quad's corners are far away even where the ground is near.
  float dist = length(vWorld - uCameraPos);
  float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  rgb = mix(rgb, uFogColor, fog);
  float a = uOpaque > 0.5 ? 1.0 : base.a;
  fragColor = vec4(rgb * a, a);
}
)";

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

const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uGround, pow(-y, 0.4));
  fragColor = vec4(c, 1.0);
}
)";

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

}  // namespace bl::shaders
