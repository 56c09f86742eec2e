/*
 * Renders the engine's current state into a framebuffer object and saves the pixels as a PNG, with
 * no window or display surface. create loads the font, opens EGL and builds the draw list builder
 * and GL renderer on one context. shoot then calls capture, which draws and reads back a Picture,
 * and passes that to writePng. The context is shared by all captures and made current at the start
 * of each, while the framebuffer lives for a single picture.
 */
#include "app/offscreen.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
// Must stand before the GL header, which declares the gl functions as prototypes only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/gl_renderer.hpp"
#include "platform/core/engine.hpp"

namespace steelshift::app {

std::array<int, 4> Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows from the top: in a picture 4 wide, (1, 2) starts at (2 * 4 + 1) *
    // 4 = 36. The factors are widened first so the product is not computed in int.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Status writePng(const Picture& picture, const std::filesystem::path& file) {
    // A folder that cannot be made is not reported here, because the fopen below then fails and
    // names the file and the reason.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    // Encoded in memory and written here, because stbi_write_png does not check its own writes: a full disk
    // would leave a cut-off picture reported as written.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb wants; the string travels
    // through the void pointer instead.
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4))
        return Failure{cat("cannot encode the picture for '", file.string(), "'")};
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return Failure{cat("cannot write '", file.string(), "': ", std::strerror(errno))};
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // errno is saved at once, because fclose may overwrite it.
    int error = written ? 0 : errno;
    // fclose flushes what is still buffered, so a full disk may show up only here. An earlier
    // write error is kept as the one to report.
    if (std::fclose(out) != 0 && error == 0) error = errno;
    if (!written || error != 0)
        return Failure{cat("cannot write '", file.string(), "': ", std::strerror(error != 0 ? error : EIO))};
    return {};
}

// Each failure has to release what was opened so far: nothing before eglInitialize succeeds, the
// display by hand after it, and from the moment the object exists its destructor does the work.
Result<std::unique_ptr<OffscreenRenderer>> OffscreenRenderer::create(const std::filesystem::path& fontFile) {
    // Loaded before EGL is touched, so a bad font file leaves nothing to undo.
    auto font = Font::load(fontFile);
    if (!font) return Failure{font.error()};

    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Failure{"EGL has no eglGetPlatformDisplayEXT: install libegl-mesa0"};
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return Failure{
            "cannot open Mesa's surfaceless EGL display: install libegl-mesa0 and libgl1-mesa-dri"};
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return Failure{"EGL cannot bind the OpenGL API"};
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // Surfaceless: no config and no surface, the framebuffer object is the only target.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglTerminate(display);
        return Failure{"cannot make an OpenGL 3.3 core context on surfaceless EGL"};
    }

    // Plain new because the constructor is private and make_unique cannot call it. Display and
    // context are stored right away, so a failing GlRenderer::create below is cleaned up by the
    // destructor.
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    r->display_ = display;
    r->context_ = context;
    r->font_ = std::make_unique<Font>(std::move(font).value());
    r->builder_ = std::make_unique<DrawListBuilder>(*r->font_);
    // glGetString needs a current context, which eglMakeCurrent has just provided.
    r->description_ = cat(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), " | ",
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    auto renderer = GlRenderer::create(*r->font_, false);
    if (!renderer) return Failure{renderer.error()};
    r->renderer_ = std::move(renderer).value();
    return r;
}

// Defined here and not in the header, where GlRenderer is only declared and the unique_ptr to it
// could not be destroyed.
OffscreenRenderer::OffscreenRenderer() = default;

// The order matters: the renderer is reset while its context is current, so that its GL objects
// can be deleted, then the context is released, destroyed, and the display closed last.
OffscreenRenderer::~OffscreenRenderer() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
    renderer_.reset();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglTerminate(display);
}

Result<Picture> OffscreenRenderer::capture(Engine& engine, int width, int height) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        return Failure{cat("a picture of ", width, " x ", height, " pixels is not possible (1..8192 each)")};
    auto display = static_cast<EGLDisplay>(display_);
    // Made current again for each picture, since GL calls act on whichever context the thread has
    // current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));

    // Made anew for each picture, so consecutive captures may differ in size.
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    Picture picture;
    if (complete) {
        builder_->build(engine, {static_cast<float>(width), static_cast<float>(height)}, list_);
        renderer_->draw(list_);
        picture.width = width;
        picture.height = height;
        std::vector<std::uint8_t> bottomFirst(static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height) * 4);
        // Rows are packed without padding, which matches the size of the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
        picture.rgba.resize(bottomFirst.size());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        // GL reads from the bottom row up while Picture starts at the top, so the rows are
        // swapped: at height 720, row 0 is taken from row 719.
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomFirst.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                        picture.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    // Runs for an incomplete framebuffer too, which is why that failure is returned only after the
    // objects are deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &framebuffer);
    if (!complete) return Failure{"the offscreen framebuffer is incomplete"};
    return picture;
}

Status OffscreenRenderer::shoot(Engine& engine, int width, int height, const std::filesystem::path& file) {
    auto picture = capture(engine, width, height);
    if (!picture) return Failure{picture.error()};
    return writePng(picture.value(), file);
}

}  // namespace steelshift::app
