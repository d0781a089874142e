# The two commands of the README.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The studio's tests under Xvfb spend much of their time waiting for the display, so
# ctest runs twice as many tests as there are cores.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# Worktrees and fresh clones share the compiler cache: paths are hashed relative to the
# checkout, and the build folder's own path (which debug information would otherwise
# add to every key) is left out.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: test run configure packages fuzz bench

# What a fresh Debian machine lacks is installed first (as root), or named in one
# apt-get line (otherwise): the list is .ci/packages, shared with .ci/run.
packages:
	@.ci/ensure-packages

# Line tables are debug information enough for the sanitizers' reports, and keep the
# linked test programs a fraction of the size full debug information makes them.
DEBUG_INFO := -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1

# The test build is compiled by clang: with the sanitizers it compiles in half the
# time g++ takes, and it keeps the whole tree clang-clean, the fuzz targets' compiler.
COMPILER := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

# Configure again whenever the last configure did not finish: a failed one leaves a
# cache but no build file, and building on that would fail every time. The test build
# compiles the benchmarks too (not run), so that they keep compiling.
configure: packages
	@test -f $(BUILD)/build.ninja -o -f $(BUILD)/Makefile || cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  $(COMPILER) $(DEBUG_INFO) -DVK_BENCH=ON

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# A program on the desktop's X11 display, from the program folder laid out in the
# build: the studio, or another with PROGRAM (make run PROGRAM=pexa, PROGRAM=lorn, PROGRAM=vekconv,
# PROGRAM=vektab). All five programs are built whichever starts, since each starts the
# others from the program folder.
PROGRAM ?= vekmain
run: configure
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: no X11 display (DISPLAY is not set). Start one and name it, for example:"; \
	  echo "  Xvfb :5 -screen 0 1280x1024x24 &   DISPLAY=:5 make run PROGRAM=$(PROGRAM)"; exit 1; fi
	cmake --build $(BUILD) -j $(JOBS) --target vk_programs
	LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 $(BUILD)/program/$(PROGRAM)

# The fuzz targets (clang with libFuzzer) with the libraries they drive, instrumented
# for coverage, in their own build folder. The test build compiles every fuzz target's
# source with clang too (the corpus replays), so CI leaves this build to fuzzing.
fuzz: packages
	@test -f build-fuzz/build.ninja -o -f build-fuzz/Makefile || cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  $(DEBUG_INFO) -DVK_FUZZ=ON -DVK_TESTS=OFF -DVK_SANITIZE=OFF $(COMPILER)
	cmake --build build-fuzz -j $(JOBS) --target vk_fuzzers

# The benchmarks for figures: optimised, no sanitizers, each source compiled on its own
# (as the figures of earlier runs were).
bench: packages
	@test -f build-bench/build.ninja -o -f build-bench/Makefile || cmake -S . -B build-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	  -DVK_BENCH=ON -DVK_TESTS=OFF -DVK_SANITIZE=OFF -DVK_UNITY=OFF
	cmake --build build-bench -j $(JOBS)
