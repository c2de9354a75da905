/*
 * Keeps the layer names and a symmetric table of which layers collide, one 32-bit row per layer
 * with a bit for each other layer.
 */
#include "engine/physics/physics_layers.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    names_[kDefault] = "Default";
    names_[kMoney] = "Money";
    names_[kWall] = "Wall";
    // Every pair collides until setLayersCollide() clears it.
    collides_.fill(~uint32_t{0});
}

const std::string& PhysicsLayers::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[layer] : none;
}

bool PhysicsLayers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    names_[layer] = std::move(name);
    return true;
}

int PhysicsLayers::layer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match one of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

// Unknown names add nothing and repeats are harmless; names on layers 1 and 2 give 2 | 4 = 6.
uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    for (std::string_view n : names)
        if (int l = layer(n); l >= 0) m |= uint32_t{1} << l;
    return m;
}

uint32_t PhysicsLayers::mask(const std::vector<std::string>& names) const {
    uint32_t m = 0;
    for (const std::string& n : names)
        if (int l = layer(n); l >= 0) m |= uint32_t{1} << l;
    return m;
}

bool PhysicsLayers::layersCollide(int a, int b) const {
    return (collides_[clamp(a)] >> clamp(b)) & 1u;
}

// Both rows change together, so argument order never matters: clearing (1, 2) drops bit 2 of row 1
// and bit 1 of row 2.
void PhysicsLayers::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    if (collide) {
        collides_[a] |= uint32_t{1} << b;
        collides_[b] |= uint32_t{1} << a;
    } else {
        collides_[a] &= ~(uint32_t{1} << b);
        collides_[b] &= ~(uint32_t{1} << a);
    }
}

}  // namespace engine
