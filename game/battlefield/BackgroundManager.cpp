/*
 * Keeps one background on show, chosen by index from a list of template names, and replaces the
 * old object when another is asked for.
 */
#include "game/battlefield/BackgroundManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

void BackgroundManager::SetBackground(int index) {
    if (BackgroundsPrefabs.empty()) {
        engine::Log::Error("BackgroundManager: no backgrounds to show");
        return;
    }
    if (index < 0 || index >= static_cast<int>(BackgroundsPrefabs.size())) {
        engine::Log::Error("BackgroundManager: no background at index %d; showing %s", index,
                           BackgroundsPrefabs.front().c_str());
        index = 0;
    }
    // A background destroyed elsewhere is built again even if the index is unchanged.
    if (current_ && index == currentIndex_ && !current_->destroyed())
        return;
    if (current_)
        engine().Destroy(current_);
    current_ = engine().Instantiate(BackgroundsPrefabs[static_cast<size_t>(index)],
                                    transform()->position(), transform());
    // After a failed build the index is -1 and current_ is null, so the next call tries again.
    currentIndex_ = current_ ? index : -1;
    if (!current_)
        engine::Log::Error("BackgroundManager: no template \"%s\"",
                           BackgroundsPrefabs[static_cast<size_t>(index)].c_str());
}

} // namespace game
