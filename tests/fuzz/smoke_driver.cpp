// Runs a fuzz target without libFuzzer: every seed file as it is, then a fixed number of
// mutations of each (bit flips, byte changes, inserts, cuts and splices of two seeds)
// from a fixed generator, so that a run is short and the same on every machine.
//   <target> <seed file or folder>... [-runs=N]
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

struct Generator {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    size_t below(size_t n) { return n == 0 ? 0 : size_t(next() % n); }
};

// The input being run, written to "crash-input" in the current folder when the target
// stops the run, so that the case can be looked at and kept as a seed.
const Bytes* currentInput = nullptr;

void keepCrashingInput(int signal) {
    if (currentInput) {
        const int fd = ::open("crash-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written =
                ::write(fd, currentInput->data(), currentInput->size());
            ::close(fd);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void runOne(const Bytes& input) {
    currentInput = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    currentInput = nullptr;
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes mutate(const Bytes& seed, const Bytes& other, Generator& gen) {
    Bytes out = seed;
    const int steps = 1 + int(gen.below(4));
    for (int i = 0; i < steps; ++i) {
        switch (gen.below(6)) {
        case 0: // flip a bit
            if (!out.empty())
                out[gen.below(out.size())] ^= uint8_t(1u << gen.below(8));
            break;
        case 1: // an interesting byte
            if (!out.empty()) {
                static const uint8_t values[] = {0,   1,   0x7F, 0x80, 0xFF, '\r', '\n', '=',
                                                 '[', ']', ':',  '$',  '#',  '<',  '>',  '"'};
                out[gen.below(out.size())] = values[gen.below(sizeof values)];
            }
            break;
        case 2: // insert a few random bytes
            for (size_t n = 1 + gen.below(8); n > 0; --n)
                out.insert(out.begin() + gen.below(out.size() + 1), uint8_t(gen.next()));
            break;
        case 3: // cut a piece
            if (!out.empty()) {
                const size_t from = gen.below(out.size());
                const size_t length = 1 + gen.below(std::min<size_t>(out.size() - from, 64));
                out.erase(out.begin() + from, out.begin() + from + length);
            }
            break;
        case 4: // truncate
            out.resize(gen.below(out.size() + 1));
            break;
        case 5: // splice in a piece of another seed
            if (!other.empty()) {
                const size_t from = gen.below(other.size());
                const size_t length = 1 + gen.below(std::min<size_t>(other.size() - from, 256));
                out.insert(out.begin() + gen.below(out.size() + 1), other.begin() + from,
                           other.begin() + from + length);
            }
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 500;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atoi(argv[i] + 6);
            continue;
        }
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                seeds.push_back(readFile(file));
        } else {
            seeds.push_back(readFile(path));
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds\n");
        return 2;
    }
    seeds.push_back({}); // the empty input
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, keepCrashingInput);
    for (const Bytes& seed : seeds)
        runOne(seed);
    Generator gen;
    for (int run = 0; run < runs; ++run) {
        const Bytes& seed = seeds[gen.below(seeds.size())];
        const Bytes input = mutate(seed, seeds[gen.below(seeds.size())], gen);
        runOne(input);
    }
    std::printf("%zu seeds and %d mutations passed\n", seeds.size(), runs);
    return 0;
}
