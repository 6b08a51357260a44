#pragma once

// Something on the level switcher's object that takes one screenshot when asked (the
// screenshot component); the level tour asks it once per level.
class ScreenshotTaker {
public:
    virtual ~ScreenshotTaker() = default;
    virtual void TakeScreenshot() = 0;
};
