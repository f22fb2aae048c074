#pragma once
// Names the player's skeleton must have: animations, and the eye slots the blinker writes.
#include <string_view>

namespace game {

struct PlayerAnimations {
    static constexpr std::string_view Walk = "caminata";
    static constexpr std::string_view Idle = "quieto";
    static constexpr std::string_view Run = "corre";
    static constexpr std::string_view Hurt = "daño";
    static constexpr std::string_view Death = "muerte";
    static constexpr std::string_view Fly = "flap";
    static constexpr std::string_view Pickup = "pickup";
    // Also the name of the animation event that ends it.
    static constexpr std::string_view DropWeapon = "dropweapon";
    static constexpr std::string_view LeftEye = "ojo";
    static constexpr std::string_view RightEye = "ojo atras";

    // The skeleton's scythe attack (special attacks) and its track-3 speed.
    static constexpr std::string_view ScytheAttack = "ataque guadaña";
    static constexpr std::string_view ClosedEye = "ojo cerrado";
    static constexpr std::string_view OpenHand = "manoAbierta";
    static constexpr std::string_view RightWeaponBone = "huesoArmaDerecha";
    // The skin of the plain human, who has no blinking eyes.
    static constexpr std::string_view HumanSkin = "personaje inicial";
};

// Tracks of the player's animation state.
struct PlayerTracks {
    static constexpr int Base = 0; // idle and death
    static constexpr int Run = 1;
    static constexpr int Cleared = 2; // only ever cleared
    static constexpr int Pickup = 3;  // and the scythe attack
    static constexpr int Fire = 4;
    static constexpr int Hurt = 5; // and the vampire's flight
    static constexpr int Drop = 6;
};

} // namespace game
