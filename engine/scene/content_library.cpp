/*
 * Loads asset and template documents into a store keyed by id, and answers lookups from it. Each
 * load uses one Staging, which puts new records straight into the live store as it reads them;
 * finish() then sets asset fields, checks whole-asset rules and builds each new template once.
 * Putting all ids in place before any field is set lets records refer to each other in any order.
 * When a step fails, rollback() removes the ids this load added. A store may sit over a base
 * store: lookups fall through to it, and a new id is refused if either already has it.
 */
#include "engine/scene/content_library.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/audio/sound.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/scene/content_schema.h"
#include "engine/scene/data_template.h"
#include "engine/scene/entity_description_reader.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/load_words.h"

namespace engine {

// What the library owns. Templates hold a weak handle to it, so a template that outlives the
// library (kept by a component) still builds, only without library lookups.
class ContentLibrary::Store final : public LoadContext {
public:
    // Content is loaded outside any scene, so there is no live entity or component to find by id.
    Entity* entity(const std::string&) const override { return nullptr; }
    Component* component(const std::string&) const override { return nullptr; }
    // The store's own templates come before the base's; null when neither has the id. A template
    // staged by the current load is found too, before that load has finished.
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string& id) const override {
        auto it = templates.find(id);
        if (it != templates.end()) return it->second;
        return base ? base->entityTemplate(id) : nullptr;
    }
    Asset* asset(const std::string& id) const override {
        auto it = assets.find(id);
        if (it != assets.end()) return it->second.get();
        return base ? base->asset(id) : nullptr;
    }

    // Does not fall through to the base, unlike the lookups around it; over() copies the directory
    // instead.
    std::string contentDirectory() const override { return root; }

    // The file an asset or template id came from, here or in the base; null when unknown.
    const std::string* assetFile(const std::string& id) const {
        if (auto it = assetFiles.find(id); it != assetFiles.end()) return &it->second;
        return base ? base->assetFile(id) : nullptr;
    }
    const std::string* templateFile(const std::string& id) const {
        if (auto it = templateFiles.find(id); it != templateFiles.end()) return &it->second;
        return base ? base->templateFile(id) : nullptr;
    }

    std::string root;  // the directory loadDirectory was given last
    // Owns the assets. Each is a separate allocation, so the raw pointers given out and those in
    // PendingAsset stay valid as the map grows, until the id is erased or the store goes.
    std::map<std::string, std::unique_ptr<Asset>> assets;
    std::map<std::string, std::shared_ptr<const DataTemplate>> templates;
    // Which file each id came from, for duplicate-id messages.
    std::map<std::string, std::string> assetFiles;
    std::map<std::string, std::string> templateFiles;
    // Shared ownership keeps the base's records alive even if the base library is destroyed first.
    std::shared_ptr<const Store> base;  // see ContentLibrary::over
};

namespace {

const char* const kFileKinds =
    "expected an asset file {\"assets\": [...]} or a template file {\"template\": \"<id>\", "
    "\"entity\": {...}}";

std::string keyList(std::initializer_list<const char*> keys) {
    std::string list;
    for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    return list;
}

// Fails at the first member of `v` that is none of `keys` (nor the schema's).
Status onlyKeys(const DataValue& v, std::initializer_list<const char*> keys) {
    for (const auto& member : v.members())
        if (member.first != kSchemaKey &&
            std::none_of(keys.begin(), keys.end(),
                         [&](const char* k) { return member.first == k; }))
            return Status::failure("unknown key " + inQuotes(member.first) + " (expected " +
                                   keyList(keys) + ")");
    return Status::success();
}

}  // namespace

// One load: stages new assets and templates in the store and takes them out again on failure.
class ContentLibrary::Staging {
public:
    Staging(std::shared_ptr<Store> store, const ComponentRegistry& registry)
        : store_(std::move(store)), registry_(registry) {}

