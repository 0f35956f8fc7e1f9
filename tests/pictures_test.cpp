// The committed badge samples, window icon and theme icons, read back byte by
// byte: the window relies on their sizes, frame delays, loop extensions and bit
// depths, icon themes on each PNG having the size its folder names, and the
// files must be what scripts/make-pictures draws.
#include "run_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = ZEMBROLT_ASSETS_DIR;

// An empty result counts as unreadable, so a missing picture stops the test with its path instead
// of reaching a parser as zero bytes.
std::string asset(const std::string& name) {
    const std::string bytes = testsupport::slurp(kAssets + "/" + name);
    if (bytes.empty()) throw std::runtime_error("cannot read " + kAssets + "/" + name);
    return bytes;
}

// Little-endian reads that throw instead of running past the end.
class ByteReader {
public:
    // The start position is not checked here; a position past the end makes the first non-empty or
    // empty take throw.
    explicit ByteReader(std::string_view data, size_t pos = 0) : data_(data), pos_(pos) {}

    std::string_view take(size_t n) {
        // The length is tested first so that the subtraction cannot wrap below zero. With 10 bytes
        // and n = 4, position 6 still passes and position 7 throws.
        if (n > data_.size() || pos_ > data_.size() - n) throw std::runtime_error("truncated data");
        const std::string_view out = data_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    uint8_t u8() { return static_cast<uint8_t>(take(1)[0]); }
    uint16_t u16() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation.
        const uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    uint32_t u32() {
        const uint32_t lo = u16();
        // The high half is widened to unsigned before the shift, so that values from 0x8000 up do
        // not pass through a signed int.
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // PNG stores its numbers with the high byte first, unlike GIF and ICO, which use the readers
    // above.
    uint32_t u32be() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | u8();
        return v;
    }

private:
    // A view, not a copy: the bytes must outlive the reader. The parsers below may be given a
    // temporary string because what they return holds copies.
    std::string_view data_;
    size_t pos_;
};

// ---------------------------------------------------------------------------
// GIF: a block walker with an LZW decoder, enough to see every frame whole.

struct GifFrame {
    // Stays false unless a graphic control extension came before the image; the transparency and
    // delay fields then hold that extension's values.
    bool hasControl = false;
    bool transparent = false;
    int transparentIndex = 0;
    int delay = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::string pixels;  // colour indices
};

struct Gif {
    std::string signature;
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 3>> colours;
    // Empty when the extension is absent, which is different from a stored count of 0.
    std::optional<int> loopCount;  // from the NETSCAPE2.0 extension
    std::vector<GifFrame> frames;
};

// Joins a chain of length-prefixed blocks up to the block of length zero, which is consumed too.
// The bytes 02 AA BB 01 CC 00 give AA BB CC.
std::string subBlocks(ByteReader& r) {
    std::string out;
    while (const uint8_t n = r.u8()) out += r.take(n);
    return out;
}

// Turns packed codes of growing width into one colour index per byte. The loop ends at the end
// code or by throwing, so a truncated stream cannot pass as a short frame.
std::string decodeLzw(std::string_view data, int minCodeSize) {
    if (minCodeSize < 2 || minCodeSize > 8) throw std::runtime_error("bad LZW code size");
    // The two special codes follow the plain colours. For a code size of 2 the colours are 0 to 3,
    // clear is 4, end is 5, the first learned string is 6 and codes start 3 bits wide.
    const size_t clear = size_t{1} << minCodeSize, end = clear + 1;
    std::vector<std::string> dict;
    int size = 0;
    auto reset = [&] {
        // The slots of the clear and end codes stay empty but must exist, so that the next
        // push_back lands on the first free code number.
        dict.assign(clear + 2, {});
        for (size_t i = 0; i < clear; ++i) dict[i] = std::string(1, static_cast<char>(i));
        size = minCodeSize + 1;
    };
    // The table is ready before the first code, so a stream that does not open with a clear code
    // decodes as well.
    reset();
    constexpr size_t kNone = SIZE_MAX;  // no previous code right after a clear
    std::string out;
    size_t prev = kNone;
    for (size_t bit = 0;;) {
        if (bit + size > data.size() * 8) throw std::runtime_error("LZW data ends without an end code");
        size_t code = 0;
        // Codes are packed from the low bit up and may straddle bytes. With 3-bit codes the byte
        // 0x8C yields 4 from bits 0 to 2, then 1 from bits 3 to 5, and its last two bits begin the
        // third code.
        for (int i = 0; i < size; ++i, ++bit)
            code |= size_t{(static_cast<uint8_t>(data[bit / 8]) >> (bit % 8)) & 1u} << i;
        if (code == clear) {
            reset();
            prev = kNone;
            continue;
        }
        if (code == end) return out;
        std::string entry;
        // A code one past the table names the string that this very step is about to add: the
        // previous string plus its own first index. With 6 entries and previous code 1, code 6
        // therefore means the indices 1, 1. It needs a previous code, so it is an error right
        // after a clear.
        if (code < dict.size() && code != clear && code != end) entry = dict[code];
        else if (code == dict.size() && prev != kNone) entry = dict[prev] + dict[prev][0];
        else throw std::runtime_error("bad LZW code");
        out += entry;
        // The first code after a clear adds nothing, as there is no string to extend. Once 4096
        // entries exist the table stays as it is until the next clear, since codes have at most 12
        // bits.
        if (prev != kNone && dict.size() < 4096) dict.push_back(dict[prev] + entry[0]);
        // This must follow the insertion above: when the table reaches 8 entries the 3-bit codes
        // are used up, and the next code is read with 4 bits.
        if (dict.size() == (size_t{1} << size) && size < 12) ++size;
        prev = code;
    }
}

// Walks the blocks in file order up to the trailer. A file without a trailer runs into the
// reader's end check and throws.
Gif parseGif(std::string_view data) {
    ByteReader r(data);
    Gif gif;
    gif.signature = r.take(6);
    gif.width = r.u16();
    gif.height = r.u16();
    const uint8_t packed = r.u8();
    r.take(2);  // background index, aspect ratio
    if (packed & 0x80) {
        // The low three bits give the table size as 2 << n, so n = 1 means 4 colours. The braces
        // matter: they fix left-to-right evaluation, which keeps red, green and blue in file
        // order.
        for (int i = 0; i < 2 << (packed & 7); ++i) gif.colours.push_back({r.u8(), r.u8(), r.u8()});
    }
    // Gathers one frame across two blocks: the control extension fills its delay and transparency,
    // and the image block that follows adds the box and the pixels.
    GifFrame next;
    for (;;) {
        const uint8_t block = r.u8();
        if (block == 0x3B) return gif;
        if (block == 0x21) {
            const uint8_t label = r.u8();
            if (label == 0xF9) {
                if (r.u8() != 4) throw std::runtime_error("bad graphic control extension");
                const uint8_t flags = r.u8();
                next.hasControl = true;
                next.delay = r.u16();
                next.transparentIndex = r.u8();
                next.transparent = flags & 1;
                if (r.u8() != 0) throw std::runtime_error("unterminated graphic control extension");
            } else if (label == 0xFF) {
                const std::string_view id = r.take(r.u8());
                const std::string body = subBlocks(r);
                // The body is a 1 followed by the count, low byte first. Other application
                // extensions are consumed but leave no trace.
                if (id == "NETSCAPE2.0" && body.size() == 3 && body[0] == 1)
                    gif.loopCount = static_cast<uint8_t>(body[1]) | static_cast<uint8_t>(body[2]) << 8;
            } else {
                // The data of an unused extension still has to be read, or its bytes would be
                // taken for the next block's type.
                subBlocks(r);
            }
        } else if (block == 0x2C) {
            next.left = r.u16();
            next.top = r.u16();
            next.width = r.u16();
            next.height = r.u16();
            const uint8_t flags = r.u8();
            // A frame's own colour table is skipped, 3 bytes a colour; the tests look indices up
            // in the global table.
            if (flags & 0x80) r.take(3 * (2 << (flags & 7)));
            // Read before the call below, because the order in which function arguments are
            // evaluated is unspecified and this byte precedes the data blocks.
            const int minCodeSize = r.u8();
            next.pixels = decodeLzw(subBlocks(r), minCodeSize);
            gif.frames.push_back(next);
            // Starts afresh so that a following frame without a control extension does not inherit
            // this one's delay and transparency.
            next = GifFrame{};
        } else {
            throw std::runtime_error("unknown GIF block " + std::to_string(block));
        }
    }
}

// Unchecked is for the single-frame badges, where a loop extension may be present or not.
enum class Loop { Endless, Absent, Unchecked };

struct BadgeCase {
    const char* name;
    const char* file;
    int width;
    int height;
    std::vector<int> delays;  // hundredths of a second, one per frame
    Loop loop;
};

const BadgeCase kBadges[] = {
    {"Style1Online", "badge-style1-online.gif", 63, 19, {100, 20, 20, 20}, Loop::Endless},
    {"Style1Offline", "badge-style1-offline.gif", 63, 18, {0}, Loop::Unchecked},
    {"Style2Online", "badge-style2-online.gif", 18, 18, {100, 20, 20, 20}, Loop::Absent},
    {"Style2Offline", "badge-style2-offline.gif", 18, 17, {0}, Loop::Unchecked},
};

// GoogleTest picks this up for its failure messages and shows the file name instead of the raw
// bytes of the struct.
void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.file; }

