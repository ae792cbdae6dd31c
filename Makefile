# The two commands of the README, plus a few conveniences.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
WEB_DIR ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Every compiler warning is an error in the builds made here, so a new one
# is seen where it is made (Debian 12's GCC gives none); WERROR=OFF for
# another compiler.
WERROR ?= ON

.PHONY: all deps deps-test deps-bench deps-package deps-web configure build sanitize-build fuzz-build fuzz web web-test web-bench run test soak bench deb install clean

all: build

# Each target installs only the packages it uses (scripts/install-deps.sh
# names them by group): `make run` needs no browser, emscripten or lintian.
deps:
	@sh scripts/install-deps.sh build
deps-test:
	@sh scripts/install-deps.sh build test package web
deps-bench:
	@sh scripts/install-deps.sh build test bench
deps-package:
	@sh scripts/install-deps.sh build package
deps-web:
	@sh scripts/install-deps.sh web

# Configured again each time (under a second), so tools installed since,
# GoogleTest above all, are found.
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_WERROR=$(WERROR); \
	else \
	  cmake -S . -B $(BUILD_DIR) -DKORVANE_WERROR=$(WERROR) > /dev/null; \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the desktop application from the repository's root, which is then
# its program directory (rom/ here is where ROM images go). Without a
# display, the headless runner boots the default machine and prints its
# screen instead.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane korvane-cli
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/korvane; \
	else \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the headless korvane-cli instead."; \
	  $(BUILD_DIR)/korvane-cli run --frames 100 --print-screen; \
	fi

# The same suite twice: the Release build, then a build with AddressSanitizer
# and UndefinedBehaviorSanitizer, which fails on a memory fault or undefined
# behaviour that the first may hide.
sanitize-build: deps-test
	@if [ ! -f $(SANITIZE_DIR)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=$(WERROR); \
	else \
	  cmake -S . -B $(SANITIZE_DIR) -DKORVANE_WERROR=$(WERROR) > /dev/null; \
	fi
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# The libFuzzer targets (clang), run briefly by `make test`, JOBS at once;
# `make fuzz` runs each for FUZZ_SECONDS, FUZZ_JOBS of them at once (all of
# them, or as many as there are cores).
fuzz-build: deps-test
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
	        -DCMAKE_CXX_COMPILER=clang++-14 -DKORVANE_WERROR=$(WERROR); \
	else \
	  cmake -S . -B $(FUZZ_DIR) -DKORVANE_WERROR=$(WERROR) > /dev/null; \
	fi
	cmake --build $(FUZZ_DIR) -j $(JOBS)

FUZZ_SECONDS ?= 600
FUZZ_TARGET_COUNT := $(shell wc -l < fuzz/targets.txt)
FUZZ_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 1); t=$(FUZZ_TARGET_COUNT); echo $$((n < t ? n : t)))
fuzz: fuzz-build
	sh fuzz/run_short.sh $(FUZZ_DIR) $(FUZZ_SECONDS) keep $(FUZZ_JOBS)

# The browser page (emscripten), built incrementally in $(WEB_DIR): the
# page alone (korvane.js, korvane.wasm, index.html, its script, style and
# icon) in $(WEB_DIR)/site/. Any static server of that folder runs it.
EMSCRIPTEN_TOOLCHAIN = $(shell em-config EMSCRIPTEN_ROOT 2>/dev/null)/cmake/Modules/Platform/Emscripten.cmake
web: deps-web
	@command -v em++ >/dev/null 2>&1 || { echo "make web needs emscripten (scripts/install-deps.sh installs it)"; exit 1; }
	@if [ ! -f $(WEB_DIR)/build.ninja ]; then \
	  cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	        -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node); \
	fi
	cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The page is $(CURDIR)/$(WEB_DIR)/site/index.html: serve the folder, e.g."
	@echo "  python3 -m http.server -b 127.0.0.1 -d $(WEB_DIR)/site 8000   and open http://127.0.0.1:8000/"

# The page in headless Chromium (puppeteer-core, installed with npm into
# $(WEB_DIR)/test-tools, driving Debian's chromium). Skipped, with a word,
# where emscripten or chromium is missing.
web-test: build
	@if ! command -v em++ >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1 || \
	    { ! command -v chromium >/dev/null 2>&1 && [ -z "$$CHROMIUM" ]; }; then \
	  echo "web-test: skipped (emscripten, node or chromium is missing; scripts/install-deps.sh installs them)"; \
	else \
	  $(MAKE) --no-print-directory web && sh tests/web/run.sh $(WEB_DIR) $(BUILD_DIR)/korvane-cli; \
	fi

# The page's figures in the README: first frame, speed against korvane-cli,
# idle load, sizes.
web-bench: build web
	@sh tests/web/run.sh $(WEB_DIR) $(BUILD_DIR)/korvane-cli --tools-only
	node bench/web_bench.mjs $(WEB_DIR)/site $(BUILD_DIR)/korvane-cli $(WEB_DIR)/test-tools/node_modules

# The sanitizers' options come from the sanitizer build itself
# (sanitizer_environment.cmake): exit codes of their own, and reports in
# sanitizer-reports/, which must stay empty.
test: deps-test build sanitize-build fuzz-build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE soak
	rm -rf $(SANITIZE_DIR)/sanitizer-reports
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -LE soak; \
	  status=$$?; sh $(CURDIR)/tests/sanitizer/check_reports.sh sanitizer-reports && exit $$status
	sh fuzz/run_short.sh $(FUZZ_DIR) 2 nokeep $(JOBS)
	$(MAKE) --no-print-directory web-test

# Every configuration for 10^10 emulated cycles in all, memory watched.
soak: build
	cd $(BUILD_DIR) && ctest --output-on-failure -L soak -V

bench: deps-bench build
	$(BUILD_DIR)/korvane-bench

# The Debian package, korvane_<version>_<arch>.deb in the build folder.
deb: deps-package build
	cd $(BUILD_DIR) && cpack -G DEB

# Installs into PREFIX (/usr/local by default; DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR)
