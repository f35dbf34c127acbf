/*
 * Makes the GL copy of a mesh, picture or camera target the first time it is asked for and hands
 * back the cached one afterwards. A picture goes through Upload, which premultiplies it and builds
 * its mip levels, and then the library's pixels are released; a changed version number makes it go
 * up again. Calls that create something change GL bindings, so bind what a draw needs after them.
 * The context must be current for those calls and for the destructor.
 */
#include "backend/video/GpuResources.h"

#include "backend/video/GL.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureLibrary.h"

namespace bl {

GpuResources::~GpuResources() {
  for (auto& [_, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
  for (auto& [_, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
}

// The cache key is the address of the mesh data: vertices changed in place are not sent again, and
// an address must not be reused for another mesh while this object lives.
const GpuMesh* GpuResources::Mesh(const MeshData* data) {
  if (!data) return nullptr;
  auto it = meshes_.find(data);
  if (it != meshes_.end()) return &it->second;
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
               data->vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(uint32_t)),
               data->indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  // Locations 4 to 10 advance once per instance: the model matrix columns, colour, emission and UV
  // transform of the lit shader. Only the divisor is set here; the buffer and pointers have to be
  // given with this vertex array bound before it is drawn.
  for (GLuint a = 4; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(data->indices.size());
  return &meshes_.emplace(data, m).first->second;
}

GpuTexture GpuResources::Upload(const ImageData& img) {
  ++uploads_;
  GpuTexture t;
  t.width = img.width;
  t.height = img.height;
  t.version = img.version;
  // What the lit shader may leave out for this picture.
  t.opaque = t.solid = !img.rgba.empty();
  for (size_t i = 0; i + 3 < img.rgba.size() && t.opaque; i += 4) {
    t.opaque = img.rgba[i + 3] == 255;
    t.solid = t.solid && std::equal(img.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                    img.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 4, img.rgba.begin());
  }
  // The loop stops at the first see-through texel, which can leave solid still true (a picture
  // whose first texel has alpha 0, say), so it is settled here.
  t.solid = t.solid && t.opaque;
  if (t.solid) t.color = glm::vec4(img.rgba[0], img.rgba[1], img.rgba[2], 255) / 255.f;
  std::vector<uint8_t> pre(img.rgba.size());
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
    unsigned a = img.rgba[i + 3];
    // Adding 127 rounds to the nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
    // division would give 100.
    for (size_t c = 0; c < 3; ++c) pre[i + c] = static_cast<uint8_t>((img.rgba[i + c] * a + 127) / 255);
    pre[i + 3] = static_cast<uint8_t>(a);
  }
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Mipmaps made here by 2x2 averaging of premultiplied texels: glGenerateMipmap costs a
  // shader compile on software drivers, which the first frame cannot afford.
  int w = img.width, h = img.height, level = 0;
  std::vector<uint8_t> next;
  while (true) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pre.data());
    // The chain has to reach 1x1: with a mipmapped minifying filter, a texture with levels missing
    // is incomplete and does not sample properly.
    if (w == 1 && h == 1) break;
    // Each side halves, rounding down, and stops at 1: 5x1 goes to 2x1, then 1x1. The clamps below
    // serve a side that is already 1, whose only row or column is read twice.
    int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    next.assign(static_cast<size_t>(nw * nh * 4), 0);
    for (int y = 0; y < nh; ++y) {
      for (int x = 0; x < nw; ++x) {
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) {
            return static_cast<unsigned>(pre[(static_cast<size_t>(std::min(yy, h - 1) * w + std::min(xx, w - 1))) * 4 + static_cast<size_t>(c)]);
          };
          unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          next[(static_cast<size_t>(y * nw + x)) * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
        }
      }
    }
    pre.swap(next);
    w = nw;
    h = nh;
    ++level;
  }
  // Bilinear in the nearer mip level: blending two levels doubles the cost of every sample on
  // a software renderer, and on these pictures looks the same.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = img.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The mip levels add about a third (1 + 1/4 + 1/16 and so on): a 256x256 picture counts as
  // 349525 bytes.
  textureBytes_ += img.rgba.size() * 4 / 3;
  return t;
}

const GpuTexture& GpuResources::Texture(std::string_view name, bool sprite) {
  std::string key(name.empty() ? "white" : name);
  // Peek: a picture already up needs only its version, not its pixels.
  const ImageData* img = TextureLibrary::Peek(key);
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    // With no library picture, the substitute stored below is kept, so the log line comes once per
    // name.
    if (!img || img->version == it->second.version) return it->second;
    glDeleteTextures(1, &it->second.id);  // replaced at run time
    // The entry is overwritten in place, so references handed out before stay valid and see the
    // new id.
    it->second = UploadAndRelease(key);
    return it->second;
  }
  if (!img) {
    Log::Format("No picture named \"{}\"", key);
    GpuTexture t = UploadAndRelease(sprite ? "white" : "checker");
    // Version 0 lets a picture registered later under this name, with any other version, replace
    // the substitute on the next call.
    t.version = 0;
    return textures_.emplace(key, t).first->second;
  }
  return textures_.emplace(key, UploadAndRelease(key)).first->second;
}

GpuTexture GpuResources::UploadAndRelease(const std::string& name) {
  GpuTexture t = Upload(*TextureLibrary::Get(name));
  // The GPU holds the picture now; a lost context makes it again from its recipe.
  TextureLibrary::ReleasePixels(name);
  return t;
}

RenderTarget& GpuResources::Target(const std::string& name, int w, int h) {
  // A new name gets a zeroed entry, and fbo 0 marks it as not made yet. On a resize the same GL
  // names get new storage, so ids held elsewhere still refer to this target.
  RenderTarget& t = targets_[name];
  if (t.fbo && t.width == w && t.height == h) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = w;
  t.height = h;
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Fresh storage has undefined content, so the target counts as not drawn until a camera fills it
  // again.
  t.drawn = false;
  return t;
}

const RenderTarget* GpuResources::FindTarget(std::string_view name) const {
  auto it = targets_.find(std::string(name));
  return it == targets_.end() ? nullptr : &it->second;
}

}  // namespace bl
