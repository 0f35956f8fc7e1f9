// Letting the program's event loop run inside long converter operations.
//
// Base64Decode hands control over after every group it decodes, so that a
// window stays responsive while a long text is decoded. The converter knows
// no toolkit: the program installs one function at start-up that handles the
// waiting events. With none installed (the command line), nothing happens
// and nothing is spent on it.
#pragma once

#include <cstdint>

namespace textconv {

// `step` counts the hand-overs of one operation call from 0, so a pump can
// handle events at once on the first step and thin out the later ones.
using MessagePump = void (*)(std::uint64_t step);

// Installs `pump` (nullptr removes it) and returns the one installed before.
// A pump that acts only on step 0 and on every `stride`-th step says so here:
// the steps in between, which it would let pass anyway, are then not handed
// to it at all, and cost the operation nothing.
MessagePump installMessagePump(MessagePump pump, std::uint64_t stride = 1);

struct InstalledPump {
    MessagePump pump = nullptr;
    std::uint64_t stride = 1;
};

// The installed pump and its stride; no pump when none is installed.
InstalledPump installedMessagePump();

} // namespace textconv
