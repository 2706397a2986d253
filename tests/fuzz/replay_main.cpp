// usage: tembrel_fuzz_replay FILE_OR_FOLDER...
//
// Runs the fuzz target once on each file, as the fuzzer would, so that the
// committed corpus is replayed by every build, sanitized or not.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<std::uint8_t> input;
    int byte;
    while ((byte = std::fgetc(file)) != EOF)
        input.push_back(static_cast<std::uint8_t>(byte));
    std::fclose(file);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    std::fprintf(stderr, "replayed %s (%zu bytes)\n", path.c_str(), input.size());
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        if (DIR* folder = opendir(argv[i])) {
            while (const dirent* entry = readdir(folder)) {
                if (entry->d_name[0] != '.')
                    replayed += Replay(std::string(argv[i]) + "/" + entry->d_name);
            }
            closedir(folder);
        } else if (Replay(argv[i])) {
            ++replayed;
        } else {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    return replayed > 0 ? 0 : 1;
}
