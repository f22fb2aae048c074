/*
 * Keeps the running program's advertising package in an engine module, where code without an
 * engine at hand can reach it.
 */
#include "game/services/AdvertisingPackage.h"

namespace game {

AdvertisingPackageHost& AdvertisingPackageHost::Install(engine::Engine& e,
                                                        std::unique_ptr<IAdvertisingPackage> p) {
    auto* host = e.GetModule<AdvertisingPackageHost>();
    if (!host)
        host = e.AddModule(std::make_unique<AdvertisingPackageHost>());
    // A second Install keeps the host but destroys the package it held, so a pointer from
    // Package() must not be kept across it.
    host->package_ = std::move(p);
    return *host;
}

IAdvertisingPackage* AdvertisingPackageHost::Package() {
    engine::Engine* e = engine::Engine::TryGet();
    auto* host = e ? e->GetModule<AdvertisingPackageHost>() : nullptr;
    return host ? host->package() : nullptr;
}

} // namespace game
