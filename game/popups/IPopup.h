#pragma once
// What every popup offers.

namespace game {

class IPopup {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    ~IPopup() = default;
};

} // namespace game
