// Writes variant_data.cpp (see variant_data.h) from OpenCC's dictionaries in
// the text form opencc_dict writes ("key TAB value value..." a line). Run by
// the build; anything the matcher could not read as OpenCC does fails it.
//
//     make_variant_data OUTPUT.cpp ST_PHRASES ST_CHARACTERS TS_PHRASES TS_CHARACTERS
#include "textconv/utf_scalars.h"
#include "tools/generated_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& why) { tools::fail("make_variant_data", why); }

bool wellFormed(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto n = static_cast<std::int32_t>(s.size());
    for (std::int32_t i = 0; i < n;)
        if (textconv::utf::nextUtf8(p, i, n) < 0) return false;
    return true;
}

// key -> first value, ordered by the key's bytes.
std::map<std::string, std::string> readDictionary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    std::map<std::string, std::string> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + " line " + std::to_string(number);
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) fail(where + ": no key and value");
        const std::string key = line.substr(0, tab);
        std::string value = line.substr(tab + 1);
        value = value.substr(0, value.find(' ')); // the first counterpart is OpenCC's default
        if (value.empty()) fail(where + ": no value");
        // The matcher walks whole characters, and the map hands it text whose
        // only ASCII is line breaks standing for runs of ASCII.
        if (!wellFormed(key) || !wellFormed(value)) fail(where + ": not UTF-8");
        if (std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            fail(where + ": a key holds ASCII");
        if (value.find_first_of("\t\n") != std::string::npos) fail(where + ": a value holds a tab or line break");
        if (!entries.emplace(key, value).second) fail(where + ": the key comes twice");
    }
    if (entries.empty()) fail(path + " holds no entries");
    return entries;
}

void writeDictionary(std::ostream& out, const char* name, const std::map<std::string, std::string>& entries) {
    // Pieces of raw string literal, one entry a line; UTF-8 as it is.
    out << "const std::string_view " << name << "{\n";
    std::size_t size = 0, inPiece = 0;
    out << "R\"zz(";
    for (const auto& [key, value] : entries) {
        if (inPiece > 60000) {
            out << ")zz\"\nR\"zz(";
            inPiece = 0;
        }
        out << key << '\t' << value << '\n';
        inPiece += key.size() + value.size() + 2;
        size += key.size() + value.size() + 2;
    }
    out << ")zz\", " << size << "};\n\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) fail("usage: make_variant_data OUTPUT.cpp ST_PHRASES ST_CHARACTERS TS_PHRASES TS_CHARACTERS");
    static const char* const kNames[] = {"kSimplifiedToTraditionalPhrases", "kSimplifiedToTraditionalCharacters",
                                         "kTraditionalToSimplifiedPhrases", "kTraditionalToSimplifiedCharacters"};
    std::ostringstream out;
    out << "// Written by make_variant_data from OpenCC's dictionaries; do not edit.\n"
           "#include \"textconv/variant_data.h\"\n\n"
           "namespace textconv::variant_data {\n\n";
    for (int i = 0; i < 4; ++i) writeDictionary(out, kNames[i], readDictionary(argv[2 + i]));
    out << "} // namespace textconv::variant_data\n";

    tools::writeWhole("make_variant_data", argv[1], out.str());
    return 0;
}
