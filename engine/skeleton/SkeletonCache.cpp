/*
 * Keeps one shared SkeletonData per file path and can parse files ahead on worker threads.
 * Prefetch puts a future in loading and its promise in queue, workers fulfil the promises, and Get
 * moves a result from loading to files when it is first asked for. One mutex guards the maps, the
 * queue, the worker list and the busy count; parsing and waiting happen outside it, so a slow file
 * does not hold up the others.
 */
#include "engine/skeleton/SkeletonCache.h"

#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::SkeletonCache {

namespace {

namespace fs = std::filesystem;
using Data = std::shared_ptr<SkeletonData>;

struct Cache {
    std::mutex mutex;
    std::map<std::string, Data, std::less<>> files;
    // Files being read by the prefetch workers, and those still waiting for one.
    std::map<std::string, std::shared_future<Data>, std::less<>> loading;
    std::deque<std::pair<fs::path, std::promise<Data>>> queue;
    std::vector<std::thread> workers; // joined at Clear and at exit
    size_t busy = 0;                  // workers not yet out of work

    // Joins the workers first: they write into the maps above.
    ~Cache() { Join(); }
    void Join() {
        // The threads are swapped out and joined with the mutex free, since a worker must lock it
        // to find the queue empty and leave.
        std::vector<std::thread> done;
        {
            std::lock_guard lock(mutex);
            done.swap(workers);
        }
        for (std::thread& t : done)
            t.join();
    }
    void Work() {
        for (;;) {
            std::pair<fs::path, std::promise<Data>> job;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) {
                    // Counted down under the same lock that saw the queue empty, so Prefetch
                    // either finds this worker gone or leaves its job where a worker will still
                    // look.
                    --busy;
                    return;
                }
                job = std::move(queue.front());
                queue.pop_front();
            }
            try {
                job.second.set_value(SkeletonJson::Load(job.first));
            } catch (...) {
                job.second.set_exception(std::current_exception());
            }
        }
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Purely textual: a/./b.json and a/b.json share a key, but a relative and an absolute path to one
// file do not.
std::string KeyOf(const fs::path& file) {
    return file.lexically_normal().string();
}

} // namespace

std::shared_ptr<SkeletonData> Get(const std::filesystem::path& file) {
    const std::string key = KeyOf(file);
    Cache& c = TheCache();
    std::shared_future<Data> pending;
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.files.find(key); it != c.files.end())
            return it->second;
        if (auto it = c.loading.find(key); it != c.loading.end())
            pending = it->second;
    }
    Data data;
    try {
        data = pending.valid() ? pending.get() : SkeletonJson::Load(file);
    } catch (...) {
        // Nothing is kept for a bad file: the next call reads it again.
        std::lock_guard lock(c.mutex);
        c.loading.erase(key);
        throw;
    }
    std::lock_guard lock(c.mutex);
    c.loading.erase(key);
    // If two threads loaded the same file at once, emplace keeps the first and both return it.
    return c.files.emplace(key, std::move(data)).first->second;
}

int Prefetch(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json")
            files.push_back(it->path());
    // Largest first: the longest parse starts at once.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        std::error_code e1, e2;
        return fs::file_size(a, e1) > fs::file_size(b, e2);
    });
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    int queued = 0;
    for (const fs::path& f : files) {
        const std::string key = KeyOf(f);
        if (c.files.contains(key) || c.loading.contains(key))
            continue;
        std::promise<Data> promise;
        c.loading.emplace(key, promise.get_future().share());
        c.queue.emplace_back(f, std::move(promise));
        ++queued;
    }
    // hardware_concurrency may return 0, hence the floor of 2. With 10 files queued and 8 cores
    // want is min(10, 7, 4) = 4; with 2 cores it is 1.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t want = std::min<size_t>({c.queue.size(), cores - 1, 4});
    for (; c.busy < want; ++c.busy)
        c.workers.emplace_back([&c] { c.Work(); });
    return queued;
}

void Clear() {
    Cache& c = TheCache();
    c.Join();
    std::lock_guard lock(c.mutex);
    c.files.clear();
    c.loading.clear();
}

int Size() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    // Prefetched files that Get has not asked for are still in loading and are not counted.
    return static_cast<int>(c.files.size());
}

} // namespace engine::SkeletonCache
