/*
 * Hands out component type ids and remembers how pairs of them relate. The first question about a
 * pair runs the probe; later ones read the stored answer.
 */
#include "engine/core/component_type.h"

#include <vector>

namespace engine::component_types {
namespace {

enum class Relation : uint8_t { Unknown, Is, IsNot };

ComponentTypeId& count() {
    static ComponentTypeId n = 0;
    return n;
}

// relations()[wanted][concrete], grown as ids are asked about.
std::vector<std::vector<Relation>>& relations() {
    static std::vector<std::vector<Relation>> table;
    return table;
}

}  // namespace

ComponentTypeId allocate() {
    return count()++;
}

bool isA(ComponentTypeId concrete, ComponentTypeId wanted, bool (*probe)(const void*),
         const void* object) {
    if (concrete == wanted) return true;
    auto& table = relations();
    if (table.size() <= wanted) table.resize(wanted + 1);
    std::vector<Relation>& row = table[wanted];
    // Sized for every id handed out so far: with 5 ids a row gets 5 entries, and asking about id 5
    // later regrows it.
    if (row.size() <= concrete) row.resize(count(), Relation::Unknown);
    Relation& r = row[concrete];
    // `r` refers into the table, so a probe must not call isA itself: a resize could leave it
    // dangling.
    if (r == Relation::Unknown) r = probe(object) ? Relation::Is : Relation::IsNot;
    return r == Relation::Is;
}

}  // namespace engine::component_types
