/*
 * Compiles a vertex and a fragment source into one linked GL program, either at once through Build
 * or on the first Ready() after Defer. Each source gets the same version header in front, and a
 * failure comes back as text that starts with the program's name. Use() makes the program current;
 * the Set overloads then write its uniforms through a map of locations that fills as names are
 * asked for.
 */
#include "backend/video/GLProgram.h"

#include "backend/video/GL.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace bl {
namespace {
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  std::string full = std::string(ShaderHeader()) + src;
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

const char* ShaderHeader() {
#ifdef BAYLINE_GLES
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

GLProgram::~GLProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GLProgram::Build(const char* name, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL only flags an attached shader for deletion here, so both are freed when the program itself
  // is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string(name) + " link: " + log;
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

void GLProgram::Defer(const char* name, const char* vertex, const char* fragment) {
  name_ = name;
  vertex_ = vertex;
  fragment_ = fragment;
}

bool GLProgram::Ready() {
  if (id_) return true;
  // failed_ stops a second attempt, so a refused program costs one build and one log line. With no
  // sources deferred the answer is false too, but nothing is marked as failed.
  if (failed_ || !vertex_) return false;
  std::string error;
  failed_ = !Build(name_, vertex_, fragment_, error);
  if (failed_) Log::Format("A shader failed, so what it draws is left out: {}", error);
  return !failed_;
}

void GLProgram::Use() const { glUseProgram(id_); }

int GLProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name the linked program lacks gives -1, which is cached as well; GL ignores writes to
  // location -1.
  int loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

// glUniform writes to the program in use, so Use() has to come before Set.
void GLProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GLProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GLProgram::Set(const char* u, const glm::vec2& v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void GLProgram::Set(const char* u, const glm::vec3& v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void GLProgram::Set(const char* u, const glm::vec4& v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
void GLProgram::Set(const char* u, const glm::mat4& v) {
  glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace bl
