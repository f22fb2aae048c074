// gravemire-save: look into, check, rewrite, create and move save files ("PlayerSavefile.dat").
// Every failure prints one clear line and exits 1; an output file is written whole or not at all.
#include "app/save/SaveFiles.h"
#include "app/save/SaveJson.h"
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace gravemire_save;

// Caps the JSON text that import reads, at 1,048,576 bytes; save files have their own limit in
// Load.
constexpr std::size_t MAX_JSON_BYTES = 1024 * 1024;

constexpr const char* USAGE =
    "usage: gravemire-save COMMAND ...\n"
    "  dump FILE          print the record as the game loads it (after repairs) as JSON\n"
    "  check FILE         exit 0 if FILE is a readable save, else 1 with the reason\n"
    "  rewrite IN OUT     decode IN and encode it to OUT, without repairs\n"
    "  new OUT            write a new record to OUT\n"
    "  import JSON OUT    write the record of a dump to OUT\n";

// Returns the exit status, so a command can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "gravemire-save: %s\n", message.c_str());
    return 1;
}

// Decodes without repairing, which is what lets rewrite keep the record as it was stored. Dump and
// Check apply the repairs themselves afterwards. `out` is assigned only on success.
bool Load(const std::string& path, nrbf::PlayerData& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, nrbf::MAX_FILE_BYTES, bytes, error)) {
        return false;
    }
    nrbf::DecodeResult r = nrbf::Decode(bytes);
    if (!r) {
        error = path + ": not a readable save file: " + r.error.ToString();
        return false;
    }
    out = std::move(*r.record);
    return true;
}

// Encodes fully in memory before touching the disk, so a record that cannot be encoded leaves an
// existing file at `path` as it was. Returns the exit status.
int Store(const std::string& path, const nrbf::PlayerData& record) {
    std::vector<std::uint8_t> bytes;
    try {
        nrbf::Encode(record, bytes);
    } catch (const nrbf::EncodeError& e) {
        return Fail(path + ": " + e.what());
    }
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) {
        return Fail(error);
    }
    return 0;
}

int Dump(const std::string& path) {
    nrbf::PlayerData record;
    std::string error;
    if (!Load(path, record, error)) {
        return Fail(error);
    }
    // Has to come before ToJson: it changes the record in place, and the dump shows the result
    // together with the list of repairs.
    const std::vector<nrbf::Repair> repairs = nrbf::ApplyRepairs(record);
    // One field a line, arrays kept on theirs: a 100-entry stars list stays readable.
    const nlohmann::ordered_json j = ToJson(record, repairs);
    std::string text = "{\n";
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Dumping the key as a JSON string adds its quotes and any escapes. Called without an
        // indent, dump puts the whole value on one line.
        text += "  " + nlohmann::json(it.key()).dump() + ": " + it.value().dump();
        // JSON allows no comma after the last entry, so the final one gets only a line break.
        text += std::next(it) == j.end() ? "\n" : ",\n";
    }
    text += "}\n";
    std::fputs(text.c_str(), stdout);
    return 0;
}

// A save that needs repairs still counts as ok and exits 0; their names are added to the line. The
// file itself is not changed.
int Check(const std::string& path) {
    nrbf::PlayerData record;
    std::string error;
    if (!Load(path, record, error)) {
        return Fail(error);
    }
    const std::vector<nrbf::Repair> repairs = nrbf::ApplyRepairs(record);
    std::string line = path + ": ok";
    if (!repairs.empty()) {
        line += "; loading repairs";
        for (const nrbf::Repair& r : repairs) {
            line += " " + nrbf::RepairName(r);
        }
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

// `in` is read and closed before `out` is written, so both may name the same file.
int Rewrite(const std::string& in, const std::string& out) {
    nrbf::PlayerData record;
    std::string error;
    if (!Load(in, record, error)) {
        return Fail(error);
    }
    return Store(out, record);
}

// Nothing is written until the text has been parsed and every field accepted. The two handlers
// tell broken JSON from valid JSON that is not a dump; the library's exceptions do not derive from
// std::runtime_error, so neither handler hides the other.
int Import(const std::string& in, const std::string& out) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFile(in, MAX_JSON_BYTES, bytes, error)) {
        return Fail(error);
    }
    nrbf::PlayerData record;
    try {
        const nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end());
        record = FromJson(j);
    } catch (const nlohmann::json::exception& e) {
        return Fail(in + ": not valid JSON: " + e.what());
    } catch (const std::runtime_error& e) {
        return Fail(in + ": not a save dump: " + e.what());
    }
    return Store(out, record);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Counts the operands after the command: "rewrite IN OUT" is three arguments, so want(2)
    // holds.
    auto want = [&](std::size_t n) { return args.size() == n + 1; };
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // A known command with the wrong number of operands matches no branch and ends at the usage
    // text with status 1, like an unknown one.
    if (!args.empty()) {
        const std::string& cmd = args[0];
        if (cmd == "dump" && want(1)) {
            return Dump(args[1]);
        }
        if (cmd == "check" && want(1)) {
            return Check(args[1]);
        }
        if (cmd == "rewrite" && want(2)) {
            return Rewrite(args[1], args[2]);
        }
        if (cmd == "new" && want(1)) {
            // Takes the same path as rewrite and import, so an existing file is replaced.
            return Store(args[1], nrbf::PlayerData{});
        }
        if (cmd == "import" && want(2)) {
            return Import(args[1], args[2]);
        }
    }
    std::fputs(USAGE, stderr);
    return 1;
}
