#include "engine/skeleton/SkeletonCache.h"

#include "engine/skeleton/SkeletonJson.h"

#include <map>
#include <string>

namespace engine::SkeletonCache {

namespace {
std::map<std::string, std::shared_ptr<SkeletonData>, std::less<>>& Files() {
    static std::map<std::string, std::shared_ptr<SkeletonData>, std::less<>> files;
    return files;
}
} // namespace

std::shared_ptr<SkeletonData> Get(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    auto& files = Files();
    if (auto it = files.find(key); it != files.end())
        return it->second;
    auto data = SkeletonJson::Load(file);
    files.emplace(key, data);
    return data;
}

void Clear() {
    Files().clear();
}

int Size() {
    return static_cast<int>(Files().size());
}

} // namespace engine::SkeletonCache
