# Thin wrapper over CMake. `make play` and `make test` install what is missing first.
BUILD ?= build
RELEASE ?= build-release
JOBS ?= $(shell nproc)

.PHONY: deps build release play test bench sounds format clean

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

format:
	@find engine game app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE)