    Status add(const ContentLibrary::Source& source);
    Status add(const std::string& file, DataValue doc);
    Status addSounds(const std::string& dir);
    Status finish();
    void rollback();

private:
    // An asset that is in the store but has no field values yet. It owns nothing: asset points
    // into the store and fields into docs_. The file and label are kept for messages from
    // finish().
    struct PendingAsset {
        std::string file;
        std::string label;
        Asset* asset;
        const ComponentRegistry::TypeInfo* info;
        // Null when the asset's entry has no "fields".
        const DataValue* fields;
    };

    Status addAssets(const std::string& file, const DataValue& doc);
    Status addTemplate(const std::string& file, const DataValue& doc);

    std::shared_ptr<Store> store_;
    const ComponentRegistry& registry_;
    // A deque because adding to its end does not move the documents already there, which
    // PendingAsset::fields points into.
    std::deque<DataValue> docs_;  // field values stay here until they are set
    std::vector<PendingAsset> assets_;
    std::vector<std::shared_ptr<const DataTemplate>> templates_;
    // The ids this load has put in the store, which is all that rollback() has to go by.
    std::vector<std::string> assetIds_;
    std::vector<std::string> templateIds_;
};

Status ContentLibrary::Staging::add(const ContentLibrary::Source& source) {
    Result<DataValue> parsed = JsonReader::parse(source.text);
    if (!parsed) return parsed.status().inFile(source.name);
    return add(source.name, std::move(*parsed));
}

Status ContentLibrary::Staging::add(const std::string& file, DataValue parsed) {
    DataValue& doc = docs_.emplace_back(std::move(parsed));
    // The key decides the kind of file, and "assets" wins. A document with both keys goes to
    // addAssets(), which then refuses "template" as unknown.
    if (doc.isObject() && doc.find("assets")) return addAssets(file, doc);
    if (doc.isObject() && doc.find("template")) return addTemplate(file, doc);
    return Status::failure(file + ": " + kFileKinds);
}

// Every file of the directory is a sound, named by its file name without the extension.
Status ContentLibrary::Staging::addSounds(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    // The error is tested before the iterator is used, and increment(ec) reports a failure partway
    // through the listing instead of throwing.
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        files.push_back(it->path());
    if (ec) return Status::failure(dir + ": cannot list the directory: " + ec.message());
    // Directory order is unspecified; sorting makes the same fault come up first on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string file = p.generic_string();
        std::error_code typeError;
        // One stray file or subfolder fails the whole load. The extension test is case-sensitive,
        // so "HIT.WAV" is refused.
        if (!fs::is_regular_file(p, typeError) ||
            (p.extension() != ".wav" && p.extension() != ".ogg"))
            return Status::failure(file + ": not a sound file (expected a .wav or .ogg file)");
        Result<std::shared_ptr<const SoundSource>> read = SoundSource::readFile(file);
        if (!read) return Status::failure(read.message());
        // "hit.ogg" and "hit.wav" both give the id "hit", so the second one is refused. Sounds
        // share the id space of the other assets, and an asset file cannot reuse the name either.
        const std::string id = p.stem().string();
        if (const std::string* other = store_->assetFile(id))
            return Status::failure(file + ": duplicate asset id " + inQuotes(id) + " (also in " +
                                   *other + ")");
        auto sound = std::make_unique<Sound>();
        sound->setAssetId(id);
        sound->source = std::move(*read);
        // A sound is complete at this point, so it goes into the store without a PendingAsset and
        // finish() has no fields to set on it.
        store_->assets[id] = std::move(sound);
        store_->assetFiles[id] = file;
        assetIds_.push_back(id);
    }
    return Status::success();
}