// Each badge is drawn at its own size and at twice that size, for screens of a
// device pixel ratio of 2: the same frames, delays and loop, twice the pixels.
class BadgeTest : public testing::TestWithParam<std::tuple<BadgeCase, int>> {
protected:
    const BadgeCase& badge() const { return std::get<0>(GetParam()); }
    int scale() const { return std::get<1>(GetParam()); }
    std::string file() const {
        const std::string name = badge().file;
        return scale() == 1 ? name : name.substr(0, name.size() - 4) + "@2x.gif";
    }
};

TEST_P(BadgeTest, HasTheSizeFramesDelaysAndLoopOfItsBox) {
    const BadgeCase& c = badge();
    const Gif gif = parseGif(asset(file()));
    EXPECT_EQ(gif.signature, "GIF89a");
    EXPECT_EQ(gif.width, c.width * scale());
    EXPECT_EQ(gif.height, c.height * scale());
    std::vector<int> delays;
    for (const GifFrame& f : gif.frames) {
        EXPECT_TRUE(f.hasControl) << "every frame carries its delay and transparency";
        delays.push_back(f.delay);
    }
    // Comparing the whole lists checks the number of frames too: {0} demands exactly one frame.
    EXPECT_EQ(delays, c.delays);
    if (c.loop == Loop::Endless) {
        // An empty optional is not equal to 0, so a missing extension fails here as well.
        EXPECT_EQ(gif.loopCount, 0) << "stored loop count 0 means endless";
    } else if (c.loop == Loop::Absent) {
        EXPECT_FALSE(gif.loopCount.has_value()) << "no loop extension at all";
    }
}

