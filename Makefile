# The two commands of the README, plus a few conveniences.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Until the desktop application exists, "run" boots the default machine
# headless and prints what its screen shows.
run: build
	$(BUILD_DIR)/korvane-cli run --frames 100 --print-screen

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/korvane-bench

clean:
	rm -rf $(BUILD_DIR)
