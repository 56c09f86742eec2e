/*
 * Draws a finished DrawList with OpenGL, using one shader program for instanced meshes and one for
 * quads and glyphs. Setup compiles both and creates the font atlas, a white texture and the
 * streaming buffers; meshes and pictures are uploaded when first drawn and then cached by address.
 * Each frame uploads instances and world vertices once, replays them for every camera, and finally
 * lays the canvas over the whole screen. All of it, destruction included, needs the GL context
 * that was current at creation.
 */
#include "app/gl_renderer.hpp"

// Makes glcorearb.h declare the GL functions themselves and not just their pointer types, so it
// has to come before that include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/text.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/texture.hpp"

namespace steelshift::app {

namespace {

// One light, flat colours, optional texture; the instance's matrix and colour come per instance.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

// uLit blends between the plain colour (0) and the lit one (1), so one program serves both kinds
// of batch. Light changes only rgb; alpha comes straight from the instance colour and the texture.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform float uLit;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 base = vColour * texture(uTexture, vUv);
    float diffuse = max(dot(normalize(vNormal), uLightDir), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColour * diffuse);
    fragColour = vec4(mix(base.rgb, lit, uLit), base.a);
}
)";

// Quads and glyphs: mode 1 reads coverage from the font atlas's one channel, mode 0 a picture's colour.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform float uMode;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColour = uMode > 0.5 ? vec4(vColour.rgb, vColour.a * t.r) : vColour * t;
}
)";

// Returns a shader that the caller owns. On failure the shader is deleted here and the driver's
// log, cut to the buffer's size, goes into the error.
Result<GLuint> compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        return Failure{cat("a shader did not compile: ", log)};
    }
    return shader;
}

// Puts the same header before both stages, since the version line must open each source. The
// vertex shader has to be released by hand if the fragment shader fails, because no program holds
// it yet.
Result<GLuint> program(const std::string& header, const char* vertex, const char* fragment) {
    auto vs = compile(GL_VERTEX_SHADER, header + vertex);
    if (!vs) return Failure{vs.error()};
    auto fs = compile(GL_FRAGMENT_SHADER, header + fragment);
    if (!fs) {
        glDeleteShader(vs.value());
        return Failure{fs.error()};
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs.value());
    glAttachShader(p, fs.value());
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program is gone, so success
    // and link failure need no further cleanup of the stages.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        return Failure{cat("a shader program did not link: ", log)};
    }
    return p;
}

