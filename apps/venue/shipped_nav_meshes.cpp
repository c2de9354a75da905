/*
 * Replaces a folder's .navmesh files by playing one frame of each scene in the build list with the
 * mesh cache pointed at that folder. The first failure ends the run, and meshes written before it
 * stay.
 */
#include "apps/venue/shipped_nav_meshes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "engine/scene/build_list.h"

namespace venue {
namespace {

namespace fs = std::filesystem;

// A fresh data directory of its own, gone with it.
struct ScratchDirectory {
    // Empty when the directory could not be made. The destructor deletes the whole tree, so this
    // object must not be copied.
    std::string path;
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "venue-navmesh-XXXXXX").string();
        // mkdtemp creates the directory and writes the chosen name over the X's in place.
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

engine::Status ShippedNavMeshes::write(const std::string& contentRoot, const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return engine::Status::failure("there is no directory " + dir);
    const engine::Result<engine::BuildList> list =
        engine::BuildList::load(contentRoot + "/scenes/build.json");
    if (!list) return list.status();
    // The old meshes go only after the build list has loaded, so an unreadable list leaves them
    // untouched.
    std::vector<fs::path> old;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".navmesh") old.push_back(it->path());
    for (const fs::path& p : old)
        if (!fs::remove(p, ec)) return engine::Status::failure(p.string() + ": " + ec.message());

    for (const engine::BuildList::Entry& scene : list->scenes) {
        // Declared before the session so that it is destroyed after it, and the directory outlives
        // its user.
        const ScratchDirectory data;
        if (data.path.empty()) return engine::Status::failure("cannot make a scratch directory");
        auto opened = GameSession::open({data.path, contentRoot, scene.path, 0});
        if (!opened) return opened.status();
        GameSession& session = **opened;
        session.platform().log.setWarningsToStderr(false);  // the scene's own chatter
        session.platform().navMeshShippedPath.clear();      // built, never taken from `dir`
        // Both paths must be set before the first frame is stepped.
        session.platform().navMeshCachePath = dir;
        FrameStep step(session, {});
        step.start();
        step.run();
        step.finish();
    }
    return engine::Status::success();
}

}  // namespace venue
