# Entry points: `make run` opens the game, `make test` runs every test, `make bench` the benchmarks.
# `make sanitize` runs every test under AddressSanitizer and UBSan; `make soak MINUTES=N` plays
# random input over every scene under that build.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test bench format clean sanitize sanitize-build soak

# The sanitizer build has its own folder, so it never mixes objects with the ordinary one. Any
# report fails the run: UBSan stops at its first finding, ASan at its first error or leak.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
MINUTES ?= 30

all: build

deps:
	@tools/install-deps

$(BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/salvo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)

$(SANITIZE_BUILD)/CMakeCache.txt: | deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null

sanitize-build: $(SANITIZE_BUILD)/CMakeCache.txt
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# Sanitized code runs several times slower: the tests get more time. The window test under Xvfb
# is checked for every error but leaks: Mesa's driver and D-Bus keep blocks to the end, from
# modules unloaded before the leak check can name them. Its headless twin checks our leaks.
WINDOW_TEST := UnderXvfb
sanitize: sanitize-build
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 1800 -E $(WINDOW_TEST)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=$(ASAN_OPTIONS):detect_leaks=0 \
	  ctest --output-on-failure --timeout 1800 -R $(WINDOW_TEST)

soak: sanitize-build
	@tools/soak --salvo $(SANITIZE_BUILD)/salvo --minutes $(MINUTES) --out $(SANITIZE_BUILD)/soak $(SOAK_ARGS)
