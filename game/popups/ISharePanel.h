#pragma once
// What the HUD needs of the screenshot-and-share panel beyond SimplePopup: at the end of a
// run the panel decides for itself whether to open.

namespace game {

class ISharePanel {
public:
    virtual void EvaluateAndShow() = 0;

protected:
    ~ISharePanel() = default;
};

} // namespace game
