#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Entity;
class GlRenderer;
class Scene;
class Text;
struct Platform;
}  // namespace engine

namespace venue {

// A message the window shows over the game: a dark panel across the top of the screen with the
// text on it, broken into lines at spaces, drawn after each frame from a scene of its own, so
// the game's scene, its observers and its report never see it. Hidden while the text is empty.
class MessageOverlay {
public:
    static constexpr size_t kLineLength = 44;  // characters a line, at most (a longer word is cut)

    explicit MessageOverlay(engine::Platform& platform);
    ~MessageOverlay();

    // "" hides it. A "\n" in the text starts a new line.
    void show(const std::string& text);
    bool shown() const;
    // The lines as drawn.
    const std::vector<std::string>& lines() const { return lines_; }

    // Over the picture just drawn (GlRenderer::renderOverlay), when shown.
    void draw(engine::GlRenderer& renderer, int width, int height);

    // `text` broken into lines of at most `length` characters.
    static std::vector<std::string> wrap(const std::string& text, size_t length);

private:
    std::unique_ptr<engine::Scene> scene_;
    engine::Entity* panel_ = nullptr;
    engine::Text* label_ = nullptr;
    std::vector<std::string> lines_;
};

}  // namespace venue
