/*
 * Walks a font's bytes in five stages, namely table directory, metrics, character map, glyph
 * outlines and kerning, and stops at the first fault with a message in words. The order matters:
 * the directory fills the table map the later stages look in, the metrics give the glyph count and
 * location format, and the character map gives the glyphs whose outlines and kerning are then
 * read. Reads go through bounded views that share one flag, which the stages test before they rely
 * on what was read. The outline walk also queues glyph boxes that are too small, and WidenBoxes
 * later writes these into the same bytes.
 */
#include "frontend/gl/TrueTypeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace frontend {

namespace {

// A part of the file: reads outside it give 0 and set the shared `bad` flag, so a
// walk can read on and be judged once at its end.
class Bytes {
public:
    // Does not test the range itself: `start` and `length` must already lie inside the file.
    // Directory proves this for tables, CheckGlyph for single glyphs.
    Bytes(std::span<const std::uint8_t> file, std::uint64_t start, std::uint64_t length, bool& badFlag)
        : data(file.data() + start), size(length), bad(&badFlag) {}

    std::uint64_t length() const { return size; }
    // Compares by subtraction so that a huge `at` cannot wrap round. With size 10, at 8 and n 4, 4
    // > 10 - 8 sets the flag. Asking for 0 bytes exactly at the end passes.
    bool Has(std::uint64_t at, std::uint64_t n) const {
        if (at > size || n > size - at) {
            *bad = true;
            return false;
        }
        return true;
    }
    std::uint8_t U8(std::uint64_t at) const { return Has(at, 1) ? data[at] : 0; }
    std::int8_t S8(std::uint64_t at) const { return static_cast<std::int8_t>(U8(at)); }
    std::uint16_t U16(std::uint64_t at) const {
        return Has(at, 2) ? static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]) : 0;
    }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const {
        // One test covers all four bytes, so the two inner reads cannot fail. The high half is
        // widened before the shift to keep it out of an int's sign bit.
        return Has(at, 4) ? (static_cast<std::uint32_t>(U16(at)) << 16) | U16(at + 2) : 0;
    }
    /// The rest from `at`; empty (and bad) past the end.
    Bytes From(std::uint64_t at) const {
        // The copy keeps the same flag pointer, so an overrun through the smaller view still marks
        // the whole check as bad.
        Bytes b = *this;
        if (!Has(at, 0)) at = size;
        b.data += at;
        b.size -= at;
        return b;
    }

private:
    const std::uint8_t* data;
    std::uint64_t size;
    // Points at the Checker's own flag, which is why const reads can set it and why a view must
    // not outlive its Checker.
    bool* bad;
};

// Takes the bytes from the highest down, so 0x676C7966 gives "glyf". Unprintable bytes become '?'
// because the result also goes into fault messages.
std::string Tag(std::uint32_t t) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((t >> shift) & 0xFF);
        s += c >= 32 && c < 127 ? c : '?';
    }
    return s;
}

// Bounds of a glyph's coordinates, in font units.
struct Extent {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    void Add(double x, double y) {
        // The first point sets both corners; starting from the zero defaults would stretch every
        // extent to the origin.
        if (!any) x0 = x1 = x, y0 = y1 = y, any = true;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// What the check found of a glyph: where its points lie (for the box they must keep
// to), and where every coordinate stb keeps for it lies (the points, control points
// and the zeros of straight lines, after a component's move), which must fit 16 bits.
struct GlyphFacts {
    // `busy` marks a glyph whose components are still being walked, `done` one whose facts are
    // final. Meeting a busy glyph again means a cycle.
    bool busy = false, done = false;
    Extent points, coords;
    std::uint64_t pointCount = 0;
};

// Glyphs of more points than this are refused: a component used a hundred times in
// a glyph used a hundred times makes a glyph too big to draw in a frame.
constexpr std::uint64_t mostPoints = 1u << 16;
// A baked glyph is at depth 0, so a component first reached at depth 17 is refused. This also
// bounds the recursion of CheckGlyph and Components.
constexpr int deepestComponents = 16;

class Checker {
public:
    Checker(std::span<const std::uint8_t> f, bool checksums) : file(f), sums(checksums) {}

    // A file of exactly the limit passes. The && chain keeps a stage from running on the results
    // of one that failed.
    bool Run(TrueTypeCheck::Font& font) {
        if (file.size() > TrueTypeCheck::largestFile) return Fail("is larger than " +
                                                                  std::to_string(TrueTypeCheck::largestFile >> 20) + " MB");
        return Directory() && Metrics() && CharacterMap(font) && Glyphs(font) && Kerning(font);
    }

    std::string fault;

private:
    // Both come from 32-bit fields but are held in 64 bits, so that offsets added to them cannot
    // wrap.
    struct Table {
        std::uint64_t offset = 0, length = 0;
    };

