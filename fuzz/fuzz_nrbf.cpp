// Any input: the decoder returns a record or an error inside the input, never crashes, hangs or
// allocates without bound. Whatever decodes must encode, decode back to the same record and encode
// to the same bytes again; its repaired form must survive the same trip.
#include "game/save/nrbf/Codec.h"
#include "game/save/nrbf/Repair.h"

#include <cstdio>
#include <cstdlib>

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_nrbf: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nrbf::DecodeResult r = nrbf::Decode({data, size});
    if (!r) {
        Check(r.error.offset <= size, "error offset past the input");
        Check(!r.error.message.empty(), "error without a message");
        return 0;
    }
    const std::vector<std::uint8_t> bytes = nrbf::Encode(*r.record);
    const nrbf::DecodeResult again = nrbf::Decode(bytes);
    Check(static_cast<bool>(again), "encoded record does not decode");
    Check(*again.record == *r.record, "re-decoded record differs");
    Check(nrbf::Encode(*again.record) == bytes, "second encoding differs");

    nrbf::PlayerData repaired = *r.record;
    nrbf::ApplyRepairs(repaired);
    Check(nrbf::ApplyRepairs(repaired).empty(), "repairs are not idempotent");
    const nrbf::DecodeResult loaded = nrbf::Decode(nrbf::Encode(repaired));
    Check(loaded && *loaded.record == repaired, "repaired record does not round-trip");
    return 0;
}
