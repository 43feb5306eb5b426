# Thin wrapper over CMake. `make play` and `make test` install what is missing first.
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc)
PORT ?= 8080

ASAN ?= build-asan
KILLS ?= 1000
ACTIONS ?= 100000
LEVELS ?= 1000
FUZZ_SECONDS ?= 300
# Mesa's GL driver leaks and unloads itself before the leak check, so its leaks cannot be told
# from ours by name: the sanitized window runs draw with SDL's software renderer instead.
SANITIZERS := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/qa/lsan.supp UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

.PHONY: deps build release play test bench sounds format clean web play-web test-web bench-web \
	asan asan-build crashtest monkey soak fuzz

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

play: release
	./$(RELEASE)/mixcup $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-build: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIXCUP_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

asan: asan-build
	cd $(ASAN) && $(SANITIZERS) ctest --output-on-failure -j $(JOBS)

# KILLS kills -9 while the bot plays; the last line counts kills and losses.
crashtest: build
	@python3 tools/qa/crashtest.py $(BUILD)/mixcup $(KILLS) $(or $(SEED),1)

# ACTIONS random taps, drags, holds, keys and tilts; the last line has the figures.
monkey: build
	@python3 tools/qa/monkey.py $(BUILD)/mixcup $(ACTIONS) $(or $(SEED),1)

# The bot for LEVELS levels in the sanitized build; memory every 50 levels must stay flat.
soak: asan-build
	@bash tools/qa/soak.sh $(ASAN)/mixcup $(LEVELS) $(or $(SEED),1)

# Every libFuzzer target (tests/fuzz/), or those named in FUZZ_TARGETS, for FUZZ_SECONDS each,
# with clang, into build-fuzz/.
fuzz: build
	@bash tools/qa/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(JOBS) $(BUILD) $(FUZZ_TARGETS)

bench: release
	./$(RELEASE)/mixcup_frames $(BENCH_ARGS)
	./$(RELEASE)/mixcup_bench

sounds: build
	./$(BUILD)/make_sounds --out $(BUILD)/sounds

# The browser build (build-web/) and its local server; see tools/web/.
web:
	@JOBS=$(JOBS) bash tools/web/build.sh

play-web: web
	@node tools/web/serve.mjs build-web $(PORT)

test-web: web
	@bash tools/web/run-browser-test.sh

bench-web: web
	@bash tools/web/run-browser-test.sh --bench

format:
	@find engine game app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE) $(ASAN) build-fuzz build-web
