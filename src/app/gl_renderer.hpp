#pragma once
// The GL side of drawing: uploads meshes and textures once, then draws a DrawList into whatever
// framebuffer is bound. OpenGL 3.3 core on the desktop; the shaders are written so that only their first
// line changes for OpenGL ES 3.0. No GL header leaks out of this file's .cpp.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/draw_list.hpp"
#include "app/font.hpp"
#include "platform/core/result.hpp"

namespace steelshift::app {

/// Draws DrawLists with the GL context current on this thread. Owns its GL objects; destroy it while the
/// context is still current.
class GlRenderer {
public:
    /// Compiles the programs and uploads the font atlas; `gles` picks GLSL ES 3.00 for the shaders.
    static Result<std::unique_ptr<GlRenderer>> create(const Font& font, bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws `list` into the bound framebuffer, which is list.screen pixels large.
    void draw(const DrawList& list);
    /// Draw calls of the last frame (instanced mesh runs and vertex batches).
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::size_t vertexCount = 0;  // to notice a mesh rebuilt at the same address
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };

    GlRenderer() = default;
    const GpuMesh& meshFor(const Mesh& mesh);
    unsigned textureFor(const Texture* texture);
    void drawMeshes(const DrawList& list, const Mat4& viewProjection, bool transparent);
    void drawVertices(unsigned vao, unsigned vbo, const std::vector<DrawVertex>& vertices,
                      const std::vector<VertexBatch>& batches, const Mat4& viewProjection);

    unsigned meshProgram_ = 0;
    unsigned quadProgram_ = 0;
    unsigned atlas_ = 0;
    unsigned white_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned worldVao_ = 0;
    unsigned worldVbo_ = 0;
    unsigned canvasVao_ = 0;
    unsigned canvasVbo_ = 0;
    // Uniform locations.
    int meshViewProj_ = -1;
    int meshLightDir_ = -1;
    int meshLightColour_ = -1;
    int meshAmbient_ = -1;
    int meshLit_ = -1;
    int meshTexture_ = -1;
    int quadViewProj_ = -1;
    int quadMode_ = -1;
    int quadTexture_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    int drawCalls_ = 0;
};

}  // namespace steelshift::app