TEST_P(BadgeTest, EveryFrameIsWholeAndItsTransparentColourIsWhite) {
    const Gif gif = parseGif(asset(file()));
    ASSERT_FALSE(gif.frames.empty());
    // The first frame sets the index that the loop below demands of the others. The check above it
    // guards this access, and the next one guards the colour lookup.
    const int transparentIndex = gif.frames[0].transparentIndex;
    ASSERT_LT(transparentIndex, static_cast<int>(gif.colours.size())) << "needs a global colour table";
    EXPECT_EQ(gif.colours[transparentIndex], (std::array<uint8_t, 3>{255, 255, 255}))
        << "transparent pixels show white in the window, so they are white everywhere else too";
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const GifFrame& f = gif.frames[i];
        EXPECT_TRUE(f.transparent);
        EXPECT_EQ(f.transparentIndex, transparentIndex);
        // A frame may cover just part of the picture, but must not stick out of it; its pixel
        // count is held to its own box.
        EXPECT_LE(f.left + f.width, gif.width);
        EXPECT_LE(f.top + f.height, gif.height);
        EXPECT_EQ(f.pixels.size(), static_cast<size_t>(f.width) * f.height) << "LZW data decodes to the frame";
        // The cast keeps indices of 128 and more from turning negative where char is signed.
        for (const char p : f.pixels) ASSERT_LT(static_cast<uint8_t>(p), gif.colours.size());
    }
}

