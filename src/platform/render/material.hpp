#pragma once
// Materials: how a renderer's surface looks. The front end draws flat colours
// with one light; a texture, when set, is multiplied by the colour.

#include <memory>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/texture.hpp"

namespace steelshift {

/// Shader the front end uses when a material names none it knows.
inline constexpr std::string_view kDefaultShader = "Standard";

/// Surface look of a renderer. Shared between renderers through std::shared_ptr<Material> (a change shows
/// on every renderer holding it); Renderer::material() gives a renderer its own copy.
struct Material {
    std::string name;
    /// RGBA in 0..1, multiplied with the texture.
    Vec4 colour{1.0f};
    /// The picture on the surface, or null for a plain colour.
    std::shared_ptr<const Texture> texture;
    /// Shader name ("Standard", "Unlit/Color", "Sprites/Default" ...); the front end maps names to programs.
    std::string shader{kDefaultShader};
};

}  // namespace steelshift
