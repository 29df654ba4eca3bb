# Quick start: `make run` plays the game, `make test` runs every test. Both install what
# a fresh Debian machine lacks, build, and generate the asset pack first; `make run` only
# what the game itself needs (no tests, benchmarks or JDK).
BUILD ?= build/release
PRESET ?= release
JOBS ?= $(shell nproc)
PY := /usr/bin/python3

PREFIX ?= /usr/local

.PHONY: run test setup configure build game assets install deb bench sanitize tsan clean update-screenshots web web-run test-web

run: game assets
	./$(BUILD)/plumtally --assets $(CURDIR)/build/assets

test: setup build assets
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

setup:
	@bash tools/setup.sh

# A build configured before the tests' packages were there (by `make run`) is configured
# again once they are, so that it gains the tests, benchmarks and the JNI check.
configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake --preset $(PRESET)
	@if grep -q '^PLUMTALLY_EXTRAS_LEFT_OUT:INTERNAL=1' $(BUILD)/CMakeCache.txt; then cmake $(BUILD) >/dev/null; fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, with only what playing needs installed.
game:
	@bash tools/setup.sh play
	@test -f $(BUILD)/CMakeCache.txt || cmake --preset $(PRESET)
	cmake --build $(BUILD) -j $(JOBS) --target plumtally

assets:
	@if [ -f tools/assets/build_pack.py ]; then $(PY) tools/assets/build_pack.py --out build/assets; fi

# The program (stripped: without its symbols and the build's folder names), its asset
# pack, desktop entry, icons, app-store metadata and man page.
install: game assets
	cmake --install $(BUILD) --prefix $(abspath $(PREFIX)) --strip

# The Debian package, built offline from a copy of the tree, checked by lintian and by
# unpacking it into a temporary root (tools/build_deb.sh). Result in build/deb/.
deb: setup
	@bash tools/build_deb.sh

bench: setup build assets
	@bash tools/run_benchmarks.sh $(BUILD)

# After an intended change of look, rewrites the stored picture of each screen that no
# longer matches it, in the folder its row names (tests/screens/reference for the shared
# screens, src/games/<game>/tests/looks for a game's), 1x and 2x; the others keep their
# bytes. Commit the changed pictures with the change (docs/screen-looks.md).
update-screenshots: setup build assets
	PLUMTALLY_UPDATE_SCREENSHOTS=1 ctest --test-dir $(BUILD) -R '^(EveryScreen/ScreenLooks|DenseScreens/DenseLooks)\.' -j $(JOBS) --output-on-failure

# Address + undefined-behaviour sanitizers over the whole suite. Leaks inside system
# libraries are suppressed by tools/sanitizers/lsan.supp; any undefined behaviour fails
# its test.
SAN_SUPP := $(CURDIR)/tools/sanitizers
sanitize: setup assets
	ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(SAN_SUPP)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	$(MAKE) test BUILD=build/asan PRESET=asan

# Thread sanitizer over the whole suite: besides the play-time timer, the texture
# decoders and the HTTP worker run in the loading, form and service tests. A race
# report makes its test exit non-zero.
tsan: setup assets
	@test -f build/tsan/CMakeCache.txt || cmake --preset tsan
	cmake --build build/tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=0:exitcode=66 \
	ctest --test-dir build/tsan --output-on-failure -j $(JOBS)

# libFuzzer harnesses (plist reader, tile-map reader, key-value store, form encoder) built
# with clang under the address and undefined-behaviour sanitizers, each run for
# FUZZ_SECONDS (default 300). Corpora grow in build/fuzz/corpus/<harness>; a crash is saved
# as build/fuzz/crashes/<harness>-crash-<hash> and fails the target.
FUZZ_SECONDS ?= 300
fuzz: assets
	@bash tools/setup.sh --fuzz
	@test -f build/fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	@bash tools/run_fuzz.sh build/fuzz $(FUZZ_SECONDS)

# Random play of the whole app under the address and undefined-behaviour sanitizers for
# SOAK_SECONDS of virtual time (default two hours), forms posting to a local HTTPS server.
# A failure names its seed and the step files that reproduce it (in build/soak/).
SOAK_SECONDS ?= 7200
SOAK_SEED ?= $(shell date +%s)
soak: setup assets
	@test -f build/asan/CMakeCache.txt || cmake --preset asan
	cmake --build build/asan -j $(JOBS) --target test_soak
	@mkdir -p build/soak
	ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(SAN_SUPP)/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	PLUMTALLY_ASSETS=$(CURDIR)/build/assets PLUMTALLY_SOAK_SECONDS=$(SOAK_SECONDS) \
	PLUMTALLY_SOAK_SEED=$(SOAK_SEED) PLUMTALLY_SOAK_DIR=$(CURDIR)/build/soak \
	./build/asan/tests/test_soak

# The browser version as a static folder, build/web/ (docs/web.md). The libraries are
# built once from Debian's source packages into build/web-deps/.
web: setup assets
	JOBS=$(JOBS) bash tools/web/build_web.sh

# Serves build/web/ on 127.0.0.1 and prints the address.
WEB_PORT ?= 8780
web-run: web
	$(PY) tools/web/serve.py build/web $(WEB_PORT)

# The web version in headless Chromium (Debian's), driven by playwright-core.
test-web: web
	bash tools/web/test_web.sh

clean:
	rm -rf build