// Crosses the four badges with scales 1 and 2, giving eight tests with names such as
// Style1OnlineAt2x.
INSTANTIATE_TEST_SUITE_P(Pictures, BadgeTest, testing::Combine(testing::ValuesIn(kBadges), testing::Values(1, 2)),
                         [](const testing::TestParamInfo<BadgeTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(std::get<1>(info.param)) + "x";
                         });

// Drawn anew, not doubled: a 2x picture that is the small one with every
// pixel made four would look as blurred as the toolkit's own scaling.
class LargeBadgeTest : public testing::TestWithParam<BadgeCase> {};

TEST_P(LargeBadgeTest, IsNotTheSmallOneDoubled) {
    const std::string name = GetParam().file;
    const Gif small = parseGif(asset(name));
    const Gif large = parseGif(asset(name.substr(0, name.size() - 4) + "@2x.gif"));
    ASSERT_EQ(small.frames.size(), large.frames.size());
    for (size_t i = 0; i < small.frames.size(); ++i) {
        const GifFrame& a = small.frames[i];
        const GifFrame& b = large.frames[i];
        // The lookup below halves the large frame's coordinates, so the widths must match before
        // it runs.
        ASSERT_EQ(b.width, 2 * a.width);
        int differ = 0;
        // Sets each large pixel against the small one it would have been copied from: (5, 3)
        // against (2, 1). A plain doubling gives no difference.
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                differ += b.pixels[static_cast<size_t>(y * b.width + x)] !=
                          a.pixels[static_cast<size_t>(y / 2 * a.width + x / 2)];
        // More than one row's worth of pixels has to differ, so a few stray pixels are not enough:
        // a frame 126 wide needs at least 127.
        EXPECT_GT(differ, b.width) << "frame " << i << " is a pixel double";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, LargeBadgeTest, testing::ValuesIn(kBadges),
                         [](const testing::TestParamInfo<BadgeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// ICO: the directory, and each entry's own header (BMP or PNG).

struct IconEntry {
    // directory
    int width = 0, height = 0, colourCount = 0, planes = 0, bitCount = 0;
    uint32_t bytes = 0, offset = 0;
    // the image's own header
    bool png = false;
    int imageWidth = 0, imageHeight = 0, imageBitCount = 0;
    uint32_t imagePlanes = 0, compression = 0, tableColours = 0;
};

// Works in two passes because the directory rows lie one after another, while the images they
// point to may lie elsewhere in the file.
std::vector<IconEntry> parseIco(std::string_view data) {
    ByteReader r(data);
    if (r.u16() != 0 || r.u16() != 1) throw std::runtime_error("not an icon");
    std::vector<IconEntry> entries(r.u16());
    for (IconEntry& e : entries) {
        e.width = r.u8();
        e.height = r.u8();
        e.colourCount = r.u8();
        r.u8();  // reserved
        e.planes = r.u16();
        e.bitCount = r.u16();
        e.bytes = r.u32();
        e.offset = r.u32();
        // A size is stored in one byte, which cannot hold 256; 0 is written for it.
        if (e.width == 0) e.width = 256;
        if (e.height == 0) e.height = 256;
    }
    for (IconEntry& e : entries) {
        // The offset is tested first so that the subtraction cannot wrap. It also keeps the substr
        // below from throwing.
        if (e.offset > data.size() || e.bytes > data.size() - e.offset)
            throw std::runtime_error("entry runs past the end of the file");
        ByteReader image(data, e.offset);
        if (data.substr(e.offset, 8) == "\x89PNG\r\n\x1a\n") {
            e.png = true;
            // These 16 bytes end right at the width, the first field of the IHDR body.
            image.take(8 + 8);  // signature, IHDR length and type
            e.imageWidth = static_cast<int>(image.u32be());
            e.imageHeight = static_cast<int>(image.u32be());
            const int depth = image.u8();
            const int colourType = image.u8();
            const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
            // Gives a figure comparable with the directory: depth 8 with colour type 6 has four
            // channels, so 32 bits per pixel. PNG has no count of planes, hence the fixed 1 below.
            e.imageBitCount = depth * channels;
            e.imagePlanes = 1;
            continue;
        }
        if (image.u32() != 40) throw std::runtime_error("entry without a BITMAPINFOHEADER");
        e.imageWidth = image.i32();
        // The stored height covers both bitmaps stacked, so a 32-pixel icon says 64.
        e.imageHeight = image.i32() / 2;  // XOR bitmap and AND mask
        e.imagePlanes = image.u16();
        e.imageBitCount = image.u16();
        e.compression = image.u32();
        image.take(12);  // image size, resolution
        const uint32_t used = image.u32();
        // A stored 0 means a full table, 256 colours at 8 bits. Deeper images are taken to have no
        // table.
        e.tableColours = e.imageBitCount <= 8 ? (used ? used : 1u << e.imageBitCount) : 0;
    }
    return entries;
}

// Bitmap rows are padded to whole 4-byte units: 16 pixels take 4 bytes in the 1-bit mask and 48
// bytes at 24 bits.
uint32_t rowBytes(int bits) { return static_cast<uint32_t>((bits + 31) / 32 * 4); }

struct IconCase {
    int size;
    int bitCount;
    bool operator==(const IconCase&) const = default;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.size << "x" << c.size << "@" << c.bitCount; }

// The order counts, as the tests compare this list with the directory row by row.
const std::vector<IconCase> kIconEntries = {
    {32, 8}, {16, 8}, {32, 24}, {16, 24}, {64, 32}, {48, 32}, {32, 32}, {16, 32},
};

TEST(WindowIcon, DirectoryListsTheSizesAndDepthsInOrder) {
    const std::vector<IconEntry> entries = parseIco(asset("zembrolt.ico"));
    std::vector<IconCase> listed;
    for (const IconEntry& e : entries) {
        EXPECT_EQ(e.width, e.height);
        listed.push_back({e.width, e.bitCount});
    }
    EXPECT_EQ(listed, kIconEntries);
}

TEST(WindowIcon, EachEntryAgreesWithItsDirectoryRow) {
    const std::string data = asset("zembrolt.ico");
    const std::vector<IconEntry> entries = parseIco(data);
    ASSERT_EQ(entries.size(), kIconEntries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const IconEntry& e = entries[i];
        const IconCase& want = kIconEntries[i];
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.colourCount, 0) << "0 for 8 bits per pixel and more";
        EXPECT_EQ(e.imageWidth, want.size);
        EXPECT_EQ(e.imageHeight, want.size);
        EXPECT_EQ(e.imagePlanes, 1u);
        EXPECT_EQ(e.imageBitCount, want.bitCount);
        // The remaining checks concern the bitmap header and mask, which a PNG entry does not
        // have.
        if (e.png) continue;
        EXPECT_EQ(e.compression, 0u);
        if (want.bitCount == 8) {
            EXPECT_EQ(e.tableColours, 256u);
        }
        // Readers find the AND mask right after the XOR bitmap: the length must add up.
        const uint32_t expected = 40 + 4 * e.tableColours + rowBytes(want.size * want.bitCount) * want.size +
                                  rowBytes(want.size) * want.size;
        // For 16 pixels at 8 bits the sum is 40 + 1024 + 256 + 64 = 1384 bytes.
        EXPECT_EQ(e.bytes, expected);
    }
}

// Old renderers use the AND mask, new ones the alpha channel of 32-bit entries:
// both must cut out the same background, and neither may be empty or full.
TEST(WindowIcon, MaskAndAlphaCutOutTheSameBackground) {
    const std::string data = asset("zembrolt.ico");
    const std::vector<IconEntry> entries = parseIco(data);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const IconEntry& e = entries[i];
        if (e.png) continue;
        const int n = e.imageWidth, bpp = e.imageBitCount;
        // Header, colour table, colour bitmap and mask follow each other without gaps, so each
        // start is the previous start plus a length.
        const size_t xorStart = e.offset + 40 + 4 * size_t{e.tableColours};
        const size_t maskStart = xorStart + size_t{rowBytes(n * bpp)} * n;
        // Checks the far end of the mask once, so the loops can index without further checks.
        ASSERT_LE(maskStart + size_t{rowBytes(n)} * n, data.size());
        int transparent = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // A set bit means background, and the leftmost pixel is the highest bit: pixel 10
                // is bit 0x20 of byte 1. Both bitmaps store rows in the same direction, so y needs
                // no flipping.
                const bool masked = static_cast<uint8_t>(data[maskStart + y * rowBytes(n) + x / 8]) & (0x80 >> (x % 8));
                transparent += masked;
                if (bpp == 32) {
                    // Alpha is the fourth byte of a pixel. The mask knows just on and off, so the
                    // line is drawn at half: 127 must be masked and 128 must not.
                    const int alpha = static_cast<uint8_t>(data[xorStart + y * rowBytes(n * bpp) + x * 4 + 3]);
                    ASSERT_EQ(masked, alpha < 128) << "pixel " << x << "," << y << " alpha " << alpha;
                }
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, n * n);
    }
}

