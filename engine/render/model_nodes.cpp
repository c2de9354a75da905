/*
 * Gives a model's nodes entities below this component's own entity, placed at their rest
 * positions, when the component is created.
 */
#include "engine/render/model_nodes.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/model.h"

namespace engine {

void ModelNodes::onCreate() {
    const Model* m = model.get();
    if (!m) return;
    Entity& root = entity();
    std::vector<Entity*> placed(m->nodes().size(), nullptr);
    // Parents come before children when the tree is walked from its roots.
    std::vector<int> order(m->roots().rbegin(), m->roots().rend());
    // A depth-first walk with a stack; roots and children are pushed in reverse so they come off
    // in their listed order.
    while (!order.empty()) {
        const int i = order.back();
        order.pop_back();
        const Model::Node& node = m->nodes()[static_cast<size_t>(i)];
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) order.push_back(*c);
        // A node with a skinned mesh gets no entity. Its slot in `placed` stays null, so its
        // children attach to the root instead.
        if (node.mesh >= 0 && node.skin >= 0) continue;
        Entity* parent = node.parent >= 0 ? placed[static_cast<size_t>(node.parent)] : &root;
        if (!parent) parent = &root;
        // An entity already there under the node's name is reused, but its parent and local
        // placement are overwritten.
        Entity* e = root.findChild(node.name);
        if (!e) e = &root.scene().createEntity(node.name, parent);
        if (e->parent() != parent) e->setParent(parent, false);
        e->setLocalPosition(node.translation);
        e->setLocalRotation(node.rotation);
        e->setLocalScale(node.scale);
        placed[static_cast<size_t>(i)] = e;
    }
}

void ModelNodes::declareFields(Fields<ModelNodes>& f) {
    f.add("model", &ModelNodes::model);
}

}  // namespace engine