// While a buffer is bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer, hence the cast.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Records the DrawVertex layout in the vertex array. Each attribute remembers the buffer bound
// when its pointer was set, so later uploads into the same vbo need no new layout. The locations
// must match those in kQuadVertex.
void quadLayout(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    constexpr GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(DrawVertex, colour)));
    glBindVertexArray(0);
}

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const Font& font, bool gles) {
    // GLSL ES has no default float precision in fragment shaders, so the ES header has to declare
    // one; the shader bodies are then shared by both dialects.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // The pointer owns the renderer from the start, so an early return below runs the destructor
    // on what was built so far.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    auto mesh = program(header, kMeshVertex, kMeshFragment);
    if (!mesh) return Failure{mesh.error()};
    r->meshProgram_ = mesh.value();
    auto quad = program(header, kQuadVertex, kQuadFragment);
    if (!quad) return Failure{quad.error()};
    r->quadProgram_ = quad.value();

    // Uniform locations are looked up once here, as they stay fixed for a linked program, and
    // drawing then needs no name lookups.
    r->meshViewProj_ = glGetUniformLocation(r->meshProgram_, "uViewProj");
    r->meshLightDir_ = glGetUniformLocation(r->meshProgram_, "uLightDir");
    r->meshLightColour_ = glGetUniformLocation(r->meshProgram_, "uLightColour");
    r->meshAmbient_ = glGetUniformLocation(r->meshProgram_, "uAmbient");
    r->meshLit_ = glGetUniformLocation(r->meshProgram_, "uLit");
    r->meshTexture_ = glGetUniformLocation(r->meshProgram_, "uTexture");
    r->quadViewProj_ = glGetUniformLocation(r->quadProgram_, "uViewProj");
    r->quadMode_ = glGetUniformLocation(r->quadProgram_, "uMode");
    r->quadTexture_ = glGetUniformLocation(r->quadProgram_, "uTexture");

    // Reads rows as tightly packed bytes. The default alignment of 4 would expect padding after
    // any one-channel row whose width is not a multiple of 4. The setting stays in force for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &r->atlas_);
    glBindTexture(GL_TEXTURE_2D, r->atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // A single white texel leaves the colour it is multiplied with unchanged, so untextured meshes
    // can use the same shader as textured ones.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &r->white_);
    glBindTexture(GL_TEXTURE_2D, r->white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &r->instanceBuffer_);
    glGenVertexArrays(1, &r->worldVao_);
    glGenBuffers(1, &r->worldVbo_);
    quadLayout(r->worldVao_, r->worldVbo_);
    glGenVertexArrays(1, &r->canvasVao_);
    glGenBuffers(1, &r->canvasVbo_);
    quadLayout(r->canvasVao_, r->canvasVbo_);
    // GL keeps an error flag until it is read, so one check here covers all the setup calls above.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
        return Failure{cat("GL error ", e, " while setting up")};
    return r;
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, gpu] : textures_) glDeleteTextures(1, &gpu.id);
    const GLuint buffers[] = {instanceBuffer_, worldVbo_, canvasVbo_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {worldVao_, canvasVao_};
    glDeleteVertexArrays(2, arrays);
    const GLuint textures[] = {atlas_, white_};
    glDeleteTextures(2, textures);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(quadProgram_);
}

// Returns the cached buffers of a mesh, uploading them on first use or when its number of
// positions differs from the uploaded one. A re-upload keeps the same GL names and replaces their
// contents. The cache is keyed by the mesh's address and holds its entries until the renderer is
// destroyed.
const GlRenderer::GpuMesh& GlRenderer::meshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.vao != 0 && gpu.vertexCount == mesh.positions.size()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Interleaved position, normal, uv: 8 floats a vertex.
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 8);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // A mesh may carry fewer normals or uvs than positions; the missing ones become straight
        // up and (0, 0), which keeps the stride of 8 floats intact.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so it must be made while this one is
    // bound. drawMeshes then only has to bind the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Locations 3 to 6 hold the model matrix columns and 7 the colour. A divisor of 1 advances
    // them once per instance instead of once per vertex. Their pointers are left to drawMeshes,
    // because they depend on the batch.
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.vertexCount = mesh.positions.size();
    return gpu;
}

// Returns the GL texture of a picture and uploads it again whenever its version has changed. A
// null or zero-sized picture gives the white texel and makes no cache entry. An upload leaves the
// picture bound, so callers bind the returned id themselves either way.
unsigned GlRenderer::textureFor(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    GpuTexture& gpu = textures_[texture];
    if (gpu.id != 0 && gpu.version == texture->version()) return gpu.id;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Texture rows run bottom first, as GL counts them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture->version();
    return gpu.id;
}

