#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/entity_template.h"
#include "engine/core/status.h"
#include "engine/scene/asset.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_context.h"

namespace engine {

// The configuration assets, materials and templates of the game, loaded once from the content
// directory and shared by every scene (it outlives them). Files:
//   asset file:    {"assets": [{"id": "gameConfig", "type": "GameConfig", "fields": {...}}, ...]}
//   template file: {"template": "moneyPiece", "layers": {...}, "entity": {<entity>}}
// Asset types come from the registry's addAsset; asset fields and template fields may refer to
// any asset or template of the library ({"asset": "<id>"}, {"template": "<id>"}), in any file.
// A load either succeeds whole or leaves the library as it was.
class ContentLibrary {
public:
    struct Source {
        std::string name;  // for messages, e.g. the file's path
        std::string text;
    };
    // A file already parsed (e.g. one edited as data): its name and its document.
    struct Document {
        std::string name;
        DataValue doc;
    };

    ContentLibrary();
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // An empty library over `base`: it resolves the base's assets and templates as well as its
    // own, its loads add to it alone (and roll back alone), and no id it loads may repeat one of
    // the base's. For many short-lived libraries that differ from one another in a few files
    // (one edited template over the same models and sounds, loaded once). The base is shared,
    // not copied, and stays alive as long as this library; it should not load more meanwhile.
    static std::unique_ptr<ContentLibrary> over(const ContentLibrary& base);

    // Every *.json under `root` (sorted, recursively), except the scene files under root/scenes,
    // and every sound under root/sounds as a Sound asset named by its file's stem (piecePaid.wav:
    // "piecePaid"). A file there that is no WAV or Ogg Vorbis sound fails the load, named.
    Status loadDirectory(const std::string& root, const ComponentRegistry& registry);
    Status loadFile(const std::string& path, const ComponentRegistry& registry);
    // Only the sounds of a directory (the sounds/ of a content root), as loadDirectory reads them.
    Status loadSounds(const std::string& dir, const ComponentRegistry& registry);
    // Files given as text; they may refer to each other and to what is already loaded.
    Status loadFromStrings(const std::vector<Source>& sources, const ComponentRegistry& registry);
    // The same for files already parsed: what it says of each is what loadFromStrings says of
    // the file's text.
    Status loadFromDocuments(std::vector<Document> documents, const ComponentRegistry& registry);

    // The directory that files named inside the content (a model's .glb) are relative to.
    // loadDirectory sets it to its root; a load from strings of the shipped files sets it first.
    void setContentDirectory(const std::string& root);

    // Lookups and id lists include a base's (see over).
    Asset* asset(const std::string& id) const;
    template <class T>
    T* asset(const std::string& id) const {
        return dynamic_cast<T*>(asset(id));
    }
    std::shared_ptr<const EntityTemplate> entityTemplate(const std::string& id) const;
    std::vector<std::string> assetIds() const;
    std::vector<std::string> templateIds() const;

    // Resolves {"asset": ...} and {"template": ...} for the scene loader.
    const LoadContext& context() const;

private:
    class Store;
    class Staging;
    Status load(const std::vector<Source>& sources, const std::string& soundDir,
                const ComponentRegistry& registry);
    static Status finishOrRollBack(Staging& staging, Status loaded);
    std::shared_ptr<Store> store_;
};

}  // namespace engine