    // Returns false in every case, so a stage can record its reason and leave in one statement.
    bool Fail(std::string why) {
        fault = std::move(why);
        return false;
    }
    Bytes View(const Table& t) { return Bytes(file, t.offset, t.length, bad); }
    // Gives null for an absent table. The seven tables Directory insists on are dereferenced later
    // without a test; 'GPOS' and 'kern' are optional and must be tested.
    const Table* Find(const char* tag) const {
        const auto it = tables.find(tag);
        return it == tables.end() ? nullptr : &it->second;
    }

    bool Directory() {
        if (file.size() < 12) return Fail("is too short to be a font (" + std::to_string(file.size()) + " bytes)");
        const Bytes all(file, 0, file.size(), bad);
        const std::uint32_t kind = all.U32(0);
        if (kind == 0x4F54544F) return Fail("has PostScript (CFF) outlines; only TrueType outlines are read");
        if (kind == 0x74746366) return Fail("is a font collection, not a single font");
        if (kind != 0x00010000 && kind != 0x74727565) return Fail("is not a TrueType font");
        const std::uint64_t count = all.U16(4);
        // The header takes 12 bytes and each entry 16, so 10 tables end at 172. Proving this once
        // keeps every entry read in the loop inside the file.
        const std::uint64_t directoryEnd = 12 + 16 * count;
        if (directoryEnd > file.size())
            return Fail("lists " + std::to_string(count) + " tables, but the file ends in their directory");
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t entry = 12 + 16 * i;
            const std::string tag = Tag(all.U32(entry));
            Table t{all.U32(entry + 8), all.U32(entry + 12)};
            // stb takes a table at offset 0 for a missing one; the directory is there anyway.
            if (t.offset < directoryEnd || t.offset > file.size() || t.length > file.size() - t.offset)
                return Fail("has its '" + tag + "' table at " + std::to_string(t.offset) + " (" +
                            std::to_string(t.length) + " bytes), outside the file of " + std::to_string(file.size()) +
                            " bytes");
            // Must follow the range test above, because Sum indexes the file directly and not
            // through a checked view.
            if (sums && Sum(t, tag == "head") != all.U32(entry + 4))
                return Fail("has a damaged '" + tag + "' table (its checksum does not match)");
            tables.emplace(tag, t);  // stb reads the first of a tag
        }
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"})
            if (!Find(tag)) return Fail(std::string("has no '") + tag + "' table");
        return true;
    }

    // The table's checksum: its big-endian words summed, the last padded with zeros;
    // in 'head' the whole file's adjustment (at 8) counts as zero.
    std::uint32_t Sum(const Table& t, bool head) const {
        // The unsigned sum is meant to wrap modulo 2^32.
        std::uint32_t sum = 0;
        // A table of 6 bytes gives two words, the second made of its last two bytes and two zeros.
        for (std::uint64_t at = 0; at < t.length; at += 4) {
            std::uint32_t word = 0;
            for (std::uint64_t k = 0; k < 4; ++k)
                word = word << 8 | (at + k < t.length ? file[t.offset + at + k] : 0u);
            if (!(head && at == 8)) sum += word;
        }
        return sum;
    }

    bool Metrics() {
        // The length tests that follow cover the highest field read from each: bytes 50-51 of
        // 'head', 34-35 of 'hhea' and 4-5 of 'maxp'.
        const Bytes head = View(*Find("head")), hhea = View(*Find("hhea")), maxp = View(*Find("maxp"));
        if (head.length() < 54) return Fail("has a 'head' table too short to read");
        if (hhea.length() < 36) return Fail("has an 'hhea' table too short to read");
        if (maxp.length() < 6) return Fail("has a 'maxp' table too short to read");
        locFormat = head.U16(50);
        if (locFormat > 1) return Fail("gives glyph locations in an unknown format (" + std::to_string(locFormat) + ")");
        glyphCount = maxp.U16(4);
        if (glyphCount == 0) return Fail("has no glyphs");
        // Descent is normally negative, so ascent 800 and descent -200 give 1000. stb divides by
        // this height when it scales to a pixel size, so zero must not pass.
        lineHeight = hhea.S16(4) - hhea.S16(6);
        if (lineHeight <= 0) return Fail("has no height (ascent " + std::to_string(hhea.S16(4)) + ", descent " +
                                         std::to_string(hhea.S16(6)) + ")");
        // Glyphs past the last full entry share its advance width, so there must be at least one.
        // The upper limit also keeps the subtraction in the 'hmtx' test from wrapping.
        const std::uint64_t longMetrics = hhea.U16(34);
        if (longMetrics == 0 || longMetrics > glyphCount)
            return Fail("gives " + std::to_string(longMetrics) + " advance widths for " + std::to_string(glyphCount) +
                        " glyphs");
        // A full entry is 4 bytes and each remaining glyph has a 2-byte bearing: 100 glyphs with
        // 98 full entries need 392 + 4 = 396 bytes.
        if (Find("hmtx")->length < 4 * longMetrics + 2 * (glyphCount - longMetrics))
            return Fail("has an 'hmtx' table too short for its glyphs");
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        // For 100 glyphs that is 202 bytes in the short format and 404 in the long one. Locate
        // relies on it.
        if (Find("loca")->length < (glyphCount + 1) * (locFormat ? 4u : 2u))
            return Fail("has a 'loca' table too short for its " + std::to_string(glyphCount) + " glyphs");
        return true;
    }

