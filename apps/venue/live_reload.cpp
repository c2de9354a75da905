#include "apps/venue/live_reload.h"

#include "apps/venue/game_session.h"

namespace venue {
namespace {

// The message with the content folder's path cut to its own name ("content/scenes/venue.json"),
// so the lines on screen go to the file rather than to where the folder lies.
std::string shortened(std::string message, std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    const size_t slash = root.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == root.size()) return message;
    const std::string from = root + "/", to = root.substr(slash + 1) + "/";
    for (size_t at = message.find(from); at != std::string::npos;
         at = message.find(from, at + to.size()))
        message.replace(at, from.size(), to);
    return message;
}

}  // namespace

LiveReload::LiveReload(GameSession& session, Options options)
    : session_(session),
      options_(options),
      watcher_(session.contentPaths()),
      overlay_(session.platform()) {}

bool LiveReload::poll(double now) {
    if (lastLook_ && now - *lastLook_ < options_.pollSeconds) return false;
    lastLook_ = now;
    ++looks_;
    if (!watcher_.changed()) return false;
    engine::Log& log = session_.platform().log;
    const engine::Status loaded = session_.reloadContent();
    if (!loaded.ok()) {
        // Saved again, still broken the same way.
        if (loaded.message() == status_.message()) return false;
        status_ = loaded;
        log.warning("content not reloaded: " + loaded.message());
        overlay_.show("Not reloaded; the last good scene plays on:\n" +
                      shortened(loaded.message(), session_.contentPaths().front()));
        return true;
    }
    ++reloads_;
    status_ = engine::Status::success();
    overlay_.show("");
    log.info("content reloaded");
    return true;
}

void LiveReload::drawOverlay(engine::GlRenderer& renderer, int width, int height) {
    overlay_.draw(renderer, width, height);
}

}  // namespace venue
