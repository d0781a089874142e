# The two commands of the README.
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Worktrees and fresh clones share the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: test run configure

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug

test: configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: configure
	@echo "No program is built yet: the studio arrives with its own folder."; exit 1
