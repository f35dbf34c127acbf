#pragma once
#include <array>
#include <memory>
#include <string>

namespace bl {

class GLProgram;

// The lit mesh shader in the variants a frame needs, each made on first use. Software
// renderers run every instruction of a shader on every pixel, both sides of each branch
// included, so what a batch does not need (its picture when it is one colour, the cut-out
// test when the picture has no holes, shadow taps, fog, blending) is left out of its program
// rather than switched off by a uniform.
class LitPrograms {
 public:
  enum Feature : unsigned {
    kTextured = 1,    // samples the picture (else its one colour, uSolid)
    kCutout = 2,      // discards below uAlphaCut (pictures with holes; see-through meshes)
    kShadow = 4,  // one shadow lookup, a bilinear 2x2 comparison done by the sampler
    kFog = 8,
    kBlend = 16,  // see-through: premultiplied colour and alpha out
  };
  static constexpr unsigned kVariants = 32;

  LitPrograms();
  ~LitPrograms();
  LitPrograms(const LitPrograms&) = delete;
  LitPrograms& operator=(const LitPrograms&) = delete;

  // The program for these features, built now if it was not; null (and `error` set) when
  // the driver refuses it.
  GLProgram* Get(unsigned features, std::string& error);
  // The #define lines that select `features` in the shader sources.
  static std::string Defines(unsigned features);

 private:
  std::array<std::unique_ptr<GLProgram>, kVariants> programs_;
  std::array<bool, kVariants> failed_{};
};

}  // namespace bl
