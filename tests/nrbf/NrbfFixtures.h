#pragma once
// The reference save files (written by a real .NET writer) and the value listings beside them.
#include "game/save/nrbf/PlayerData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nrbftest {

std::vector<std::uint8_t> ReadBytes(const std::string& path);
// tests/data/nrbf/<name>
std::vector<std::uint8_t> Fixture(const std::string& name);
// The name=value lines of tests/data/nrbf/<name>, in order, comments left out.
std::vector<std::pair<std::string, std::string>> Listing(const std::string& name);

// A field as the listings write it: "1,0,2", "true,false", "<absent>", "null";
// "lstStarstInLevels.capacity" and ".version" give the list's backing array length and version.
std::string ListingValue(const nrbf::PlayerData& record, const std::string& key);

// Replaces bytes at `offset` (the test's own corruption helper).
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  const std::vector<std::uint8_t>& with);

} // namespace nrbftest