// Checks and stores the entries one by one. An error partway leaves the earlier entries in the
// store, so the caller must roll back.
Status ContentLibrary::Staging::addAssets(const std::string& file, const DataValue& doc) {
    auto fail = [&](const std::string& what) { return Status::failure(file + ": " + what); };
    if (const Status keys = onlyKeys(doc, {"assets"}); !keys) return fail(keys.message());
    if (const Status schema = checkSchemaKey(doc); !schema) return fail(schema.message());
    const DataValue& list = *doc.find("assets");
    if (!list.isArray()) return fail("assets: expected an array, got " + got(list));
    for (size_t i = 0; i < list.items().size(); ++i) {
        const DataValue& item = list.items()[i];
        const std::string where = "assets[" + std::to_string(i) + "]";
        if (!item.isObject()) return fail(where + ": expected an asset object, got " + got(item));
        const DataValue* id = item.find("id");
        const DataValue* type = item.find("type");
        // Messages name the asset by its id once that is known to be a string, and by its
        // position, such as "assets[2]", until then.
        const std::string label =
            id && id->isString() ? "asset " + inQuotes(id->asString()) : where;
        static const std::initializer_list<const char*> keys = {"id", "type", "fields"};
        if (const Status known = onlyKeys(item, keys); !known)
            return fail(label + ": " + known.message());
        if (!id) return fail(label + ": missing required key \"id\"");
        if (!id->isString()) return fail(label + ", id: expected a string, got " + got(*id));
        if (id->asString().empty()) return fail(label + ", id: is empty");
        if (!type) return fail(label + ": missing required key \"type\"");
        if (!type->isString()) return fail(label + ", type: expected a string, got " + got(*type));
        const ComponentRegistry::TypeInfo* info = registry_.asset(type->asString());
        if (!info) return fail(label + ": unknown asset type " + inQuotes(type->asString()));
        const std::string& assetId = id->asString();
        // Entries stored earlier in this same file are seen here as well, so a repeat within one
        // file is caught.
        if (const std::string* other = store_->assetFile(assetId))
            return fail(label + ": duplicate asset id (also in " + *other + ")");
        const std::string typed = label + " (" + type->asString() + ")";

        const DataValue* fields = item.find("fields");
        if (fields && !fields->isObject())
            return fail(typed + ", fields: expected an object, got " + got(*fields));
        // Only the names are checked now. finish() relies on this when it uses the setter it looks
        // up without testing for null.
        if (fields)
            for (const auto& member : fields->members())
                if (!info->field(member.first)) {
                    std::string names;
                    for (const std::string& n : info->fieldNames)
                        names += (names.empty() ? "" : ", ") + n;
                    return fail(typed + ", field " + inQuotes(member.first) + ": no such field (" +
                                info->name + (names.empty() ? " has none" : " has " + names) + ")");
                }

        // The asset goes into the store with its defaults, so that another asset's field can point
        // to it whichever is read first. The raw pointer is taken before ownership moves to the
        // store.
        std::unique_ptr<Asset> asset = info->createAsset();
        asset->setAssetId(assetId);
        assets_.push_back({file, typed, asset.get(), info, fields});
        store_->assets[assetId] = std::move(asset);
        store_->assetFiles[assetId] = file;
        assetIds_.push_back(assetId);
    }
    return Status::success();
}

Status ContentLibrary::Staging::addTemplate(const std::string& file, const DataValue& doc) {
    auto fail = [&](const std::string& what) { return Status::failure(file + ": " + what); };
    static const std::initializer_list<const char*> keys = {"template", "layers", "entity"};
    if (const Status known = onlyKeys(doc, keys); !known) return fail(known.message());
    if (const Status schema = checkSchemaKey(doc); !schema) return fail(schema.message());
    const DataValue& id = *doc.find("template");
    if (!id.isString()) return fail("template: expected a string, got " + got(id));
    if (id.asString().empty()) return fail("template: is empty");
    const std::string label = "template " + inQuotes(id.asString());
    // Templates have their own id table, so a template and an asset may share an id.
    if (const std::string* other = store_->templateFile(id.asString()))
        return fail(label + ": duplicate template id (also in " + *other + ")");
    const DataValue* entity = doc.find("entity");
    if (!entity) return fail(label + ": missing required key \"entity\"");

    EntityDescriptionReader reader(registry_, file);
    EntityDescription root;
    // The file's layers are read before the entity, whose description may use their names. The
    // reader was given the file name, so its failures are passed on without another prefix.
    if (Status s = reader.readLayers(doc.find("layers")); !s) return s;
    if (Status s = reader.read(*entity, "entity", root); !s) return s;
    // The template gets a weak handle because the store owns the template: a shared one would form
    // a cycle, and neither would ever be freed.
    auto tmpl = std::make_shared<const DataTemplate>(id.asString(), file, std::move(root),
                                                     std::weak_ptr<const LoadContext>(store_));
    templates_.push_back(tmpl);
    store_->templates[id.asString()] = tmpl;
    store_->templateFiles[id.asString()] = file;
    templateIds_.push_back(id.asString());
    return Status::success();
}

