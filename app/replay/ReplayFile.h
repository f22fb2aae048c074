#pragma once
// The replay file (.gmr): how a run started and, frame by frame, the time and input the
// platform delivered, with the state hashes the run reached every CheckpointFrames frames.
//
// Layout (little-endian):
//   "GMREPLAY" u32 format-version u32 header-length u32 header-crc32  header
//   then chunks: u8 tag ('F' frames, 'E' end) u32 length u32 crc32  payload
// A frames chunk holds up to CheckpointFrames frames and ends with the checkpoint reached
// after its last frame. The end chunk (total frames) closes the file. A file written up to a
// chunk boundary and no further (the program died) is still readable: it is incomplete.
// Every length is bounded before anything is allocated for it.
#include "engine/Engine.h"
#include "engine/InputEvent.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app::replay {

constexpr uint32_t FormatVersion = 1;
constexpr int CheckpointFrames = 120; // 2 s at 60 frames per second
constexpr uint64_t MaxFileBytes = 64ull << 20;
constexpr uint32_t MaxHeaderBytes = 40u << 20;
constexpr uint32_t MaxChunkBytes = 1u << 20;
constexpr uint32_t MaxDataFileBytes = 8u << 20;
constexpr uint32_t MaxDataFiles = 64;
constexpr uint32_t MaxEventsPerFrame = 1024;
constexpr uint32_t MaxString = 4096;

// A file of the data folder as the run found it (save file, preferences, ...).
struct DataFile {
    std::string name;
    std::vector<uint8_t> bytes;
    bool operator==(const DataFile&) const = default;
};

struct Header {
    uint32_t formatVersion = FormatVersion;
    std::string programVersion;
    uint64_t seed = 1;
    std::string scene;
    std::string mode; // "", "endless", "story"
    int32_t level = -1;
    std::string popup;
    std::string character; // "" when the run named none, else its CharacterType number
    bool autoplay = false;
    bool windowed = false;
    int32_t width = 1280, height = 720; // the screen when the scene was built
    uint64_t dataHash = 0;              // of assets/data, to explain a divergence
    std::vector<DataFile> files;
    bool operator==(const Header&) const = default;
};

struct Checkpoint {
    int64_t frame = 0; // frames run when it was taken
    engine::Engine::StateParts parts;
    uint64_t state = 0; // Engine::StateHash, as the summary prints it
};

struct Frame {
    float dt = 0; // unscaled seconds, as the platform measured it
    std::vector<engine::InputEvent> events;
};

uint32_t Crc32(const uint8_t* p, size_t n);
// FNV-1a over the names and bytes of the files in dir (sorted by name); 0 if unreadable.
uint64_t HashFolder(const std::filesystem::path& dir);
// The regular files directly in dir, except names in skip. Files over MaxDataFileBytes are
// left out with a warning line in *warning.
std::vector<DataFile> SnapshotFolder(const std::filesystem::path& dir,
                                     const std::vector<std::filesystem::path>& skip,
                                     std::string* warning);

// Writes a replay as the run goes: frames are buffered and each chunk is written and flushed
// as its checkpoint is taken, so a crash loses at most the last two seconds.
class Writer {
public:
    ~Writer();
    // Creates the file (and its folder) and writes the header. False with a one-line reason.
    bool Open(const std::filesystem::path& path, const Header& header, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    // One frame: the delta it ran with and the input delivered before it.
    void AddFrame(float dt, const engine::InputEvent* events, size_t count);
    // Call after the frame ran; writes the chunk when it is full.
    void AfterFrame(const engine::Engine& e);
    // Writes what is buffered, with a checkpoint of e, and the end record; closes the file.
    void Finish(const engine::Engine& e);
    const std::filesystem::path& path() const { return path_; }
    int64_t frames() const { return frames_; }

private:
    void WriteChunk(uint8_t tag, const std::vector<uint8_t>& payload);
    void FlushFrames(const engine::Engine& e);
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::vector<uint8_t> chunk_;
    std::vector<uint8_t> framesOut_;
    int chunkFrames_ = 0;
    int64_t frames_ = 0;
    float lastDt_ = -1;
    bool frameOpen_ = false; // added, not yet run
    bool failed_ = false;
};

// Reads and checks a whole replay file before anything is played.
class Reader {
public:
    // Null with a one-line error naming the file and what is wrong.
    static std::unique_ptr<Reader> Open(const std::filesystem::path& path, std::string* error);
    // From bytes already read (tests); name is used in messages.
    static std::unique_ptr<Reader> FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                             std::string* error);

    const Header& header() const { return header_; }
    int64_t frameCount() const { return totalFrames_; }
    // False when the file stops at a chunk boundary without its end record.
    bool complete() const { return complete_; }
    size_t checkpointCount() const { return checkpoints_; }

    // The next frame, false after the last one.
    bool Next(Frame& out);
    // The checkpoint taken after the frame Next just gave, or null.
    const Checkpoint* CheckpointHere() const { return atCheckpoint_ ? &checkpoint_ : nullptr; }
    int64_t framesRead() const { return framesRead_; }

private:
    Reader() = default;
    bool Validate(std::string* error);
    std::vector<uint8_t> bytes_;
    std::string name_;
    Header header_;
    size_t firstChunk_ = 0;
    int64_t totalFrames_ = 0;
    size_t checkpoints_ = 0;
    bool complete_ = false;

    // play cursor
    size_t chunkPos_ = 0; // next chunk
    size_t framePos_ = 0, frameEnd_ = 0;
    int64_t chunkLeft_ = 0;
    int64_t framesRead_ = 0;
    float lastDt_ = -1;
    Checkpoint checkpoint_;
    bool atCheckpoint_ = false;
};

// One line saying where replayed state first differs from the recorded checkpoint, or "".
std::string CompareCheckpoint(const Checkpoint& recorded, const engine::Engine& e);

} // namespace app::replay
