// The still layer of a frame: the draws that come out exactly as in the frame before, drawn once
// into a framebuffer of their own and copied (colour and depth) under the draws that change.
//
// A slime squished over a lit lawn or a tiled backdrop redraws only the slime: the backdrop's
// shading, often the costliest part of the frame (a full screen of the slime shader), is paid
// again only when the backdrop changes.
//
// What may go in, in drawing order: every camera pass whose draws are all still (drawn whole),
// then from the first pass with a changing draw, its still opaque draws (depth decides what
// covers what among opaque draws, so their order against the changing ones does not matter) and,
// when all of its opaque draws are still, the still transparent draws before its first changing
// one. Everything after is drawn every frame. A draw is still when its fingerprint (its camera,
// the lights, its mesh's address and version, matrix, material by value, textures' versions;
// a sprite batch's vertices) was in the previous frame too. The interface is always drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "frontend/gl/draw_list.h"

namespace squish::gl {

class StillLayer {
public:
    struct Plan {
        int wholePasses = 0;  // passes drawn whole into the layer (the first ones)
        // Per item of the list: drawn into the layer. Used for the pass `wholePasses` only.
        std::vector<char> inLayer;
        int items = 0;          // draws in the layer, whole passes included
        std::uint64_t key = 0;  // the layer's fingerprint: equal keys, equal pictures
    };

    // This frame's layer, from the draws of the previous call. A plan with no items means none.
    const Plan& Decide(const DrawList& list);
    // Forgets the previous frame (nothing counts as still in the next).
    void Reset();

private:
    std::uint64_t ItemKey(const DrawList& list, const DrawItem& item, std::uint64_t passKey);

    Plan plan_;
    std::vector<std::uint64_t> keys_;  // per item of this frame
    std::unordered_set<std::uint64_t> previous_, current_;
    // The assets of this and the previous frame's fingerprints, held so that none can take a
    // freed one's address and version.
    std::vector<std::shared_ptr<const void>> keep_, keepPrevious_;
};

}  // namespace squish::gl