// Runs after every document is staged, in three passes: fields, then whole-asset rules, then trial
// builds. Each pass relies on the one before it, and the first fault ends the load.
Status ContentLibrary::Staging::finish() {
    for (const PendingAsset& a : assets_) {
        if (a.fields)
            for (const auto& [name, value] : a.fields->members()) {
                // The store itself is the lookup context, so a value may name any asset or
                // template staged in this load or held by the base.
                const Status set = (*a.info->field(name))(*a.asset, value, *store_);
                if (set) continue;
                return Status::failure(a.file + ": " + a.label + ", field " + inQuotes(name) +
                                       ": " + set.message());
            }
        // Values are set before missing ones are looked for, so an asset with both faults is
        // reported for the bad value.
        if (!a.info->allFieldsRequired) continue;
        for (const std::string& name : a.info->fieldNames)
            if (!a.fields || !a.fields->find(name))
                return Status::failure(a.file + ": " + a.label + ", field " + inQuotes(name) +
                                       ": missing (every value of a " + a.info->name +
                                       " comes from its asset file)");
    }
    // Rules about an asset as a whole, once every asset has its fields (one may name another).
    for (const PendingAsset& a : assets_) {
        if (!a.info->check) continue;
        if (Status s = a.info->check(*a.asset); !s)
            return Status::failure(a.file + ": " + a.label + ": " + s.message());
    }
    // Every template is built once into a scratch scene, so its field values and references are
    // checked now rather than when the game instantiates it.
    Platform platform;
    // Built last, when the assets a template uses have their values and any other template it
    // names is in the store. Each build gets its own scene, dropped at the end of the turn, so
    // nothing carries over to the next.
    for (const auto& tmpl : templates_) {
        Scene scratch(platform);
        Entity* root = nullptr;
        if (Status s = tmpl->tryBuild(scratch, nullptr, root); !s) return s;
    }
    return Status::success();
}

// Staging refuses an id that is already stored, so erasing by id cannot take out a record from an
// earlier load. The assets are destroyed here, which leaves the pointers in assets_ dangling: the
// Staging must not be used afterwards.
void ContentLibrary::Staging::rollback() {
    for (const std::string& id : templateIds_) {
        store_->templates.erase(id);
        store_->templateFiles.erase(id);
    }
    for (const std::string& id : assetIds_) {
        store_->assets.erase(id);
        store_->assetFiles.erase(id);
    }
}

ContentLibrary::ContentLibrary() : store_(std::make_shared<Store>()) {}
ContentLibrary::~ContentLibrary() = default;

// Makes an empty library that shares the base's store rather than copying it, so records loaded
// into the base later are found too. The content directory is copied once and does not follow
// later changes.
std::unique_ptr<ContentLibrary> ContentLibrary::over(const ContentLibrary& base) {
    auto library = std::make_unique<ContentLibrary>();
    library->store_->base = base.store_;
    library->store_->root = base.store_->root;
    return library;
}

Status ContentLibrary::loadFromStrings(const std::vector<Source>& sources,
                                       const ComponentRegistry& registry) {
    return load(sources, "", registry);
}

Status ContentLibrary::loadFromDocuments(std::vector<Document> documents,
                                         const ComponentRegistry& registry) {
    Staging staging(store_, registry);
    Status loaded = Status::success();
    // Stops at the first document that fails. Each document is moved into the staging, which keeps
    // it until the fields are set.
    for (size_t i = 0; loaded && i < documents.size(); ++i)
        loaded = staging.add(documents[i].name, std::move(documents[i].doc));
    return finishOrRollBack(staging, std::move(loaded));
}

