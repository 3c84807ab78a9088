/*
 * Converts between WAV bytes and clips. Load reads a whole file and hands the bytes to Parse,
 * which first walks the chunk list, then checks the format, and only then decodes the samples. A
 * failed check goes through Refuse, which logs the fault and yields null. Save goes the other way,
 * building a 44-byte header and the samples in memory before handing them over in a single write.
 */
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Building values byte by byte reads little-endian data on any host and at any alignment.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Each byte is widened before shifting, because a top byte of 128 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Only the low 16 bits are written; Put32 relies on this order to put the low half first.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::unique_ptr<AudioClip> Refuse(const std::string& source, const std::string& fault) {
    Log::Error("Cannot read sound " + source + ": " + fault);
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioClip> WavFile::Parse(std::span<const std::uint8_t> bytes, const std::string& source) {
    // The 12 bytes are "RIFF", a size and "WAVE". The size is not checked; the walk is bounded by
    // the actual byte count.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Refuse(source, "not a WAV file (no RIFF/WAVE header)");
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t at = 12;
    // Each chunk starts with a 4-byte name and a 4-byte size. Fewer than 8 bytes left over at the
    // end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that body is within the bytes, so the subtraction cannot
        // wrap, whereas adding a huge size to body could on a 32-bit size_t. An overrunning data
        // chunk is refused too, just with its own message.
        if (size > bytes.size() - body) {
            // Some writers leave a streaming size in the data chunk; nothing else may overrun.
            if (std::memcmp(chunk, "data", 4) != 0)
                return Refuse(source, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                                          "' runs past the end of the file");
            return Refuse(source, "data chunk of " + std::to_string(size) + " bytes, but only " +
                                      std::to_string(bytes.size() - body) + " follow (file truncated?)");
        }
        // The first fmt and the first data chunk count; repeats and chunks of other kinds are
        // stepped over.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt) {
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = chunk + 8;
            dataSize = size;
        }
        // A 5-byte chunk at offset 12 has its body at 20 and the next chunk at 26. If the final
        // pad byte is absent, this lands one past the end and the loop stops.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // The format is examined only after the walk, so fmt and data may come in either order.
    if (!fmt) return Refuse(source, "no fmt chunk");
    // The fields read below reach up to byte 15 of the chunk.
    if (fmtSize < 16) return Refuse(source, "fmt chunk of " + std::to_string(fmtSize) + " bytes is too short");
    std::uint16_t format = U16(fmt);
    const int channels = U16(fmt + 2);
    const std::uint32_t rate = U32(fmt + 4);
    const int blockAlign = U16(fmt + 12);
    const int bits = U16(fmt + 14);
    // An extensible chunk shorter than 40 bytes keeps its tag and is refused below as an
    // unsupported format.
    if (format == formatExtensible && fmtSize >= 40) format = U16(fmt + 24);  // the sub-format GUID's first field
    if (format == formatFloat) return Refuse(source, "float samples are not supported (only 16-bit PCM)");
    if (format != formatPcm) return Refuse(source, "compression format " + std::to_string(format) + " (only 16-bit PCM)");
    if (bits != 16) return Refuse(source, std::to_string(bits) + "-bit samples (only 16-bit PCM)");
    if (channels != 1 && channels != 2) return Refuse(source, std::to_string(channels) + " channels (only mono or stereo)");
    // The upper bound also keeps the later cast to int in range.
    if (rate == 0 || rate > 768000) return Refuse(source, "sample rate " + std::to_string(rate) + " Hz");
    // Passing this check leaves blockAlign at 2 or 4, so the modulo on the data size cannot divide
    // by zero.
    if (blockAlign != channels * 2)
        return Refuse(source, "block size " + std::to_string(blockAlign) + " does not fit " + std::to_string(channels) +
                                  " channels of 16 bits");
    if (!data) return Refuse(source, "no data chunk");
    // Six bytes of stereo would be one and a half frames, for example, and are refused.
    if (dataSize % static_cast<std::uint32_t>(blockAlign) != 0)
        return Refuse(source, "data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of frames");
    std::vector<std::int16_t> samples(dataSize / 2);
    // The cast restores the sign: bytes FF FF become -1. Samples are copied, so the clip does not
    // depend on the caller's bytes.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
    // A source of "sounds/coin.wav" names the clip "coin".
    std::string name = std::filesystem::path(source).stem().string();
    return AudioClip::FromInt16(std::move(name), channels, static_cast<int>(rate), std::move(samples));
}

std::unique_ptr<AudioClip> WavFile::Load(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return Refuse(source, std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0) bytes.insert(bytes.end(), block, block + n);
    // fread returns 0 both at the end of the file and on an error, so the stream has to be asked
    // which it was, before it is closed.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return Refuse(source, "read error");
    auto clip = Parse(bytes, source);
    // Parse leaves the path unset, since its source need not be a file.
    if (clip) clip->path = source;
    return clip;
}

bool WavFile::Save(const AudioClip& clip, const std::filesystem::path& file) {
    const std::vector<std::int16_t> samples = clip.ToInt16();
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data header make 36. A mono clip of 100 samples has 200 data bytes, a size of 236
    // and a file of 244 bytes.
    Put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, formatPcm);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4. Parse insists on
    // the second value when reading the file back.
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // Two bytes per sample keep this size even, so no pad byte is needed.
    Put32(out, dataSize);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));

    const std::string name = file.string();
    std::string error;
    if (!AtomicFile::Write(file, {reinterpret_cast<const char*>(out.data()), out.size()}, error)) {
        Log::Error("Cannot write sound " + name + ": " + error);
        return false;
    }
    return true;
}

}  // namespace platform
