// Replays stored inputs through a fuzz target's entry in an ordinary build (the test
// build, its sanitizers): every file named, and every file of every folder named, in name
// order. A crash, a sanitizer fault or a leak fails the run; the last "replay:" line
// names the input that did it. A folder without inputs fails too, so that a
// corpus that went missing cannot pass as replayed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool ReadWhole(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <input file or folder>...\n", argv[0]);
    return 2;
  }
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  int failures = 0;
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<std::filesystem::path> inputs;
    std::error_code ec;
    if (std::filesystem::is_directory(argv[i], ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
      std::sort(inputs.begin(), inputs.end());
      if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs in %s\n", argv[i]);
        ++failures;
      }
    } else {
      inputs.push_back(argv[i]);
    }
    for (const auto& path : inputs) {
      std::vector<uint8_t> bytes;
      if (!ReadWhole(path, bytes)) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        ++failures;
        continue;
      }
      std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
      static const uint8_t kNothing = 0;  // libFuzzer hands a valid pointer even for no bytes
      LLVMFuzzerTestOneInput(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs, %d problems\n", replayed, failures);
  return failures == 0 ? 0 : 1;
}
