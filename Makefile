# Thin wrapper over CMake. `make play` and `make test` install what is missing first.
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc)
PORT ?= 8080

.PHONY: deps build release play test bench sounds format clean web play-web test-web bench-web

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
	rm -rf $(BUILD) $(RELEASE) build-web
