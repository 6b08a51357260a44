#pragma once

union SDL_Event;

namespace qm {

// Mixed into a world system that wants the window's SDL events (the input devices): the
// frame loop hands it every event before the frame runs. The loop itself handles quit,
// resize and the debug keys (F1, F2).
class SdlEventListener {
public:
    virtual ~SdlEventListener() = default;
    virtual void handleSdlEvent(const SDL_Event& event) = 0;
};

}  // namespace qm