// ---------------------------------------------------------------------------
// The icon in the desktop's icon theme: one PNG a size, and the SVG.

const std::string kThemeIcon = "org.zembrolt.Zembrolt";
const int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The path is relative to the assets folder and serves both the committed file and the redrawn
// one. Size 48 gives the folder 48x48.
std::string themeIconPath(int size) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return "icons/hicolor/" + folder + "/apps/" + kThemeIcon + ".png";
}
// Must stay below the icon name it is built from, since globals in one file are initialised in
// order of definition.
const std::string kScalableIconPath = "icons/hicolor/scalable/apps/" + kThemeIcon + ".svg";

struct PngHeader {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<std::string> chunks;  // chunk types in order
};

// Walks the chunks from the signature to IEND, noting their types. Without an IEND the reader runs
// out of data and throws.
PngHeader parsePng(std::string_view data) {
    ByteReader r(data);
    if (r.take(8) != "\x89PNG\r\n\x1a\n") throw std::runtime_error("not a PNG");
    PngHeader h;
    for (;;) {
        const uint32_t length = r.u32be();
        const std::string type(r.take(4));
        // The chunk gets a reader limited to its own length, so an IHDR that is too short throws
        // instead of borrowing bytes from what follows.
        ByteReader body(r.take(length));
        r.take(4);  // CRC
        h.chunks.push_back(type);
        if (type == "IHDR") {
            h.width = body.u32be();
            h.height = body.u32be();
            h.bitDepth = body.u8();
            h.colourType = body.u8();
            body.take(2);  // compression, filter method
            h.interlace = body.u8();
        }
        if (type == "IEND") return h;
    }
}