    // Which map stb picks (the last Unicode one), then each baked character through it.
    bool CharacterMap(TrueTypeCheck::Font& font) {
        const Bytes cmap = View(*Find("cmap"));
        const std::uint64_t count = cmap.U16(2);
        if (bad || 4 + 8 * count > cmap.length()) return Fail("has a character map directory past its table");
        std::uint64_t chosen = 0;
        bool found = false;
        // Does not stop at a match, so a later Unicode record replaces an earlier one. Stopping
        // early would check a different map from the one stb uses.
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t record = 4 + 8 * i;
            const std::uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = cmap.U32(record + 4), found = true;
        }
        if (!found) return Fail("has no Unicode character map");
        // Leaves room for at least the format word. The view made next runs to the end of 'cmap',
        // not to the length the map gives for itself.
        if (chosen + 4 > cmap.length()) return Fail("has its character map outside its 'cmap' table");
        const Bytes map = cmap.From(chosen);
        const std::uint16_t format = map.U16(0);
        if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13)
            return Fail("has a character map of format " + std::to_string(format) + ", which is not read");
        // Groups start at byte 16 and take 12 bytes each. The product is made in 64 bits since the
        // count can be any 32-bit value; a map too short to hold the count fails here too.
        if ((format == 12 || format == 13) && 16 + 12 * static_cast<std::uint64_t>(map.U32(12)) > map.length())
            return Fail("has a character map whose groups run past its table");
        font.glyphs.assign(TrueTypeCheck::charCount, 0);
        for (int c = 0; c < TrueTypeCheck::charCount; ++c) {
            // A character the map lacks comes back as glyph 0, which is accepted and later checked
            // like any other glyph.
            const std::int64_t glyph = Lookup(map, format, TrueTypeCheck::firstChar + c);
            if (bad) return Fail("has a character map that points outside its table");
            // Every index kept in `font.glyphs` passes this test first; Locate and the 16-bit
            // packing of kerning pairs depend on it.
            if (glyph < 0 || glyph >= static_cast<std::int64_t>(glyphCount)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", TrueTypeCheck::firstChar + c);
                return Fail(std::string("maps ") + code + " to glyph " + std::to_string(glyph) + " of " +
                            std::to_string(glyphCount));
            }
            font.glyphs[static_cast<std::size_t>(c)] = static_cast<int>(glyph);
        }
        return true;
    }

    // stb's lookup, read for read.
    static std::int64_t Lookup(const Bytes& map, std::uint16_t format, int cp) {
        const auto code = static_cast<std::uint32_t>(cp);
        if (format == 0) {
            const std::int64_t bytes = map.U16(2);
            // `bytes` is signed so that a length below 6 makes the limit negative and the answer
            // 0. A length of 262 covers codes 0 to 255.
            return cp < bytes - 6 ? map.U8(6 + code) : 0;
        }
        if (format == 6) {
            const std::uint32_t first = map.U16(6), count = map.U16(8);
            return code >= first && code < first + count ? map.U16(10 + (code - first) * 2) : 0;
        }
        if (format == 4) {
            // The file stores these counts doubled, hence the halving. Four arrays follow, each of
            // `segments` 16-bit entries: ends at 14, then after a 2-byte gap starts, deltas and
            // range offsets.
            const std::uint64_t segments = map.U16(6) >> 1;
            std::uint64_t searchRange = map.U16(8) >> 1;
            std::uint16_t entrySelector = map.U16(10);
            const std::uint64_t rangeShift = map.U16(12) >> 1;
            const std::uint64_t endCount = 14;
            std::uint64_t search = endCount;
            if (code >= map.U16(search + rangeShift * 2)) search += rangeShift * 2;
            // Steps back one entry so that adding a step of k entries lands on the last end code
            // of that block; the +2 after the loop undoes it.
            search -= 2;
            // Looks for the first segment whose end is not below the code. With 4 segments,
            // searchRange 4 and entrySelector 2, a code above the first three ends moves 12 to 16
            // to 18, then 20, which is item 3. The steps come from the file, so wrong ones may run
            // outside the map, where the reads set the flag.
            while (entrySelector) {
                searchRange >>= 1;
                if (code > map.U16(search + searchRange * 2)) search += searchRange * 2;
                --entrySelector;
            }
            search += 2;
            const auto item = static_cast<std::uint16_t>((search - endCount) >> 1);
            const std::uint16_t start = map.U16(14 + segments * 2 + 2 + 2u * item);
            const std::uint16_t last = map.U16(endCount + 2u * item);
            // The search only looks at end codes, so a code in the gap before the segment still
            // has to be turned away here.
            if (code < start || code > last) return 0;
            const std::uint16_t offset = map.U16(14 + segments * 6 + 2 + 2u * item);
            // The sum wraps at 16 bits, which lets a delta lower the number: code 65 with delta
            // -29 gives glyph 36.
            if (offset == 0) return static_cast<std::uint16_t>(code + static_cast<std::uint32_t>(map.S16(14 + segments * 4 + 2 + 2u * item)));
            // A nonzero offset counts from the position of its own entry in the range offset
            // array, which is why that entry's address is part of the sum.
            return map.U16(offset + (code - start) * 2 + 14 + segments * 6 + 2 + 2u * item);
        }
        // 12 or 13: the group count was checked against the table.
        std::int64_t low = 0, high = map.U32(12);
        while (low < high) {
            const std::int64_t mid = low + ((high - low) >> 1);
            const std::uint64_t group = 16 + static_cast<std::uint64_t>(mid) * 12;
            const std::uint32_t startChar = map.U32(group), endChar = map.U32(group + 4);
            if (code < startChar) {
                high = mid;
            } else if (code > endChar) {
                low = mid + 1;
            } else {
                const std::uint32_t startGlyph = map.U32(group + 8);
                // Format 12 numbers a group's glyphs in a row: a group from code 65 at glyph 36
                // gives 38 for code 67. Format 13 gives the whole group one glyph. The 64-bit sum
                // keeps an overlarge start glyph from wrapping into range.
                return format == 12 ? static_cast<std::int64_t>(startGlyph) + (code - startChar) : startGlyph;
            }
        }
        return 0;
    }

    bool Glyphs(TrueTypeCheck::Font& checked) {
        result = &checked;
        // Many characters may share a glyph; the repeats return at once through `done`, so a
        // glyph's box is queued once at most.
        for (int glyph : checked.glyphs)
            if (!CheckGlyph(glyph, 0)) return false;
        return true;
    }

    // Where glyph `glyph` lies in 'glyf', as stb finds it; false for an empty one.
    bool Locate(int glyph, std::uint64_t& start, std::uint64_t& end) {
        // Needs a glyph below `glyphCount`. It does not judge the order of the two offsets;
        // CheckGlyph refuses a start after its end.
        const Bytes loca = View(*Find("loca"));
        const auto g = static_cast<std::uint64_t>(glyph);
        // The short format stores half the offset, so 50 means byte 100.
        start = locFormat ? loca.U32(g * 4) : loca.U16(g * 2) * 2u;
        end = locFormat ? loca.U32(g * 4 + 4) : loca.U16(g * 2 + 2) * 2u;
        return start != end;
    }

    bool GlyphFault(int glyph, const std::string& what) { return Fail("has glyph " + std::to_string(glyph) + " " + what); }

    // Checks a glyph and, through Components, everything it is built from, depth first. The facts
    // are stored by glyph, so a part shared by many accented letters is walked once.
    bool CheckGlyph(int glyph, int depth) {
        GlyphFacts& facts = glyphFacts[glyph];
        if (facts.done) return true;
        if (facts.busy) return GlyphFault(glyph, "made of itself");
        if (depth > deepestComponents) return GlyphFault(glyph, "nested too deep in components");
        // Must be set before the descent, so that a component leading back here is caught. An
        // early return leaves it set, which does no harm because the whole check ends with it.
        facts.busy = true;
        std::uint64_t start = 0, end = 0;
        // An empty glyph skips the block and is marked done with no extent and no points.
        if (Locate(glyph, start, end)) {
            const Table& glyf = *Find("glyf");
            // Has to come before the view is made, since Bytes does not test its own range.
            if (start > end || end > glyf.length) return GlyphFault(glyph, "outside the 'glyf' table");
            if (end - start < 10) return GlyphFault(glyph, "too short for its header");
            const Bytes data(file, glyf.offset + start, end - start, bad);
            const std::int16_t contours = data.S16(0);
            const Extent box{static_cast<double>(data.S16(2)), static_cast<double>(data.S16(4)),
                             static_cast<double>(data.S16(6)), static_cast<double>(data.S16(8)), true};
            // stb sizes even an outline-less glyph's bitmap by its box.
            if (box.x0 > box.x1 || box.y0 > box.y1) return GlyphFault(glyph, "with an inside-out box");
            // A contour count of zero is accepted with the header alone, and leaves the facts
            // without points.
            const bool read = contours > 0 ? SimpleGlyph(glyph, data, contours) : contours < 0 ? Components(glyph, data, depth) : true;
            if (!read) return false;
            GlyphFacts& f = glyphFacts[glyph];  // the map may have grown
            // stb sizes the glyph's bitmap by its box, and its rasteriser asserts on an
            // outline above the bitmap's top: a box that does not hold all the points stb
            // makes (its components' moves included) is widened to hold them.
            if (f.points.any && (f.points.x0 < box.x0 || f.points.x1 > box.x1 || f.points.y0 < box.y0 ||
                                 f.points.y1 > box.y1)) {
                // Clamps before the cast, because converting a double outside the range of the
                // integer type is undefined.
                auto unit = [](double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); };
                // The box follows the 2-byte contour count. Its position is counted from the start
                // of the file, as WidenBoxes expects. Taking the min and max with the old box
                // means it can only grow.
                result->boxes.push_back({glyf.offset + start + 2, unit(std::min(box.x0, f.points.x0)),
                                      unit(std::min(box.y0, f.points.y0)), unit(std::max(box.x1, f.points.x1)),
                                      unit(std::max(box.y1, f.points.y1))});
            }
        }
        GlyphFacts& f = glyphFacts[glyph];
        f.busy = false;
        f.done = true;
        return true;
    }

    // Reads the parts in the order they are stored: contour ends, instructions (skipped), flags,
    // all x steps, then all y steps. `at` carries over from one to the next, so a wrong size in
    // one would shift everything after it. Needs `contours` above zero.
    bool SimpleGlyph(int glyph, const Bytes& data, int contours) {
        std::vector<std::uint16_t> ends(static_cast<std::size_t>(contours));
        for (int k = 0; k < contours; ++k) {
            ends[static_cast<std::size_t>(k)] = data.U16(10 + 2u * static_cast<unsigned>(k));
            // Ends must strictly rise, so that no contour is empty and the last end gives the
            // number of points.
            if (k > 0 && ends[static_cast<std::size_t>(k)] <= ends[static_cast<std::size_t>(k - 1)])
                return GlyphFault(glyph, "whose contours end out of order");
        }
        const std::uint64_t c = static_cast<std::uint64_t>(contours);
        // The header takes 10 bytes, the ends 2 each and the instruction length 2. With 2 contours
        // and 7 bytes of instructions the flags start at 23.
        std::uint64_t at = 12 + 2 * c + data.U16(10 + 2 * c);
        // The last end is a 16-bit index, so n is at most 65536 and the vectors stay small even
        // for a damaged file.
        const std::size_t n = static_cast<std::size_t>(ends.back()) + 1;
        std::vector<std::uint8_t> flags(n);
        std::uint8_t flag = 0, repeat = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (repeat == 0) {
                flag = data.U8(at++);
                // The count is of further points: a flag with repeat 3 serves four points in all.
                if (flag & 8) repeat = data.U8(at++);
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        std::vector<std::int16_t> xs(n), ys(n);
        for (int axis = 0; axis < 2; ++axis) {
            const std::uint8_t isShort = axis ? 4 : 2, same = axis ? 32 : 16;
            std::int64_t v = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // Three encodings of a step: a short one is a single byte whose sign is the `same`
                // bit; a long one with `same` set takes no bytes and keeps the coordinate;
                // otherwise it is a signed 16-bit step.
                if (flags[i] & isShort) {
                    const std::int64_t d = data.U8(at++);
                    v += (flags[i] & same) ? d : -d;
                } else if (!(flags[i] & same)) {
                    v += data.S16(at);
                    at += 2;
                }
                // Tested at every step, since the coordinates are running sums: 32000 followed by
                // a step of 1000 gives 33000 and is refused before the cast.
                if (v < -32768 || v > 32767) return GlyphFault(glyph, "with a point outside 16 bits");
                (axis ? ys : xs)[i] = static_cast<std::int16_t>(v);
            }
        }
        // Judged once after both axes. Until then the loops are bounded by n, and reads past the
        // end merely yield zeros.
        if (bad) return GlyphFault(glyph, "whose points run past its end");
        // stb looks one point ahead from a contour that starts off the curve.
        const std::size_t lastStart = contours > 1 ? ends[ends.size() - 2] + 1u : 0u;
        if (lastStart == n - 1 && !(flags[n - 1] & 1)) return GlyphFault(glyph, "ending in a contour of one control point");
        GlyphFacts& f = glyphFacts[glyph];
        for (std::size_t i = 0; i < n; ++i) f.points.Add(xs[i], ys[i]);
        f.coords = f.points;
        // Only `coords` takes in the origin. A glyph spanning x 100 to 500 keeps points from 100
        // but coords from 0, and its box is judged by the former.
        f.coords.Add(0, 0);
        f.pointCount = n;
        return true;
    }

    // Reads component records one by one, checks each named glyph first and then merges its moved
    // extents. The totals stay local until the last record has been read.
    bool Components(int glyph, const Bytes& data, int depth) {
        std::uint64_t at = 10;
        Extent points, coords;
        std::uint64_t pointCount = 0;
        for (bool more = true; more;) {
            const std::uint16_t flags = data.U16(at), component = data.U16(at + 2);
            at += 4;
            if (!(flags & 2)) return GlyphFault(glyph, "placing a component by its points, which is not read");
            // Starts as the identity: entries 0 to 3 are the scale or rotation, 4 and 5 the
            // offset. A record without a scale leaves the first four alone.
            float mtx[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                mtx[4] = data.S16(at), mtx[5] = data.S16(at + 2);
                at += 4;
            } else {
                mtx[4] = data.S8(at), mtx[5] = data.S8(at + 1);
                at += 2;
            }
            if (flags & 8) {
                // These are fixed-point numbers with 14 fraction bits, so 8192 means 0.5.
                mtx[0] = mtx[3] = data.S16(at) / 16384.0f;
                at += 2;
            } else if (flags & 64) {
                mtx[0] = data.S16(at) / 16384.0f;
                mtx[3] = data.S16(at + 2) / 16384.0f;
                at += 4;
            } else if (flags & 128) {
                for (int k = 0; k < 4; ++k) mtx[k] = data.S16(at + 2u * static_cast<unsigned>(k)) / 16384.0f;
                at += 8;
            }
            if (bad) return GlyphFault(glyph, "whose components run past its end");
            // Set before the `continue` lines below, so that a skipped component still moves the
            // loop on or ends it.
            more = flags & 32;
            if (component >= glyphCount) continue;  // stb draws nothing for it
            if (!CheckGlyph(component, depth + 1)) return false;
            const GlyphFacts part = glyphFacts[component];
            if (!part.coords.any) continue;
            // stb multiplies the whole result, offset included, by these lengths. At scale 0.5, x
            // 200 with offset 40 goes to 0.5 * (100 + 40) = 70.
            const float m = std::sqrt(mtx[0] * mtx[0] + mtx[1] * mtx[1]), n = std::sqrt(mtx[2] * mtx[2] + mtx[3] * mtx[3]);
            // Where the corners of a part's extent go, cut to whole units as stb cuts them
            // (the move is linear, so the part's points stay within the corners').
            auto place = [&](const Extent& e, Extent& into, bool& fits) {
                // All four corners are needed, because a rotation or a negative scale can swap
                // which corner is the lowest.
                for (double x : {e.x0, e.x1})
                    for (double y : {e.y0, e.y1}) {
                        // Worked in float, not double, to stay close to the values stb itself
                        // gets.
                        const float px = m * (mtx[0] * static_cast<float>(x) + mtx[2] * static_cast<float>(y) + mtx[4]);
                        const float py = n * (mtx[1] * static_cast<float>(x) + mtx[3] * static_cast<float>(y) + mtx[5]);
                        // A little inside 16 bits for the rounding of stb's float sums.
                        if (!(std::fabs(px) <= 32700 && std::fabs(py) <= 32700)) fits = false;
                        into.Add(std::trunc(px), std::trunc(py));
                    }
            };
            bool fits = true;
            place(part.coords, coords, fits);
            if (part.points.any) place(part.points, points, fits);
            if (!fits) return GlyphFault(glyph, "moving a component outside 16 bits");
            // Counts every use of a part, not every distinct part: 300 uses of a 300-point glyph
            // make 90000 and are refused. Testing after each component stops the total early.
            pointCount += part.pointCount;
            if (pointCount > mostPoints) return GlyphFault(glyph, "of more than " + std::to_string(mostPoints) + " points");
        }
        GlyphFacts& f = glyphFacts[glyph];
        f.points = points;
        f.coords = coords;
        f.pointCount = pointCount;
        return true;
    }

    // The kerning stb would give each pair of baked glyphs (GPOS pair adjustments when
    // there is a GPOS table, else the first 'kern' subtable), read here with checks.
    bool Kerning(TrueTypeCheck::Font& font) {
        const std::size_t count = TrueTypeCheck::charCount;
        // Pairs for which no table has an entry keep this 0.
        font.kerning.assign(count * count, 0);
        if (const Table* gpos = Find("GPOS")) {
            const Bytes t = View(*gpos);
            for (std::size_t a = 0; a < count; ++a) {
                // The subtables depend on the first glyph alone, so they are found once per row
                // and reused for all second glyphs.
                const auto hits = PairSubtables(t, font.glyphs[a]);
                for (std::size_t b = 0; b < count; ++b)
                    font.kerning[a * count + b] = PairAdjustment(t, hits, font.glyphs[a], font.glyphs[b]);
            }
            // Tested once after all rows. The 16-bit counts in the table keep the loops finite
            // even when offsets lead outside and read as 0.
            if (bad) return Fail("has a 'GPOS' table that points outside itself");
        } else if (const Table* kern = Find("kern")) {
            const Bytes t = View(*kern);
            // A 'kern' table whose first subtable is of another kind is not a fault; the kerning
            // then stays at zero.
            if (t.U16(2) >= 1 && t.U16(8) == 1) {
                const std::int64_t pairs = t.U16(10);
                // Pairs start at byte 18 and take 6 bytes each, so 100 pairs need 618 bytes.
                if (bad || 18 + 6 * static_cast<std::uint64_t>(pairs) > t.length())
                    return Fail("has a 'kern' table shorter than its pairs");
                for (std::size_t a = 0; a < count; ++a)
                    for (std::size_t b = 0; b < count; ++b) {
                        // Packs both glyphs into one sort key, the first in the high half: 36 and
                        // 57 give 36 * 65536 + 57 = 2359353, comparable with the first 4 bytes of
                        // a pair.
                        const std::uint32_t needle = static_cast<std::uint32_t>(font.glyphs[a]) << 16 |
                                                     static_cast<std::uint32_t>(font.glyphs[b]);
                        // Signed bounds, so that a table with no pairs starts with r at -1 and
                        // skips the search.
                        for (std::int64_t l = 0, r = pairs - 1; l <= r;) {
                            const std::int64_t m = (l + r) >> 1;
                            const std::uint32_t straw = t.U32(18 + static_cast<std::uint64_t>(m) * 6);
                            if (needle < straw) {
                                r = m - 1;
                            } else if (needle > straw) {
                                l = m + 1;
                            } else {
                                font.kerning[a * count + b] = t.S16(22 + static_cast<std::uint64_t>(m) * 6);
                                break;
                            }
                        }
                    }
            }
            if (bad) return Fail("has a 'kern' table that points outside itself");
        }
        return true;
    }

    // A subtable's position from the start of 'GPOS', with the first glyph's index in its
    // coverage, kept so that PairAdjustment need not search for it again.
    struct Hit {
        std::uint64_t table;
        std::int64_t coverage;
    };

    // The pair subtables whose coverage holds `first`, in stb's order, up to the first
    // that settles every pair.
    static std::vector<Hit> PairSubtables(const Bytes& t, int first) {
        std::vector<Hit> hits;
        if (t.U16(0) != 1 || t.U16(2) != 0) return hits;
        const std::uint64_t lookupList = t.U16(8);
        const std::uint16_t lookups = t.U16(lookupList);
        for (std::uint64_t i = 0; i < lookups; ++i) {
            // Offsets are nested: a lookup counts from the lookup list, a subtable from its
            // lookup, and a coverage table from its subtable.
            const std::uint64_t lookup = lookupList + t.U16(lookupList + 2 + 2 * i);
            if (t.U16(lookup) != 2) continue;
            const std::uint16_t subtables = t.U16(lookup + 4);
            for (std::uint64_t s = 0; s < subtables; ++s) {
                const std::uint64_t table = lookup + t.U16(lookup + 6 + 2 * s);
                const std::int64_t coverage = Coverage(t, table + t.U16(table + 2), first);
                if (coverage == -1) continue;
                hits.push_back({table, coverage});
                const std::uint16_t format = t.U16(table);
                // Only a pair set that lacks the second glyph lets stb look further.
                const bool settles = format != 1 || t.U16(table + 4) != 4 || t.U16(table + 6) != 0 ||
                                     coverage >= t.U16(table + 8);
                if (settles) return hits;
            }
        }
        return hits;
    }

    static std::int16_t PairAdjustment(const Bytes& t, const std::vector<Hit>& hits, int first, int second) {
        for (const Hit& h : hits) {
            const std::uint64_t table = h.table;
            const std::uint16_t format = t.U16(table);
            // Accepts only subtables with one 16-bit value for the first glyph and none for the
            // second; the record sizes used below rest on that.
            if (t.U16(table + 4) != 4 || t.U16(table + 6) != 0) return 0;
            if (format == 1) {
                if (h.coverage >= t.U16(table + 8)) return 0;
                // The test above keeps the index below the number of pair sets, and hits never
                // carry -1, so the cast is sound.
                const std::uint64_t set = table + t.U16(table + 10 + 2 * static_cast<std::uint64_t>(h.coverage));
                for (std::int64_t l = 0, r = static_cast<std::int64_t>(t.U16(set)) - 1; l <= r;) {
                    const std::int64_t m = (l + r) >> 1;
                    // Each record is the second glyph and its value, 4 bytes, after the set's
                    // 2-byte count.
                    const std::uint64_t pair = set + 2 + 4 * static_cast<std::uint64_t>(m);
                    const int straw = t.U16(pair);
                    if (second < straw) r = m - 1;
                    else if (second > straw) l = m + 1;
                    else return t.S16(pair + 2);
                }
            } else if (format == 2) {
                const std::int64_t class1 = ClassOf(t, table + t.U16(table + 8), first);
                const std::int64_t class2 = ClassOf(t, table + t.U16(table + 10), second);
                const std::int64_t class1Count = t.U16(table + 12), class2Count = t.U16(table + 14);
                if (class1 < 0 || class1 >= class1Count || class2 < 0 || class2 >= class2Count) return 0;
                // The values form a grid with one row per first class. Class 2 and class 3 with 5
                // second classes give cell 13, at byte 16 + 26 = 42 of the subtable.
                return t.S16(table + 16 + 2 * static_cast<std::uint64_t>(class1 * class2Count + class2));
            } else {
                return 0;
            }
        }
        // Reached with no hits, or when every hit was a pair set without the second glyph.
        return 0;
    }

    // Finds a glyph's index in a coverage table by binary search, or -1 if it is not listed.
    // Format 1 lists single glyphs and the position is the index; format 2 lists ranges with a
    // first index, so glyph 43 in a range from 40 with first index 12 gives 15.
    static std::int64_t Coverage(const Bytes& t, std::uint64_t at, int glyph) {
        const std::uint16_t format = t.U16(at);
        if (format != 1 && format != 2) return -1;
        const std::int64_t size = format == 1 ? 2 : 6;
        for (std::int64_t l = 0, r = static_cast<std::int64_t>(t.U16(at + 2)) - 1; l <= r;) {
            const std::int64_t m = (l + r) >> 1;
            const std::uint64_t record = at + 4 + static_cast<std::uint64_t>(size * m);
            const int start = t.U16(record), end = format == 1 ? start : t.U16(record + 2);
            if (glyph < start) r = m - 1;
            else if (glyph > end) l = m + 1;
            else return format == 1 ? m : t.U16(record + 4) + glyph - start;
        }
        return -1;
    }

    // A glyph the table does not list belongs to class 0, which is a real class with its own
    // values. Only an unknown format gives -1, and the caller turns that into no kerning.
    static std::int64_t ClassOf(const Bytes& t, std::uint64_t at, int glyph) {
        const std::uint16_t format = t.U16(at);
        if (format == 1) {
            const int start = t.U16(at + 2), count = t.U16(at + 4);
            if (glyph >= start && glyph < start + count) return t.U16(at + 6 + 2 * static_cast<std::uint64_t>(glyph - start));
            return 0;
        }
        if (format != 2) return -1;
        for (std::int64_t l = 0, r = static_cast<std::int64_t>(t.U16(at + 2)) - 1; l <= r;) {
            const std::int64_t m = (l + r) >> 1;
            const std::uint64_t record = at + 4 + 6 * static_cast<std::uint64_t>(m);
            const int start = t.U16(record), end = t.U16(record + 2);
            if (glyph < start) r = m - 1;
            else if (glyph > end) l = m + 1;
            else return t.U16(record + 4);
        }
        return 0;
    }

    // Borrowed, not copied: the bytes must outlive the Checker and stay unchanged while it runs.
    std::span<const std::uint8_t> file;
    bool sums;
    // Never cleared, so every stage has to return a fault once it is set; otherwise the next stage
    // would be blamed for it.
    bool bad = false;
    std::map<std::string, Table> tables;
    std::uint64_t glyphCount = 0;
    std::uint16_t locFormat = 0;
    double lineHeight = 0;
    // Also holds components that no baked character maps to directly.
    std::map<int, GlyphFacts> glyphFacts;
    TrueTypeCheck::Font* result = nullptr;  // while the glyphs are checked
};

}  // namespace

