// What the file benchmarks share: temporary paths, reading a file whole, the byte
// counters of a file benchmark, and the machine's own limit a save or load is
// measured against in the same run: a plain write with fsync and a plain read of
// the same bytes.
#pragma once
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

inline std::vector<char> ReadAll(const std::string& path) {
  std::vector<char> bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[1 << 16];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  ::close(fd);
  return bytes;
}

// Bytes per second over the iterations, and the file's size in MB.
inline void SetFileCounters(benchmark::State& state, size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// The bytes written to `path` with plain write calls, flushed to the disk when `sync`;
// false when any call fails.
inline bool WriteAllBytes(const std::string& path, const std::vector<char>& bytes, bool sync) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool ok = fd >= 0 && done == bytes.size() && (!sync || ::fsync(fd) == 0);
  if (fd >= 0) ::close(fd);
  return ok;
}

// The limit of a save: the bytes of `file` written and flushed to a scratch file.
inline void RunPlainWriteFsync(benchmark::State& state, const std::string& file) {
  const std::vector<char> bytes = ReadAll(file);
  const std::string path = TempPath("vk_bench_plain.bin");
  for (auto _ : state)
    if (!WriteAllBytes(path, bytes, true)) state.SkipWithError("the write failed");
  SetFileCounters(state, bytes.size());
  std::remove(path.c_str());
}

// The limit of a load: `file` read whole.
inline void RunPlainRead(benchmark::State& state, const std::string& file) {
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<char> bytes = ReadAll(file);
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  SetFileCounters(state, size);
}
