#include "game/weapons/WeaponAnimations.h"

namespace game {

// Shotgun, Pistol, DoublePistol, Uzi, Water, Desintegrator, Spray, Rifle, Sniper,
// RocketLauncher, Grenade, SpecialWeapon.
const WeaponAnimations::Table WeaponAnimations::Fire = {
    "disparo shotgun",       "disparo pistola", "disparo doble pistola",
    "disparo doble pistola", "disparo shotgun", "disparo shotgun",
    "disparo spray",         "shoot",           "disparo shotgun",
    "disparo misil",         "granada",         "disparo shotgun"};

// The water gun has a drawing of its own ("Agua"), not the sniper rifle's. The special
// weapon's entry is chosen per character (SpecialWeaponAttachments).
const WeaponAnimations::Table WeaponAnimations::Attachments = {
    "Shotgun", "Pistola", "Doble-Pistola",   "Uzi",      "Agua", "Desintegrador", "Spray",
    "M16",     "Sniper",  "Rocket-Launcher", "Granadas", ""};

const WeaponAnimations::Table WeaponAnimations::AttachmentsSlot2 = {"", "", "Doble-Pistola"};

const WeaponAnimations::Table WeaponAnimations::FingerAttachments = {"", "", "",    "",
                                                                     "", "", "dedo"};

const WeaponAnimations::Table WeaponAnimations::RightHandAttachments = {
    "manoDerecha", "manoDerecha", "manoDerecha", "manoDerecha", "manoDerecha", "manoDerecha",
    "manoSpray",   "manoDerecha", "manoDerecha", "manoDerecha", "manoDerecha", "manoDerecha"};

const WeaponAnimations::Table WeaponAnimations::LeftHandAttachments = {
    "manoArmaLarga", "manoArmaCorta", "manoArmaCorta", "manoArmaCorta",
    "manoArmaLarga", "manoArmaCorta", "manoArmaCorta", "manoArmaLarga",
    "manoArmaLarga", "manoArmaLarga", "manoArmaCorta", "manoArmaLarga"};

const std::array<std::string_view, CharacterCount> WeaponAnimations::SpecialWeaponAttachments = {
    "momia/arma-especial",       "arma-especial",
    "momia/arma-especial",       "Drácula/arma-especial",
    "Hombre lobo/arma-especial", "Esqueleto/arma-especial",
    "frankenstein/arma-especial"};

// " Special Weapon" (with its blank) names the water gun, which the shop never shows; the
// character's own weapon gets a name of its own so that its shop card has a title.
const std::array<std::string_view, 12> WeaponNames::names = {
    "Shotgun", "Pistol", "Pistol x 2",      "Uzi",     " Special Weapon", "Death Ray", "Spray",
    "M16",     "Rifle",  "Rocket Launcher", "Grenade", "Special Weapon"};

std::string_view WeaponNames::GetName(WeaponTypes type) {
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? names[i] : std::string_view{};
}

} // namespace game
