/*
 * Counts pay spots, weddings and assistants from the scene and notes the played time at which each
 * milestone is first reached. open() loads the record of earlier runs and must come first, since
 * save() does nothing until a path is set. After that frameStep() takes over the scene's time,
 * observes the scene and saves about once per second of play; a finished wedding or a new
 * milestone is saved at once. report() gives the numbers that the last observation left.
 */
#include "apps/venue/progress_tracker.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/json_writer.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "unlockables/capacity_upgrade_parent_script.h"
#include "unlockables/hiring_assistant_parent_script.h"
#include "unlockables/unlockable_content_script.h"
#include "wedding/wedding_table_script.h"

namespace venue {
namespace {

using engine::DataValue;

constexpr double kSaveEvery = 1.0;  // game seconds between saves of the running time

// A chain is bought out when the pay spot of every step is paid; an empty chain never is.
bool allPaid(const std::vector<engine::Ref<engine::Entity>>& steps) {
    for (const auto& step : steps) {
        const UnlockableContentScript* spot =
            step ? step->getComponent<UnlockableContentScript>() : nullptr;
        // A step with no entity, or whose entity has no pay spot, counts as unpaid and so keeps
        // the whole chain open.
        if (!spot || !spot->isUnlocked()) return false;
    }
    return !steps.empty();
}

// What the scene offers to progress through, and how far each has come; a milestone of
// something the scene lacks is not waited for.
struct Features {
    bool weddings = false;
    bool capacityChain = false, capacityDone = false;
    bool hiringChain = false, hiringDone = false;
};

Features featuresOf(engine::Scene& scene) {
    Features f;
    for (const auto* c : scene.componentsOf<CapacityUpgradeParentScript>())
        if (engine::firstOnEntity(c)) {
            f.capacityChain = true;
            f.capacityDone = allPaid(c->CapacityUpgradeUnlockableList);
        }
    f.weddings = !scene.componentsOf<WeddingTableScript>().empty();
    for (const auto* h : scene.componentsOf<HiringAssistantParentScript>())
        if (engine::firstOnEntity(h)) {
            f.hiringChain = true;
            f.hiringDone = allPaid(h->HiringAssistantUnlockableList);
        }
    return f;
}

}  // namespace

const std::vector<std::string>& ProgressTracker::milestoneNames() {
    // These names are also the keys in the saved record, and decode() refuses a name it does not
    // find here. Renaming or removing one makes existing records that contain it unreadable, so
    // progress would be counted afresh. The order is the order of the report.
    static const std::vector<std::string> names = {"firstWedding",  "allSpots",    "allCapacity",
                                                   "allAssistants", "tenWeddings", "complete"};
    return names;
}

void ProgressTracker::open(const std::string& dataPath, engine::Log& log) {
    log_ = &log;
    path_ = dataPath + "/" + kFileName;
    // Only a temporary file that holds a whole record takes the record's place.
    const engine::Result<bool> restored = engine::restoreInterruptedSave(
        path_,
        [](const std::vector<uint8_t>& bytes) {
            return decode(std::string(bytes.begin(), bytes.end())).ok();
        },
        kMaxFileBytes);
    if (!restored) log.warning("progress record: " + restored.message());
    const std::string other = engine::nonRegularKind(path_);
    if (!other.empty()) {
        // Counted afresh; a save that cannot replace it (a directory) is not warned about again.
        log.warning(path_ + " is " + other + ", not a progress record; progress is counted afresh");
        warnedSave_ = true;
        return;
    }
    const engine::Result<std::string> text = engine::JsonReader::readFile(path_);
    // A missing file is the normal first start and gives no warning. Any other read error is
    // passed on below and handled like a damaged record.
    if (!text && text.status().kind() == engine::Status::Kind::NotFound) return;  // the first run
    engine::Result<Saved> saved = text ? decode(*text) : engine::Result<Saved>(text.status());
    if (saved) {
        reached_ = std::move(saved->reached);
        playedBefore_ = saved->played;
        // Starts the save interval at the loaded time; left at zero, it would make a save due
        // straight away after any earlier play.
        savedAt_ = playedBefore_;
        weddings_ = saved->weddings;
        return;
    }
    log.warning(path_ + ": " + saved.message() + "; progress is counted afresh");
    // Moved out of the way before the first save writes to the same path, so the unreadable record
    // is not overwritten.
    if (const engine::Status aside = engine::moveFileAside(path_); !aside)
        log.warning(aside.message());
}

// All or nothing: one bad field refuses the whole record, so open() never takes over half of one.
// The same function decides whether an interrupted save may be restored.
engine::Result<ProgressTracker::Saved> ProgressTracker::decode(const std::string& text) {
    const engine::Result<DataValue> parsed = engine::JsonReader::parse(text);
    if (!parsed) return parsed.status();
    const DataValue& record = *parsed;
    const engine::Status notARecord = engine::Status::failure("not a progress record");
    Saved saved;
    const DataValue* played = record.find("playedSeconds");
    const DataValue* weddings = record.find("weddings");
    const DataValue* milestones = record.find("milestones");
    if (!played || !played->isNumber() || !std::isfinite(played->asNumber()) ||
        played->asNumber() < 0 || !weddings || !weddings->isNumber() || weddings->asNumber() < 0 ||
        weddings->asNumber() > kMaxWeddings || !milestones || !milestones->isObject())
        return notARecord;
    const std::vector<std::string>& names = milestoneNames();
    for (const auto& [name, at] : milestones->members()) {
        // A misspelt name would hide the real milestone, which would then be reached again.
        if (std::find(names.begin(), names.end(), name) == names.end())
            return engine::Status::failure("unknown milestone \"" + name + "\"");
        // A negative time has to be refused, because milestone() returns -1 for one that has not
        // been reached.
        if (!at.isNumber() || !std::isfinite(at.asNumber()) || at.asNumber() < 0) return notARecord;
        saved.reached.push_back({name, at.asNumber()});
    }
    saved.played = played->asNumber();
    // The cast drops a fraction, so 3.7 is read as 3.
    saved.weddings = static_cast<int>(weddings->asNumber());
    return saved;
}

DataValue ProgressTracker::record() const {
    // Only reached milestones are stored. Spots and assistants are left out because observe()
    // counts them anew.
    DataValue::Members milestones;
    for (const Reached& r : reached_) milestones.emplace_back(r.name, DataValue::number(r.at));
    return DataValue::object({{"playedSeconds", DataValue::number(playedSeconds())},
                              {"weddings", DataValue::number(weddings_)},
                              {"milestones", DataValue::object(std::move(milestones))}});
}

void ProgressTracker::save() {
    if (path_.empty()) return;
    // Set before the write and whatever its outcome, so after a failure the next timed attempt
    // waits for the interval instead of coming every frame.
    savedAt_ = playedSeconds();
    const std::string json = engine::toJson(record(), true) + "\n";
    const engine::Status saved = engine::rewriteFileAtomically(path_, json.data(), json.size());
    if (saved) {
        warnedSave_ = false;
    } else if (!warnedSave_ && log_) {
        log_->warning(saved.message());  // once, until a save succeeds again
        warnedSave_ = true;
    }
}

double ProgressTracker::milestone(const std::string& name) const {
    for (const Reached& r : reached_)
        if (r.name == name) return r.at;
    // 0 is a valid time, so callers must test for >= 0 and not for truth.
    return -1;
}

void ProgressTracker::reach(const std::string& name, bool condition) {
    // A milestone is kept once reached: the first time stands, even if the condition turns false
    // later.
    if (!condition || milestone(name) >= 0) return;
    reached_.push_back({name, playedSeconds()});
    save();
}

void ProgressTracker::frameStep(engine::Scene& scene, float) {
    // Must come before observe(), which stamps new milestones with the played time.
    sceneSeconds_ = scene.time();
    observe(scene);
    // With the last save at 12.0 s, nothing is written at 12.9 s and the next save is due at 13.0
    // s.
    if (playedSeconds() - savedAt_ >= kSaveEvery) save();
}

void ProgressTracker::observe(engine::Scene& scene) {
    spots_ = 0;
    spotsUnlocked_ = 0;
    for (const UnlockableContentScript* spot : scene.componentsOf<UnlockableContentScript>()) {
        ++spots_;
        if (spot->isUnlocked()) ++spotsUnlocked_;
    }

    // A wedding is finished when its table's wedding stops being active.
    std::map<const WeddingTableScript*, bool> active;
    for (const WeddingTableScript* table : scene.componentsOf<WeddingTableScript>())
        if (engine::firstOnEntity(table)) {
            auto before = tablesActive_.find(table);
            // Counts the change from active to inactive. A table seen for the first time has no
            // earlier state, so it cannot add a wedding in that frame.
            if (before != tablesActive_.end() && before->second && !table->isWeddingActive) {
                ++weddings_;
                save();
            }
            active.emplace(table, table->isWeddingActive);
        }
    // Replacing the whole map drops tables that have left the scene, so no pointer to them is
    // kept.
    tablesActive_ = std::move(active);

    // The hiring level counts the steps bought, each one assistant.
    const engine::PreferenceStore* prefs = scene.platform().prefs;
    // Level 3 means two assistants and level 1 none; max keeps a level of 0 from giving -1.
    // Without a preference store the count is 0.
    assistants_ = prefs ? std::max(0, prefs->getInt(keys::kHiredAssistantLevel) - 1) : 0;

    const Features has = featuresOf(scene);
    reach("firstWedding", weddings_ >= 1);
    // Without the first test a scene with no pay spots would reach this at once, as 0 equals 0.
    reach("allSpots", spots_ > 0 && spotsUnlocked_ == spots_);
    reach("allCapacity", has.capacityDone);
    reach("allAssistants", has.hiringDone);
    reach("tenWeddings", weddings_ >= 10);
    const auto done = [this](bool offered, const char* name) {
        return !offered || milestone(name) >= 0;
    };
    // Comes last because it reads the milestones set just above, so it can be reached in the same
    // frame as the final one. It asks for recorded milestones and not current conditions, so they
    // need not all hold at the same moment. A feature the scene does not offer counts as done.
    reach("complete", milestone("allSpots") >= 0 && done(has.weddings, "tenWeddings") &&
                          done(has.capacityChain, "allCapacity") &&
                          done(has.hiringChain, "allAssistants"));
}

DataValue ProgressTracker::report() const {
    DataValue::Members milestones;
    for (const std::string& name : milestoneNames()) {
        const double at = milestone(name);
        // Each name appears in the report; one not yet reached gets a default DataValue in place
        // of a time.
        milestones.emplace_back(name, at >= 0 ? DataValue::number(at) : DataValue());
    }
    return DataValue::object({{"spotsUnlocked", DataValue::number(spotsUnlocked_)},
                              {"spots", DataValue::number(spots_)},
                              {"weddings", DataValue::number(weddings_)},
                              {"assistants", DataValue::number(assistants_)},
                              {"milestones", DataValue::object(std::move(milestones))}});
}

}  // namespace venue
