#pragma once
// Lights. The front end lights the world with the brightest directional light
// (the sun of a level) and may add point lights (muzzle flashes, lamps).

#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/render/render_component.hpp"

namespace steelshift {

/// Kinds of light.
enum class LightType : std::uint8_t {
    Directional,  ///< parallel rays along the object's forward axis
    Point,        ///< from the object's position in every direction, up to `range`
};

/// A light on a world object. Owned by its GameObject.
class Light : public RenderComponent {
public:
    /// A directional light (the default) or one of `type`.
    Light() : RenderComponent(RenderKind::Light) {}
    explicit Light(LightType type) : RenderComponent(RenderKind::Light), type_(type) {}

    /// Directional or point.
    LightType type() const { return type_; }
    void setType(LightType type) { type_ = type; }
    /// RGB in 0..1 (alpha unused).
    Vec4 colour() const { return colour_; }
    void setColour(const Vec4& colour) { colour_ = colour; }
    /// Brightness multiplier (0 is dark; values below 0 become 0).
    float intensity() const { return intensity_; }
    void setIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    /// Reach of a point light in world units (values below 0 become 0).
    float range() const { return range_; }
    void setRange(float range) { range_ = range < 0.0f ? 0.0f : range; }

private:
    LightType type_ = LightType::Directional;
    Vec4 colour_{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
};

}  // namespace steelshift
