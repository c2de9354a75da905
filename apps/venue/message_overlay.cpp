/*
 * Builds a small scene with a canvas, a panel hung from the top edge and a label inside it, and
 * reuses these for every message. show() wraps the text, gives the joined lines to the label and
 * sizes the panel from their number; draw() renders the scene only while there are lines. The list
 * of lines is the one state that decides whether the overlay is visible.
 */
#include "apps/venue/message_overlay.h"

#include <sstream>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace venue {
namespace {

constexpr float kFontSize = 34;    // canvas units (the 1080 x 1920 reference screen)
constexpr float kLineHeight = 42;  // a little over the font's own, so lines do not touch
constexpr float kMargin = 24;      // around the panel and inside it

}  // namespace

MessageOverlay::MessageOverlay(engine::Platform& platform)
    : scene_(std::make_unique<engine::Scene>(platform)) {
    engine::Entity& screen = scene_->createEntity("Overlay");
    screen.addComponent<engine::Canvas>();
    panel_ = &scene_->createEntity("Panel", &screen);
    engine::RectTransform& box = panel_->addComponent<engine::RectTransform>();
    // Both anchors lie on the top edge and span its width, so the panel follows the screen's width
    // and sizeDelta.x only takes the margins off it.
    box.anchorMin = {0, 1};
    box.anchorMax = {1, 1};
    box.pivot = {0.5f, 1};
    box.setAnchoredPosition({0, -kMargin});
    panel_->addComponent<engine::Image>().color = {0.12f, 0.02f, 0.02f, 0.88f};
    engine::Entity& label = scene_->createEntity("Message", panel_);
    engine::RectTransform& inside = label.addComponent<engine::RectTransform>();
    inside.anchorMin = {0, 0};
    inside.anchorMax = {1, 1};
    inside.sizeDelta = {-2 * kMargin, -2 * kMargin};
    label_ = &label.addComponent<engine::Text>();
    label_->fontSize = kFontSize;
    label_->color = {1, 0.92f, 0.85f, 1};
    panel_->setActive(false);
}

// Defined here, where engine::Scene is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MessageOverlay::~MessageOverlay() = default;

void MessageOverlay::show(const std::string& text) {
    lines_ = text.empty() ? std::vector<std::string>{} : wrap(text, kLineLength);
    std::string joined;
    for (const std::string& line : lines_) joined += (joined.empty() ? "" : "\n") + line;
    label_->text = joined;
    // Three lines give a height of 3 x 42 + 2 x 24 = 174 units, and the width is 48 less than the
    // screen's.
    panel_->getComponent<engine::RectTransform>()->sizeDelta = {
        -2 * kMargin, kLineHeight * static_cast<float>(lines_.size()) + 2 * kMargin};
    panel_->setActive(!lines_.empty());
}

bool MessageOverlay::shown() const {
    return !lines_.empty();
}

void MessageOverlay::draw(engine::GlRenderer& renderer, int width, int height) {
    if (shown()) renderer.renderOverlay(*scene_, width, height);
}

std::vector<std::string> MessageOverlay::wrap(const std::string& text, size_t length) {
    std::vector<std::string> out;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            // With length 44, a word of 100 characters goes out as two lines of 44, and the
            // remaining 12 start the next line. length must be at least 1, or the word would never
            // get shorter.
            while (word.size() > length) {  // a path or a name longer than a line
                if (!line.empty()) out.push_back(std::move(line));
                line.clear();
                out.push_back(word.substr(0, length));
                word.erase(0, length);
            }
            if (word.empty()) continue;
            // The 1 is the space that would join the word to the line.
            if (!line.empty() && line.size() + 1 + word.size() > length) {
                out.push_back(std::move(line));
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        out.push_back(std::move(line));  // an empty paragraph keeps its empty line
    }
    return out;
}

}  // namespace venue
