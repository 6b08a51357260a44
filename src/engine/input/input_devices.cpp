/*
 * Feeds SDL events into the DeviceState held by the world's InputMap and keeps the open game
 * controllers. beginFrame has to set the window size before handleEvent runs, because touch
 * positions are scaled by it. Device events open and close pads, and controllers_ records which
 * are open, keyed by the instance id that later pad events carry. Rumble goes the other way, from
 * the game out to those same pads.
 */
#include "engine/input/input_devices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"

namespace qm {

namespace {

// SDL_GetKeyName gives names such as "Left Shift", while bindings use "left shift". The unsigned
// char parameter matters: bytes above 127 can be negative as plain char, and std::tolower is
// undefined for those.
std::string lowered(const char* name) {
    std::string s = name ? name : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* mouseButtonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return "left";
        case SDL_BUTTON_MIDDLE: return "middle";
        case SDL_BUTTON_RIGHT: return "right";
        default: return nullptr;
    }
}

// Sint16 runs from -32768 to 32767, so each side has its own divisor and the ends land exactly on
// -1 and 1. With 32767 for both, full negative would come out slightly beyond -1.
float axisReading(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

}  // namespace

InputDevices& InputDevices::of(World& world) {
    if (InputDevices* d = world.system<InputDevices>()) return *d;
    return world.addSystem(std::make_unique<InputDevices>(world));
}

InputDevices::InputDevices(World& world) : world_(world) {}

InputDevices::~InputDevices() { closeAll(); }

// Goes through InputMap::of, so the first call creates the map, with the project's axes and stored
// bindings, if the world has none yet.
DeviceState& InputDevices::state() { return InputMap::of(world_).devices(); }

void InputDevices::beginFrame(int windowWidth, int windowHeight) {
    state().setScreenSize({static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
}

void InputDevices::handleEvent(const SDL_Event& e) {
    DeviceState& d = state();
    // Finger coordinates come as fractions of the window: x 0.25 in a window 800 wide becomes 200.
    // The size is fetched per event, so touches that follow a resize in the same queue use the new
    // size.
    const Vec2 screen = d.screenSize();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key sends further key-down events marked as repeats; only the first counts
            // as a press.
            if (e.key.repeat) break;
            std::string name = lowered(SDL_GetKeyName(e.key.keysym.sym));
            if (!name.empty()) d.setKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) d.setMousePosition({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as touches; SDL's mouse copies of them would drag twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            d.setMousePosition({float(e.button.x), float(e.button.y)});
            if (const char* name = mouseButtonName(e.button.button)) d.setMouseButton(name, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                d.addWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
            d.touchBegan(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERMOTION:
            d.touchMoved(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_FINGERUP:
            d.touchEnded(e.tfinger.fingerId, {e.tfinger.x * screen.x, e.tfinger.y * screen.y});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event which is a device index; for the removal and the other pad events it
            // is the instance id.
            addController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                d.setPadButton(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                d.setPadAxis(e.caxis.which, name, axisReading(e.caxis.value));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                d.setScreenSize({float(e.window.data1), float(e.window.data2)});
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                d.releaseKeys();  // key-up events go to whichever window has the focus
                d.setFocused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                d.setFocused(true);
            }
            break;
        default: break;
    }
}

void InputDevices::addController(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::warning(std::string("Cannot open game controller: ") + SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(pad);  // opening again only added a reference
        return;
    }
    controllers_[id] = pad;
    state().connectPad(id);
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void InputDevices::removeController(int instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    state().disconnectPad(instanceId);
    Log::info("Game controller disconnected");
}

int InputDevices::rumble(float strength, int milliseconds) {
    ++rumbleRequests_;
    lastRumblePads_ = 0;
    // Written as a negated comparison so that NaN is refused too. The request has already been
    // counted by then.
    if (milliseconds <= 0 || !(strength > 0.0f)) return 0;
    // Scales to the 16-bit range SDL takes: 0.5 gives 32767.5, rounded to 32768, and 2.0 is cut to
    // 65535. Both motors get this level.
    const auto level = static_cast<Uint16>(std::lround(std::min(strength, 1.0f) * 65535.0f));
    for (auto& [id, pad] : controllers_)
        if (SDL_GameControllerHasRumble(pad) && SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(milliseconds)) == 0)
            ++lastRumblePads_;
    return lastRumblePads_;
}

void InputDevices::closeAll() {
    // Shutting down SDL's controller subsystem already closes its pads, so the pointers must not
    // be passed to SDL after that.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
}

}  // namespace qm
