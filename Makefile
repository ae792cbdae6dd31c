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

# Starts the desktop application from the repository's root, which is then
# its program directory (rom/ here is where ROM images go). Without a
# display, the headless runner boots the default machine and prints its
# screen instead.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/korvane; \
	else \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the headless korvane-cli instead."; \
	  $(BUILD_DIR)/korvane-cli run --frames 100 --print-screen; \
	fi

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/korvane-bench

clean:
	rm -rf $(BUILD_DIR)
