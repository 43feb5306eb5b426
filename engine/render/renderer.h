#pragma once

namespace engine {
class Scene;
namespace render {

/// Draws the scene (stub).
class Renderer {
public:
    void Draw(Scene& /*scene*/) {}
};

}  // namespace render
}  // namespace engine
