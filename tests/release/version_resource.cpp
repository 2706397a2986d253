// usage: version_resource IMAGE
//
// Prints the version resource of a Windows image as Windows' file
// properties read it: the fixed file and product versions, then each
// string of each string table as "TABLE/KEY=VALUE", a line each. Exits 1
// when the image has no version resource or it is malformed.
//
// The resource is a tree of blocks, each a length, a value length, a type
// (1: the value is text), a UTF-16 key, and the value and child blocks,
// every part aligned to 4 bytes from the start of the resource. Its root's
// key is "VS_VERSION_INFO", which is how it is found in the image.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

unsigned word(const Bytes& image, size_t at) { return image[at] | image[at + 1] << 8; }
unsigned dword(const Bytes& image, size_t at) { return word(image, at) | word(image, at + 2) << 16; }

// Reads a NUL-terminated UTF-16 text of ASCII characters from at, up to end.
bool text(const Bytes& image, size_t& at, size_t end, std::string& out)
{
    out.clear();
    for (; at + 1 < end; at += 2) {
        const unsigned c = word(image, at);
        if (c == 0) {
            at += 2;
            return true;
        }
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return false;
}

size_t aligned(size_t root, size_t at) { return root + ((at - root + 3) & ~size_t{3}); }

bool block(const Bytes& image, size_t root, size_t at, const std::string& path)
{
    if (at + 6 > image.size())
        return false;
    const size_t end = at + word(image, at);
    const unsigned value_length = word(image, at + 2);
    const unsigned type = word(image, at + 4);
    if (end > image.size() || end < at + 6)
        return false;
    size_t p = at + 6;
    std::string key;
    if (!text(image, p, end, key))
        return false;
    p = aligned(root, p);
    const std::string here = path.empty() ? key : path + "/" + key;
    if (key == "VS_VERSION_INFO") {
        if (value_length < 52 || dword(image, p) != 0xFEEF04BDu)
            return false;
        std::printf("fixed file version %u.%u.%u.%u\n", word(image, p + 10), word(image, p + 8),
                    word(image, p + 14), word(image, p + 12));
        std::printf("fixed product version %u.%u.%u.%u\n", word(image, p + 18), word(image, p + 16),
                    word(image, p + 22), word(image, p + 20));
        p = aligned(root, p + value_length);
    } else if (type == 1 && value_length > 0) {
        std::string value;
        size_t v = p;
        if (!text(image, v, end, value))
            return false;
        std::printf("%s=%s\n", here.c_str(), value.c_str());
        return true;
    } else {
        p = aligned(root, p + (type == 1 ? 2 * value_length : value_length));
    }
    while (p + 6 <= end) {
        const unsigned length = word(image, p);
        if (length == 0 || !block(image, root, p, key == "VS_VERSION_INFO" ? "" : here))
            return false;
        p = aligned(root, p + length);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const Bytes image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::u16string marker = u"VS_VERSION_INFO";
    for (size_t at = 6; at + 2 * marker.size() <= image.size(); ++at) {
        bool found = true;
        for (size_t i = 0; found && i < marker.size(); ++i)
            found = word(image, at + 2 * i) == marker[i];
        if (found)
            return block(image, at - 6, at - 6, "") ? 0 : 1;
    }
    std::fprintf(stderr, "%s: no version resource\n", argv[1]);
    return 1;
}