Status ContentLibrary::load(const std::vector<Source>& sources, const std::string& soundDir,
                            const ComponentRegistry& registry) {
    Staging staging(store_, registry);
    // Sounds go first, so when a sound and an asset entry claim the same id, the message is about
    // the asset entry. An empty directory name means no sounds.
    Status loaded = soundDir.empty() ? Status::success() : staging.addSounds(soundDir);
    for (size_t i = 0; loaded && i < sources.size(); ++i) loaded = staging.add(sources[i]);
    return finishOrRollBack(staging, std::move(loaded));
}

// The common end of every load. finish() is skipped when staging has already failed, and a failure
// from either stage is undone before its message goes back.
Status ContentLibrary::finishOrRollBack(Staging& staging, Status loaded) {
    if (loaded) loaded = staging.finish();
    if (!loaded) staging.rollback();
    return loaded;
}

Status ContentLibrary::loadSounds(const std::string& dir, const ComponentRegistry& registry) {
    return load({}, dir, registry);
}

Status ContentLibrary::loadFile(const std::string& path, const ComponentRegistry& registry) {
    Result<std::string> text = JsonReader::readFile(path);
    if (!text) return text.status().inFile(path);
    // The path serves as the source name, so messages from parsing and checking name the file.
    return loadFromStrings({Source{path, std::move(*text)}}, registry);
}

Status ContentLibrary::loadDirectory(const std::string& root, const ComponentRegistry& registry) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return Status::failure(root + ": not a directory");
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(root, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code typeError;
        // Only a "scenes" folder directly under the root is skipped; JSON files in "levels/scenes"
        // are still read as content.
        if (it.depth() == 0 && p.filename() == "scenes" && it->is_directory(typeError)) {
            it.disable_recursion_pending();  // scenes are loaded one at a time by the scene loader
            continue;
        }
        if (it.depth() == 0 && p.filename() == "sounds" && it->is_directory(typeError)) {
            it.disable_recursion_pending();  // sounds, read as sounds
            continue;
        }
        // Files with other extensions are passed over without complaint, unlike in the sounds
        // folder.
        if (p.extension() == ".json" && it->is_regular_file(typeError)) files.push_back(p);
    }
    if (ec) return Status::failure(root + ": cannot list the directory: " + ec.message());
    std::sort(files.begin(), files.end());

    std::vector<Source> sources;
    // Every file is read into memory before the store is touched, so an unreadable one ends the
    // load with nothing to undo.
    for (const fs::path& p : files) {
        const std::string name = p.generic_string();
        Result<std::string> text = JsonReader::readFile(name);
        if (!text) return text.status().inFile(name);
        sources.push_back({name, std::move(*text)});
    }
    // The new root is set before loading because setters and trial builds can ask the store for
    // contentDirectory() while the load runs. rollback() does not cover it, so it is put back here
    // on failure.
    const std::string previousRoot = store_->root;
    store_->root = root;
    const std::string sounds = root + "/sounds";
    // A missing "sounds" folder is no error; it becomes the empty name that load() takes as none.
    Status result = load(sources, fs::is_directory(sounds, ec) ? sounds : "", registry);
    if (!result.ok()) store_->root = previousRoot;
    return result;
}

// Changes the directory alone: nothing is loaded, and libraries already made over this one keep
// the directory they copied.
void ContentLibrary::setContentDirectory(const std::string& root) {
    store_->root = root;
}

Asset* ContentLibrary::asset(const std::string& id) const {
    return store_->asset(id);
}

std::shared_ptr<const EntityTemplate> ContentLibrary::entityTemplate(const std::string& id) const {
    return store_->entityTemplate(id);
}

std::vector<std::string> ContentLibrary::assetIds() const {
    std::vector<std::string> ids;
    // Walks from this store down through its bases. Each map is in order but the joined list is
    // not: own "b" over a base with "a" and "c" gives b, a, c until it is sorted.
    for (const Store* store = store_.get(); store; store = store->base.get())
        for (const auto& entry : store->assets) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> ContentLibrary::templateIds() const {
    std::vector<std::string> ids;
    for (const Store* store = store_.get(); store; store = store->base.get())
        for (const auto& entry : store->templates) ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}

const LoadContext& ContentLibrary::context() const {
    return *store_;
}

}  // namespace engine
