#include "apps/venue/game_session.h"

#include "apps/venue/game_sounds.h"
#include "apps/venue/progress_tracker.h"
#include "apps/venue/scene_wiring.h"
#include "apps/venue/sound_cues.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_loader.h"
#include "engine/storage/data_directory.h"
#include "register_game.h"

namespace venue {

GameSession::~GameSession() {
    if (progress_) progress_->save();
    scene_.reset();  // components still save on their way out
    platform_.prefs = nullptr;
}

std::unique_ptr<GameSession> GameSession::open(const SessionOptions& options, std::string& error) {
    std::unique_ptr<GameSession> s(new GameSession());

    std::optional<engine::DataDirectory> dir =
        engine::DataDirectory::resolve(options.dataDir, engine::systemEnv, &error);
    if (!dir) return nullptr;
    if (!dir->ensureExists(&error)) return nullptr;
    s->platform_.dataPath = dir->path();
    s->platform_.log.setWarningsToStderr(true);
    if (!s->platform_.log.openFile(dir->path() + "/venue.log"))
        s->platform_.log.warning("cannot write the log file " + dir->path() + "/venue.log");
    engine::Log& log = s->platform_.log;
    s->prefs_ = std::make_unique<engine::PreferenceStore>(
        dir->path() + "/preferences.txt", [&log](const std::string& w) { log.warning(w); });
    s->platform_.prefs = s->prefs_.get();
    s->platform_.random.setSeed(options.seed);

    engine::registerEngineTypes(s->registry_);
    registerGameTypes(s->registry_);

    engine::LoadResult content = s->library_.loadDirectory(options.contentRoot, s->registry_);
    if (!content.ok) {
        error = content.error;
        return nullptr;
    }
    s->scene_ = std::make_unique<engine::Scene>(s->platform_);
    engine::LoadResult scene =
        engine::SceneLoader::load(options.scenePath, *s->scene_, s->registry_, s->library_);
    if (!scene.ok) {
        error = scene.error;
        return nullptr;
    }
    engine::LoadResult wiring = SceneWiring::check(*s->scene_, options.scenePath);
    if (!wiring.ok) {
        error = wiring.error;
        return nullptr;
    }
    s->progress_ = &s->scene_->system<ProgressTracker>();
    s->progress_->open(dir->path(), log);
    addGameSounds(s->platform_.audio);
    s->scene_->system<SoundCues>();
    return s;
}

}  // namespace venue
