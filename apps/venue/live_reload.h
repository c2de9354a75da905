#pragma once

#include <optional>
#include <string>

#include "apps/venue/message_overlay.h"
#include "engine/core/status.h"
#include "engine/storage/file_tree_watcher.h"

namespace engine {
class GlRenderer;
}

namespace venue {

class GameSession;

// Plays a designer's edits as they are saved. The window polls it once per pass of its loop;
// every pollSeconds it looks at the content folder and the playing scene's file
// (FileTreeWatcher), and after a change the session loads them again
// (GameSession::reloadContent: the saves are kept, the player stays where it is). A reload that
// fails leaves the last good scene playing and shows the failure over it (file, entity, field)
// until a later change loads; the failure goes to the log as well.
//
// Only the window makes one (headless runs, replays and the web page never reload): looking
// costs a listing of the tree, and a reload mid-run would make a run differ from its replay.
class LiveReload {
public:
    struct Options {
        double pollSeconds = 0.25;  // between looks at the files
    };

    LiveReload(GameSession& session, Options options);
    explicit LiveReload(GameSession& session) : LiveReload(session, Options()) {}

    // `now`: seconds on a steady clock. Looks at the files when pollSeconds have passed since
    // the last look (the first call looks), and reloads after a change. True when what the
    // window shows has changed: a new scene, or the message shown or cleared.
    bool poll(double now);

    // The failure of the last reload, shown over the game; ok after a good one.
    const engine::Status& status() const { return status_; }
    int reloads() const { return reloads_; }  // that loaded
    int looks() const { return looks_; }
    const MessageOverlay& overlay() const { return overlay_; }

    // The failure, over the frame just drawn.
    void drawOverlay(engine::GlRenderer& renderer, int width, int height);

private:
    GameSession& session_;
    Options options_;
    engine::FileTreeWatcher watcher_;
    MessageOverlay overlay_;
    std::optional<double> lastLook_;
    engine::Status status_;
    int reloads_ = 0, looks_ = 0;
};

}  // namespace venue
