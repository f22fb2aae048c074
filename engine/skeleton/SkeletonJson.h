#pragma once
// Loads our skeleton files (assets/skeletons/*.json; the format is in README.md beside this
// file). Validation is strict: an unknown key, a missing key, a bad number, a duplicate name,
// a reference to an unknown bone, slot, skin, attachment, event or animation throws DataError
// naming the file, the path to the value and the item it belongs to, e.g.
//   "dummy.json: slots[3].bone: unknown bone 'brazo' (in slot 'mano')".
#include "engine/skeleton/SkeletonData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::SkeletonJson {

// Reads and parses a file; the file name (without folders) names it in messages.
std::shared_ptr<SkeletonData> Load(const std::filesystem::path& path);
// Parses text; fileName is used in messages and, without its extension, as the default name.
std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& fileName);

} // namespace engine::SkeletonJson