// Draws the batches of one pass, opaque or transparent, in list order. The instance buffer must
// already hold this frame's instances, and blending and depth state are the caller's to set.
void GlRenderer::drawMeshes(const DrawList& list, const Mat4& viewProjection, bool transparent) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(meshViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshLightDir_, 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(meshLightColour_, 1, glm::value_ptr(list.lightColour));
    glUniform3fv(meshAmbient_, 1, glm::value_ptr(list.ambient));
    glUniform1i(meshTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshBatch& b : list.meshBatches) {
        if (b.transparent != transparent || !b.mesh || b.mesh->indices.empty()) continue;
        // meshFor may upload and ends with no vertex array bound, so it has to run before the bind
        // below.
        const GpuMesh& gpu = meshFor(*b.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The draw call always starts at instance 0, so the attribute pointers are moved to the
        // batch's first instance instead. An instance takes 80 bytes, so a batch with first = 10
        // starts at byte 800 and its colours at 864.
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(MeshInstance);
        constexpr GLsizei stride = sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, offset(base + c * sizeof(Vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(base + offsetof(MeshInstance, colour)));
        glUniform1f(meshLit_, b.lit ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

// Draws runs of triangles from a buffer that the caller has already filled with these same
// vertices; the vector itself is only tested for being empty. Batches go out in list order, which
// decides what covers what when blending.
void GlRenderer::drawVertices(unsigned vao, unsigned vbo, const std::vector<DrawVertex>& vertices,
                              const std::vector<VertexBatch>& batches, const Mat4& viewProjection) {
    if (vertices.empty()) return;
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (const VertexBatch& b : batches) {
        // The mode has to follow the texture: the atlas stores coverage in red only, so sampling
        // it as a picture would tint the text instead of shaping its alpha.
        const bool atlas = b.texture.picture == nullptr;
        glUniform1f(quadMode_, atlas ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, atlas ? atlas_ : textureFor(b.texture.picture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
}

// Draws the whole frame into the bound framebuffer. Opaque meshes come first to fill the depth
// buffer, then transparent meshes and world quads blend against it, and the canvas goes last. With
// no views, the black clear and the canvas still happen.
void GlRenderer::draw(const DrawList& list) {
    drawCalls_ = 0;
    const GLsizei width = static_cast<GLsizei>(list.screen.x);
    const GLsizei height = static_cast<GLsizei>(list.screen.y);
    glDisable(GL_CULL_FACE);  // primitives are closed, and winding differs between mirrored transforms
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Alpha gets its own factors so that it adds up as coverage. Drawing alpha 0.5 over an opaque
    // pixel keeps it at 0.5 + 1 * 0.5 = 1; the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Every camera reads the same instances and world vertices, so they are uploaded once, before
    // the loop over views.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(MeshInstance)),
                 list.instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.worldVertices.size() * sizeof(DrawVertex)),
                 list.worldVertices.data(), GL_STREAM_DRAW);

    for (const ViewDraw& view : list.views) {
        const auto x = static_cast<GLint>(view.pixelRect.x);
        const auto y = static_cast<GLint>(view.pixelRect.y);
        const auto w = static_cast<GLsizei>(view.pixelRect.z);
        const auto h = static_cast<GLsizei>(view.pixelRect.w);
        glViewport(x, y, w, h);
        // glClear ignores the viewport and obeys only the scissor rectangle. Without it, each
        // camera's clear would wipe the views drawn before it.
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(view.clear.x, view.clear.y, view.clear.z, view.clear.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Mat4 viewProjection = view.projection * view.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        drawMeshes(list, viewProjection, false);
        glEnable(GL_BLEND);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not
        // cut out other blended surfaces drawn later behind them.
        glDepthMask(GL_FALSE);
        drawMeshes(list, viewProjection, true);
        drawVertices(worldVao_, worldVbo_, list.worldVertices, list.worldBatches, viewProjection);
        // Clearing depth obeys this mask too, so it must be on again before the next view or the
        // next frame clears.
        glDepthMask(GL_TRUE);
    }

    // The canvas covers the full screen, so the last camera's scissor and viewport must not carry
    // over. Without a depth test, later canvas vertices simply cover earlier ones.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.canvasVertices.size() * sizeof(DrawVertex)),
                 list.canvasVertices.data(), GL_STREAM_DRAW);
    // Maps screen pixels straight to clip space with the origin at the bottom left: on a 1280 by
    // 720 screen, (640, 360) lands at the centre.
    const Mat4 pixels = glm::ortho(0.0f, list.screen.x, 0.0f, list.screen.y, -1.0f, 1.0f);
    drawVertices(canvasVao_, canvasVbo_, list.canvasVertices, list.canvasBatches, pixels);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

}  // namespace steelshift::app
