#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 physics layers (0..31): their names and which pairs of layers interact. An entity's
// layer() is its colliders' layer; a value outside 0..31 counts as layer 0.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kMoney = 8;
    static constexpr int kWall = 9;

    // Layer 0 "Default", 8 "Money" and 9 "Wall" are named; every pair of layers interacts.
    PhysicsLayers();

    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    const std::string& name(int layer) const;
    // False (and nothing changes) for a number outside 0..31.
    bool setName(int layer, std::string name);
    // The lowest layer with this name, or -1. An empty name names no layer.
    int layer(std::string_view name) const;

    // Bits of the named layers; names that no layer has add nothing.
    uint32_t mask(std::initializer_list<std::string_view> names) const;
    uint32_t mask(const std::vector<std::string>& names) const;

    // Whether colliders on these layers touch (collide or make contacts). Symmetric.
    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // The layer a collider of an entity on `layer` counts as.
    static int clamp(int layer) { return layer >= 0 && layer < kCount ? layer : kDefault; }
    static uint32_t bit(int layer) { return uint32_t{1} << clamp(layer); }

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> collides_;  // bit b of collides_[a]: layers a and b interact
};

}  // namespace engine