class ThemeIconTest : public testing::TestWithParam<int> {};

TEST_P(ThemeIconTest, IsAnRgbaPngOfTheSizeItsFolderNames) {
    const int size = GetParam();
    const PngHeader png = parsePng(asset(themeIconPath(size)));
    ASSERT_FALSE(png.chunks.empty());
    EXPECT_EQ(png.chunks.front(), "IHDR");
    EXPECT_EQ(png.width, static_cast<uint32_t>(size));
    EXPECT_EQ(png.height, static_cast<uint32_t>(size));
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 6) << "RGBA, so the icon sits on any panel colour";
    EXPECT_EQ(png.interlace, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ThemeIconTest, testing::ValuesIn(kThemeSizes),
                         [](const testing::TestParamInfo<int>& info) { return "Px" + std::to_string(info.param); });

// Desktops that prefer the SVG must show the same picture as the PNGs: rendered
// at a PNG's size, it may differ only in the smoothing of its edges.
TEST(ThemeIcon, ScalableIconDrawsWhatThePngsShow) {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char pattern[] = "/tmp/zembrolt-svg-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    // 32 and 64 are also what a 2x screen shows for 16 and 32.
    for (const int size : {32, 48, 64, 256}) {
        SCOPED_TRACE(std::to_string(size) + " px");
        const std::string rendered = (dir / ("svg" + std::to_string(size) + ".png")).string();
        const auto render = testsupport::runProcess({"/usr/bin/rsvg-convert", "-w", std::to_string(size), "-h",
                                                     std::to_string(size), "-o", rendered,
                                                     kAssets + "/" + kScalableIconPath});
        ASSERT_EQ(render.status, 0) << render.err;
        // RMSE over all channels, alpha included, as a fraction of full scale.
        const auto compare = testsupport::runProcess(
            {"/usr/bin/compare", "-metric", "RMSE", kAssets + "/" + themeIconPath(size), rendered, "null:"});
        // The tool prints the error twice, absolute and then as a fraction in brackets; the
        // fraction is used, and stod stops at the closing bracket. Its exit status is not tested
        // because it is nonzero for pictures that merely differ.
        const auto open = compare.err.find('(');
        ASSERT_NE(open, std::string::npos) << compare.err;
        EXPECT_LT(std::stod(compare.err.substr(open + 1)), 0.02) << compare.err;
    }
    fs::remove_all(dir);
}

