/*
 * Compiles the lit shader once per feature set and keeps the outcome, program or failure, in
 * arrays indexed by the feature bits.
 */
#include "backend/video/LitPrograms.h"

#include "backend/video/GLProgram.h"
#include "backend/video/Shaders.h"

namespace bl {

LitPrograms::LitPrograms() = default;
LitPrograms::~LitPrograms() = default;

std::string LitPrograms::Defines(unsigned features) {
  std::string out;
  if (features & kTextured) out += "#define TEXTURED 1\n";
  if (features & kCutout) out += "#define CUTOUT 1\n";
  if (features & kShadow) out += "#define SHADOW 1\n";
  if (features & kFog) out += "#define FOG 1\n";
  if (features & kBlend) out += "#define BLEND 1\n";
  return out;
}

GLProgram* LitPrograms::Get(unsigned features, std::string& error) {
  // Bits above the five features are dropped, so the index stays in range: 33 becomes 1.
  features &= kVariants - 1;
  if (programs_[features]) return programs_[features].get();
  // A variant that failed is not compiled again, and this time `error` is left as it was.
  if (failed_[features]) return nullptr;
  auto p = std::make_unique<GLProgram>();
  std::string defines = Defines(features);
  if (!p->Build("lit", defines + shaders::kLitVertex, defines + shaders::kLitFragment, error)) {
    failed_[features] = true;
    return nullptr;
  }
  programs_[features] = std::move(p);
  return programs_[features].get();
}

}  // namespace bl
