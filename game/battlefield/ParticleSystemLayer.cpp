/*
 * Sets the sorting layer of the particle system on its own object once, at Awake; an unknown layer
 * name leaves it unchanged.
 */
#include "game/battlefield/ParticleSystemLayer.h"

#include "engine/render/ParticleSystem.h"
#include "game/battlefield/SortingLayers.h"

namespace game {

void ParticleSystemLayer::Awake() {
    auto* ps = GetComponent<engine::ParticleSystem>();
    engine::SortingLayer layer;
    if (ps && engine::SortingLayerFromName(SortingLayers::ParticleLayer, layer))
        ps->sortingLayer = layer;
}

} // namespace game
