#pragma once
// Skeleton files loaded once and shared: every SkeletonAnimation made from the same file uses
// one SkeletonData (so changes game code makes to it, such as an animation's duration, reach
// every instance, as the data is one asset).
#include "engine/skeleton/SkeletonData.h"

#include <filesystem>
#include <memory>

namespace engine::SkeletonCache {

// The data of the file, loading it on first use; a bad file throws DataError (nothing is
// cached for it, so a fixed file loads on the next call).
std::shared_ptr<SkeletonData> Get(const std::filesystem::path& file);
// Starts reading every skeleton file of folder (*.json) on a few worker threads, so that the
// scene that needs them finds them parsed or being parsed; Get waits for a file still being
// read and throws its DataError as a load of its own would. Returns the files queued.
int Prefetch(const std::filesystem::path& folder);
// Forgets every cached file (instances keep theirs alive), after the reads under way.
void Clear();
int Size();

} // namespace engine::SkeletonCache