// ---------------------------------------------------------------------------

TEST(PicturesScript, RecreatesTheCommittedFilesByteForByte) {
    char pattern[] = "/tmp/zembrolt-pictures-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    fs::create_directories(dir / "scripts");
    // The copy runs in a scratch tree so that its output goes to the assets folder beside it, read
    // back below, and not over the committed files. The folder must exist first, as copy_file does
    // not create it.
    fs::copy_file(ZEMBROLT_PICTURES_SCRIPT, dir / "scripts" / "make-pictures");
    const auto r = testsupport::runProcess({"/usr/bin/env", "python3", (dir / "scripts" / "make-pictures").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> names = {"badge-style1-online.gif",    "badge-style1-offline.gif",
                                      "badge-style2-online.gif",    "badge-style2-offline.gif",
                                      "badge-style1-online@2x.gif", "badge-style1-offline@2x.gif",
                                      "badge-style2-online@2x.gif", "badge-style2-offline@2x.gif",
                                      "zembrolt.ico",               kScalableIconPath,
                                      "installer-welcome.bmp",      "installer-header.bmp"};
    for (const int size : kThemeSizes) names.push_back(themeIconPath(size));
    for (const std::string& name : names) {
        // Whole files are compared inside EXPECT_TRUE to keep binary data out of the failure
        // message. As asset throws on empty content, two missing files cannot count as equal.
        EXPECT_TRUE(testsupport::slurp((dir / "assets" / name).string()) == asset(name))
            << name << " differs from what scripts/make-pictures draws; run it and commit the result";
    }
    fs::remove_all(dir);
}

} // namespace
