#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace bl {

struct MeshData;
struct ImageData;

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
};

struct GpuTexture {
  unsigned id = 0;
  int width = 0, height = 0;
  uint64_t version = 0;
  bool opaque = false;   // no texel is see-through: nothing to cut out
  bool solid = false;    // opaque, and every texel the same colour: nothing to sample
  glm::vec4 color{1.f};  // that colour, 0 to 1, when solid
};

// A camera's target texture: colour that raw images show, and depth for the camera.
struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  bool drawn = false;  // a camera has drawn into it at least once
};

// GL copies of the procedural meshes and pictures, made on first use, and the render
// targets of cameras. Pictures go up premultiplied (clean edges when filtered) with
// mipmaps; surfaces repeat, sprites clamp. The library's copy of a picture is freed once
// it is up (see TextureLibrary::ReleasePixels).
class GpuResources {
 public:
  GpuResources() = default;
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  const GpuMesh* Mesh(const MeshData* data);
  // A picture of the library; an unknown name gives a magenta check (and one log line)
  // for surfaces, plain white for sprites (`sprite`).
  const GpuTexture& Texture(std::string_view name, bool sprite = false);
  const GpuTexture& White() { return Texture("white"); }
  // The target named by a camera, made or resized to w x h.
  RenderTarget& Target(const std::string& name, int w, int h);
  // Null when no camera draws into that name.
  const RenderTarget* FindTarget(std::string_view name) const;

  // Counts picture uploads: a picture replaced at run time changes what every frame shows.
  uint64_t uploads() const { return uploads_; }

  // Bytes of GPU memory held by textures (a rough figure for the stats line).
  size_t textureBytes() const { return textureBytes_; }

 private:
  GpuTexture Upload(const ImageData& img);
  GpuTexture UploadAndRelease(const std::string& name);
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<std::string, GpuTexture> textures_;
  std::unordered_map<std::string, RenderTarget> targets_;
  size_t textureBytes_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace bl
