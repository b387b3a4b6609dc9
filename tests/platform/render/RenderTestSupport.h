#pragma once
// Shared pieces of the renderer tests: the shared engine fixture (headless
// stepping, a small screen), and for window tests a hidden window, skipped
// with a message when there is no display.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"
#include "support/WindowSupport.h"

namespace vt::test {

class RenderTest : public EngineFixture {
protected:
    explicit RenderTest(int width = 320, int height = 200)
        : EngineFixture({.assetsDir = testData(), .seed = 99, .screenWidth = width, .screenHeight = height}) {}

    GameObject& camera(Vector3 position, Vector3 euler = {}, float fov = 60.f) {
        GameObject& g = engine_->createObject("Camera");
        g.tag = "MainCamera";
        g.transform().setPosition(position);
        g.transform().setEulerAngles(euler);
        g.addComponent<Camera>().fieldOfView = fov;
        return g;
    }

    MeshRenderer& mesh(const std::string& name, MeshKind kind, Vector3 position, Color color, Vector3 size = Vector3::one()) {
        GameObject& g = engine_->createObject(name);
        g.transform().setPosition(position);
        auto& r = g.addComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        r.setColor(color);
        return r;
    }
};

// With a hidden window on the test's engine.
class WindowTest : public RenderTest {
protected:
    void SetUp() override {
        if (const auto skip = openHiddenWindow(renderer())) GTEST_SKIP() << *skip;
    }
    Renderer& renderer() { return engine().system<Renderer>(); }

    RgbaImage frame() { return renderer().readFrame(); }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A pixel from the top-left.
inline Rgb pixel(const RgbaImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline bool reddish(Rgb c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
inline bool bluish(Rgb c) { return c.b > 120 && c.b > c.r + 40 && c.b > c.g; }

}  // namespace vt::test
