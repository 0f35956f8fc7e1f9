# The two commands that matter: `make run` and `make test`; `make check` is
# the quick loop while working. Each target installs the Debian packages it
# needs (scripts/install-deps GROUP): `make run` only the programs', and
# builds only the programs before it starts the window.
BUILD_DIR ?= build
JOBS ?= 2
CMAKE_FLAGS ?=

WINDOWS_BUILD_DIR ?= build-windows
WEB_BUILD_DIR ?= build-web
# Debian's emscripten finds its optimiser's parser (acorn) here.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
AARCH64_BUILD_DIR ?= build-aarch64

.PHONY: run check check-aarch64 check-debian test build deps configure clean fuzz bench package windows web release reproducible

# A build folder that has none yet is made without the tests and benchmarks;
# one that has them (make check was run) keeps them.
run:
	scripts/install-deps run
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then \
		cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null; \
	else \
		cmake -S . -B $(BUILD_DIR) -DZEMBROLT_BUILD_TESTS=OFF -DZEMBROLT_BUILD_BENCH=OFF $(CMAKE_FLAGS); \
	fi
	cmake --build $(BUILD_DIR) -j$(JOBS)
	@if [ -x $(BUILD_DIR)/app/zembrolt ]; then \
		exec $(BUILD_DIR)/app/zembrolt; \
	else \
		$(BUILD_DIR)/cli/zembrolt-cli web --account 我们; \
	fi

# The unit, command-line and offscreen-window tests (ctest labels in
# tests/CMakeLists.txt): no X session, wine, package, soak or sanitizers.
check: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600 -L '^(unit|cli|gui)$$'

# The toolkit-free part (converter, generator, core, command line)
# cross-built for 64-bit ARM into $(AARCH64_BUILD_DIR)/, its unit and
# command-line tests run under qemu-user: the portable loops on a second
# processor, and ARM's layout of member pointers under the method table.
check-aarch64:
	scripts/install-deps aarch64
	cmake -S . -B $(AARCH64_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(AARCH64_BUILD_DIR) -j$(JOBS)
	cd $(AARCH64_BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 900

# A short sanitized fuzzing run first, then every test (the Windows
# programs' under wine among them), then the unit, command-line and window
# tests again under the address and undefined behaviour sanitizers, in the
# same clang tree as the fuzzers (build-sanitized); last, the AArch64 run.
test: deps build windows web
	scripts/fuzz-smoke
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600
	JOBS=$(JOBS) scripts/sanitize-tests
	$(MAKE) check-aarch64

# Longer fuzzing: make fuzz FUZZ_SECONDS=600
fuzz:
	scripts/install-deps sanitize
	FUZZ_SECONDS=$${FUZZ_SECONDS:-300} scripts/fuzz-smoke

# The Debian package for this Debian release, built with CPack:
# build/zembrolt_<version>-<revision>+deb<release>_<arch>.deb
package: build
	cd $(BUILD_DIR) && cpack

# One table: every converter operation beside uconv, base64, opencc or cat,
# in process beside ICU and OpenSSL, and the window's start-up.
bench: build web
	BUILD_DIR=$(abspath $(BUILD_DIR)) WEB_BUILD_DIR=$(abspath $(WEB_BUILD_DIR)) bench/run

# The programs with their tests and benchmarks.
build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Everything make test needs.
deps:
	scripts/install-deps test

# The Windows programs, cross-compiled with mingw-w64 into $(WINDOWS_BUILD_DIR)/.
windows:
	scripts/install-deps windows
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release $(WINDOWS_CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD_DIR) -j$(JOBS)

# Every artefact of this version into dist/, with SHA256SUMS and the release
# notes from CHANGELOG.md, built from the committed tree (scripts/make-release).
release:
	scripts/install-deps release
	JOBS=$(JOBS) scripts/make-release

# make release twice (two folders, times, umasks, locales), every artefact
# compared; diffoscope shows any difference. Not part of make test.
reproducible:
	scripts/install-deps release
	JOBS=$(JOBS) scripts/check-reproducible

# make test on a fresh minimal root of a Debian release, from a clone of the
# committed tree: make check-debian SUITE=trixie (or bookworm). Run before a
# release, like make reproducible; not part of make test.
SUITE ?= trixie
check-debian:
	scripts/install-deps roots
	scripts/check-debian $(SUITE)

# The page: $(WEB_BUILD_DIR)/zembrolt.html, one file that works offline.
web:
	scripts/install-deps web
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD_DIR) -j$(JOBS)

configure:
	scripts/install-deps check
	cmake -S . -B $(BUILD_DIR) -DZEMBROLT_BUILD_TESTS=ON -DZEMBROLT_BUILD_BENCH=ON -DZEMBROLT_WINDOWS_BUILD_DIR=$(abspath $(WINDOWS_BUILD_DIR)) \
		-DZEMBROLT_WEB_BUILD_DIR=$(abspath $(WEB_BUILD_DIR)) $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR) $(AARCH64_BUILD_DIR) build-sanitized