// Needs the very bytes Check accepted, since the positions are used without a test. The table
// checksum is not rewritten, so checking the widened bytes again with checksums on can refuse
// them.
void TrueTypeCheck::Font::WidenBoxes(std::span<std::uint8_t> file) const {
    for (const Box& b : boxes) {
        const std::int16_t values[4] = {b.x0, b.y0, b.x1, b.y1};
        for (std::size_t k = 0; k < 4; ++k) {
            const auto v = static_cast<std::uint16_t>(values[k]);
            // High byte first, as the file stores its numbers: -2 is written as FF FE.
            file[b.at + 2 * k] = static_cast<std::uint8_t>(v >> 8);
            file[b.at + 2 * k + 1] = static_cast<std::uint8_t>(v & 0xFF);
        }
    }
}

bool TrueTypeCheck::Check(std::span<const std::uint8_t> file, Font& font, std::string& fault, bool checksums) {
    // Boxes are appended during the walk, so old ones from a reused Font must go first; glyphs and
    // kerning are replaced by their own stages. After a failure the Font may be partly filled, and
    // on success `fault` is left as it was.
    font.boxes.clear();
    Checker checker(file, checksums);
    if (checker.Run(font)) return true;
    fault = checker.fault;
    return false;
}

}  // namespace frontend
