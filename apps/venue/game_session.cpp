/*
 * Builds, runs and tears down one play session. Loading goes in two stages, content first and then
 * saves and scene; later scene loads and content reloads swap the scene while the platform and
 * preferences stay. The progress tracker belongs to the scene, so its pointer is fetched again
 * after each swap. Release runs against the order of need: the scene goes before the content it
 * was made of and before the preferences it writes to.
 */
#include "apps/venue/game_session.h"

#include <filesystem>

#include "apps/venue/progress_tracker.h"
#include "apps/venue/saved_records.h"
#include "apps/venue/scene_wiring.h"
#include "apps/venue/sound_cues.h"
#include "core/game_manager.h"
#include "engine/register_engine_types.h"
#include "engine/storage/data_directory.h"
#include "engine/ui/joystick.h"
#include "framework/register_framework.h"
#include "register_game.h"
#include "tools/register_tools.h"

namespace venue {

// The tracker is null if openSaves() never got as far as the scene. It is saved first because it
// goes with the director, and the preferences pointer is cleared last because the store is
// destroyed before the platform that points to it.
GameSession::~GameSession() {
    if (progress_) progress_->save();
    director_.reset();  // components still save on their way out
    platform_.prefs = nullptr;
}

bool GameSession::applyRequestedLoad() {
    if (!platform_.scenes.requested()) return false;
    // A fresh start skips the tracker's save, since that would write back the progress about to be
    // forgotten. The flag is cleared first so that the next ordinary load keeps its saves.
    if (freshStart_) {
        freshStart_ = false;
        prefs_->deleteAll();
        if (const engine::Status erased = SavedRecords::erase(platform_.dataPath); !erased)
            platform_.log.warning("fresh start: " + erased.message());
    } else {
        progress_->save();  // the tracker goes with the scene; the next one reads its record
    }
    if (!director_->applyRequestedLoad()) return false;
    progress_ = &scene().system<ProgressTracker>();
    progress_->open(platform_.dataPath, platform_.log);
    scene().system<SoundCues>();
    return true;
}

engine::Status GameSession::requestFreshStart() {
    const engine::Status loading =
        platform_.scenes.loadScene(platform_.scenes.activeSceneBuildIndex());
    if (!loading) return loading;
    // Set only once the load is accepted; otherwise a refused request would make some later load
    // erase the saves.
    freshStart_ = true;
    return engine::Status::success();
}

namespace {

// The character the game manager steers, if the scene has one.
engine::Entity* findPlayer(engine::Scene& scene) {
    engine::Entity* hub = scene.find("GameManager");
    GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    return gm && gm->player ? gm->player.get() : nullptr;
}

}  // namespace

std::vector<std::string> GameSession::contentPaths() const {
    return {contentRoot_, director_->scenePath()};
}

engine::Status GameSession::reloadContent() {
    // Everything is read and checked before the playing scene is touched.
    auto library = std::make_unique<engine::ContentLibrary>();
    if (engine::Status s = library->loadDirectory(contentRoot_, registry_); !s.ok()) return s;
    std::optional<engine::BuildList> list;
    const std::string buildPath = contentRoot_ + "/scenes/build.json";
    if (std::filesystem::exists(buildPath)) {
        engine::Result<engine::BuildList> read = engine::BuildList::load(buildPath);
        if (!read) return read.status();
        list = std::move(*read);
    }
    // The director is built on the new library object, which stays at the same address when its
    // unique_ptr is moved into the member below.
    auto director =
        std::make_unique<engine::SceneDirector>(platform_, registry_, *library, SceneWiring::check);
    if (engine::Status s = director->open(director_->scenePath()); !s.ok()) return s;

    // The player's place is carried over as it is now, whenever its record was last written.
    std::optional<engine::Vec3> position;
    // Set together with the position, so the later check of the position covers both.
    std::optional<engine::Quat> rotation;
    if (engine::Entity* player = findPlayer(scene())) {
        position = player->position();
        rotation = player->rotation();
    }
    progress_->save();  // the tracker goes with the scene; the next one reads its record
    progress_ = nullptr;
    director_.reset();  // the old scene ends before the content it was made of
    library_ = std::move(library);
    director_ = std::move(director);
    if (list) director_->setBuildList(std::move(*list));

    progress_ = &scene().system<ProgressTracker>();
    progress_->open(platform_.dataPath, platform_.log);
    scene().system<SoundCues>();
    scene().start();
    // Looked up again because the earlier pointer belonged to the old scene, and placed after
    // start() so that the carried-over place overrides whatever start-up code chose.
    if (engine::Entity* player = findPlayer(scene()); player && position) {
        player->setPosition(*position);
        player->setRotation(*rotation);
    }
    return engine::Status::success();
}

void GameSession::quit() {
    scene().quit();
}

void GameSession::registerTypes(engine::ComponentRegistry& registry) {
    engine::registerEngineTypes(registry);
    registerGameTypes(registry);
    registerFrameworkTypes(registry);
    registerToolTypes(registry);
}

engine::Result<std::unique_ptr<GameSession>> GameSession::open(const SessionOptions& options) {
    engine::Result<std::unique_ptr<GameSession>> loaded = loadContent(options);
    if (!loaded) return loaded;
    // On failure the half-opened session is destroyed with the local result, and its destructor
    // copes with a missing tracker.
    if (const engine::Status opened = (*loaded)->openSaves(); !opened) return opened;
    return loaded;
}

engine::Result<std::unique_ptr<GameSession>> GameSession::loadContent(
    const SessionOptions& options) {
    std::unique_ptr<GameSession> s(new GameSession());
    // Kept because openSaves() needs the data directory, seed and scene path later.
    s->options_ = options;
    registerTypes(s->registry_);
    s->contentRoot_ = options.contentRoot;
    s->platform_.navMeshShippedPath = options.contentRoot + "/navmesh";
    s->library_ = std::make_unique<engine::ContentLibrary>();
    engine::Status content = s->library_->loadDirectory(options.contentRoot, s->registry_);
    if (!content.ok()) return content;
    s->director_ = std::make_unique<engine::SceneDirector>(s->platform_, s->registry_, *s->library_,
                                                           SceneWiring::check);
    const std::string buildPath = options.contentRoot + "/scenes/build.json";
    // A missing build list is accepted, but one that exists and cannot be read fails the load.
    if (std::filesystem::exists(buildPath)) {
        engine::Result<engine::BuildList> list = engine::BuildList::load(buildPath);
        if (!list) return list.status();
        s->director_->setBuildList(std::move(*list));
    }
    return s;
}

// The scene is opened only after the paths, log, preferences and random seed are in place, so its
// components find them ready while loading.
engine::Status GameSession::openSaves() {
    engine::Result<engine::DataDirectory> dir =
        engine::DataDirectory::resolve(options_.dataDir, engine::systemEnv);
    if (!dir) return dir.status();
    if (const engine::Status made = dir->ensureExists(); !made) return made;
    platform_.dataPath = dir->path();
    platform_.navMeshCachePath = dir->path() + "/navmesh";
    platform_.log.setWarningsToStderr(true);
    // A failure here costs only the file: the game goes on, and the warning still has stderr,
    // switched on just above.
    if (const engine::Status logFile = platform_.log.openFile(dir->path() + "/venue.log"); !logFile)
        platform_.log.warning(logFile.message());
    engine::Log& log = platform_.log;
    // The callback holds a reference to the platform's log, which outlives the store because the
    // platform is declared first.
    prefs_ = std::make_unique<engine::PreferenceStore>(
        dir->path() + "/preferences.txt", [&log](const std::string& w) { log.warning(w); });
    platform_.prefs = prefs_.get();
    platform_.random.setSeed(options_.seed);

    engine::Status scene = director_->open(options_.scenePath);
    if (!scene.ok()) return scene;
    progress_ = &this->scene().system<ProgressTracker>();
    progress_->open(dir->path(), log);
    this->scene().system<SoundCues>();
    return engine::Status::success();
}

}  // namespace venue

namespace venue {

engine::Joystick* GameSession::joystick() {
    engine::Entity* hub = scene().find("GameManager");
    GameManager* gm = hub ? hub->getComponent<GameManager>() : nullptr;
    // Null when the entity, its game manager or the joystick reference is missing, so callers must
    // check, as joystickInput() does.
    return gm && gm->joystick ? gm->joystick.get() : nullptr;
}

engine::Vec2 GameSession::joystickInput() {
    const engine::Joystick* stick = joystick();
    return stick ? stick->input() : engine::Vec2{};
}

}  // namespace venue
