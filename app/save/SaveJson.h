#pragma once
// The save tool's JSON form of a record: every field under its name, the list's capacity and
// version beside it, the library name, and the repairs applied on loading.
#include "game/save/nrbf/PlayerData.h"
#include "game/save/nrbf/Repair.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace gravemire_save {

nlohmann::ordered_json ToJson(const nrbf::PlayerData& record,
                              const std::vector<nrbf::Repair>& repairs);

// A record from a dump. Every field must be there with its type and range; null is accepted for
// the arrays and the list; "library", "lstStarstInLevels.capacity" and ".version" are optional
// and "repairs" is ignored. Throws std::runtime_error naming the key.
nrbf::PlayerData FromJson(const nlohmann::json& json);

} // namespace gravemire_save
