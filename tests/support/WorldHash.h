// A digest of a Box2D world for stored-outcome tests: every body's position and velocity,
// in the world's body order, folded bit for bit.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>

inline uint64_t worldHash(const b2World* world) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        mix(b->GetPosition().x), mix(b->GetPosition().y);
        mix(b->GetLinearVelocity().x), mix(b->GetLinearVelocity().y);
    }
    return h;
}
