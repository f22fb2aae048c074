#pragma once
// What the advertising service needs of the remote configuration: the network switch and the
// start. The live one registers itself; without one the switch reads 0.
namespace game {

class IRemoteConfig {
public:
    static IRemoteConfig* Instance() { return instance_; }
    static void SetInstance(IRemoteConfig* c) { instance_ = c; }

    // 0: the Android side's network; any other value: the engine's package first.
    virtual int AdNetworkToUse() const = 0;
    // Sends the defaults to the Android side (once, from the advertising service's start).
    virtual void Init() = 0;

protected:
    ~IRemoteConfig() = default;

private:
    static inline IRemoteConfig* instance_ = nullptr;
};

} // namespace game
