#pragma once
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace bl {

// A linked vertex + fragment shader pair with its uniform locations looked up once.
class GLProgram {
 public:
  GLProgram() = default;
  ~GLProgram();
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // Sources without a #version line: the header for the running GL is put in front.
  bool Build(const char* name, const std::string& vertex, const std::string& fragment,
             std::string& error);
  // Keeps the sources and builds on the first Ready(): a driver spends milliseconds on each
  // program, and the first frame (the splash) needs only the UI's.
  void Defer(const char* name, const char* vertex, const char* fragment);
  // Built (now, if deferred); false when the driver refused it, said in the log once.
  bool Ready();
  void Use() const;
  unsigned id() const { return id_; }

  int Location(const char* uniform);
  void Set(const char* u, float v);
  void Set(const char* u, int v);
  void Set(const char* u, const glm::vec2& v);
  void Set(const char* u, const glm::vec3& v);
  void Set(const char* u, const glm::vec4& v);
  void Set(const char* u, const glm::mat4& v);

 private:
  unsigned id_ = 0;
  const char* name_ = nullptr;
  const char* vertex_ = nullptr;
  const char* fragment_ = nullptr;
  bool failed_ = false;
  std::unordered_map<std::string, int> locations_;
};

// "#version 330 core" on desktop. The shaders keep to what OpenGL ES 3.0 also has (in/out,
// texture(), layout locations on vertex inputs and the one output, sampler2DShadow, no
// geometry stages, no integer textures), so an ES build swaps this header for
// "#version 300 es" plus default precisions and compiles the same sources.
const char* ShaderHeader();

}  // namespace bl
