#pragma once
// Pictures of the game without a screen: a GL context on Mesa's surfaceless EGL platform (llvmpipe, no X
// server, works as root in CI), a framebuffer of the asked size, the same renderer the window uses, and PNG
// files written with stb_image_write. Made only when a picture is asked for, so a plain headless run never
// touches GL.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/draw_list.hpp"
#include "app/font.hpp"
#include "platform/core/result.hpp"

namespace steelshift {
class Engine;
}

namespace steelshift::app {

class GlRenderer;

/// RGBA8 pixels, top row first (as PNG files store them).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The pixel at (x, y) counted from the top-left corner, RGBA in 0..255; zeros outside.
    std::array<int, 4> at(int x, int y) const;
};

/// Writes a picture as a PNG file (folders are made); the failure names the file.
Status writePng(const Picture& picture, const std::filesystem::path& file);

/// An offscreen GL context with its renderer. One per process is plenty; main thread only.
class OffscreenRenderer {
public:
    /// Makes the context (OpenGL 3.3 core on surfaceless EGL) and bakes `fontFile`.
    static Result<std::unique_ptr<OffscreenRenderer>> create(const std::filesystem::path& fontFile);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Draws the engine's world and canvases as they stand on a width x height target.
    Result<Picture> capture(Engine& engine, int width, int height);
    /// capture() written to a PNG file.
    Status shoot(Engine& engine, int width, int height, const std::filesystem::path& file);
    /// The builder (to set the ad source).
    DrawListBuilder& builder() { return *builder_; }
    /// "renderer | version" of the GL context, for logs.
    const std::string& description() const { return description_; }

private:
    OffscreenRenderer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Font> font_;
    std::unique_ptr<DrawListBuilder> builder_;
    std::unique_ptr<GlRenderer> renderer_;
    DrawList list_;
    std::string description_;
};

}  // namespace steelshift::app
