#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/scene_system.h"
#include "engine/scene/data_value.h"

namespace engine {
class Log;
class Scene;
}  // namespace engine

namespace venue {

class WeddingTableScript;

// How far the venue's progression has come: pay spots unlocked, weddings finished, assistants
// hired, and the game time at which each milestone was first reached. It watches the scene
// after the components' updates of every frame and never changes the game.
//
// The record lives in the data directory ("progress.json", written atomically through a kept
// spare by engine::rewriteFileAtomically, on every change and once per game second), so that a
// run that stops, even by a kill, hands its counts and times on to the next run on the same
// directory; game time is summed over those runs. A
// record that cannot be read, or names a milestone that is not one of those below, is moved
// aside (".damaged") with a warning and counting starts afresh. A temporary file left by a save
// cut short takes the record's place only if it holds a whole record; otherwise it is removed
// (a first save cut short is no record at all). Something
// other than a file in the record's place (a directory, a FIFO) is warned about once and
// counting starts afresh; a directory is never written over.
//
// Milestones, in order: firstWedding, allSpots, allCapacity, allAssistants, tenWeddings and
// complete; complete is reached once every other milestone that the scene can reach is (a
// scene without a wedding table, say, completes without weddings).
class ProgressTracker : public engine::SceneSystem {
public:
    static constexpr const char* kFileName = "progress.json";
    static const std::vector<std::string>& milestoneNames();

    // Reads the record from `dataPath`, if there is one.
    void open(const std::string& dataPath, engine::Log& log);
    // Writes the record now (the end of a run).
    void save();

    void frameStep(engine::Scene& scene, float dt) override;

    int spots() const { return spots_; }
    int spotsUnlocked() const { return spotsUnlocked_; }
    int weddings() const { return weddings_; }
    int assistants() const { return assistants_; }
    // Game time over all runs on this data directory.
    double playedSeconds() const { return playedBefore_ + sceneSeconds_; }
    // Game time at which it was first reached; negative while it has not been.
    double milestone(const std::string& name) const;
    bool complete() const { return milestone("complete") >= 0; }

    // {spotsUnlocked, spots, weddings, assistants, milestones: {name: game time}}.
    engine::DataValue report() const;

private:
    struct Reached {
        std::string name;
        double at;
    };

    void observe(engine::Scene& scene);
    void reach(const std::string& name, bool condition);
    // What a record holds: game time played, weddings and the milestones reached.
    struct Saved {
        double played = 0;
        int weddings = 0;
        std::vector<Reached> reached;
    };
    static constexpr size_t kMaxFileBytes = 64 * 1024;  // a record is a few hundred bytes
    static constexpr double kMaxWeddings = 1e9;         // beyond what an int counts safely
    // Reads a record's text; fails, with the reason, unless it is a whole record.
    static engine::Result<Saved> decode(const std::string& text);
    engine::DataValue record() const;

    std::string path_;
    engine::Log* log_ = nullptr;
    bool warnedSave_ = false;
    double playedBefore_ = 0;  // game time of the earlier runs
    double sceneSeconds_ = 0;  // of this run
    double savedAt_ = 0;       // playedSeconds() at the last save
    int spots_ = 0, spotsUnlocked_ = 0, weddings_ = 0, assistants_ = 0;
    std::vector<Reached> reached_;
    std::map<const WeddingTableScript*, bool> tablesActive_;  // last frame's isWeddingActive
};

}  // namespace venue
