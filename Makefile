# The README's commands: `make demo` runs the main job on the bundled sample, `make test` passes
# every suite (plain, then under AddressSanitizer and UndefinedBehaviorSanitizer). The sanitized
# tree is built as a unity build (source files compiled in batches), which takes about half the
# processor time on a small machine; the plain tree is built file by file, so that each file
# still compiles on its own.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
ASAN_ARGS = -DCMAKE_BUILD_TYPE=Debug -DORVA_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON

.PHONY: all deps build test test-plain test-asan demo docs bench fuzz fuzz-smoke stress lint clean

all: build

deps:
	scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: deps
	JOBS=$(JOBS) scripts/run-tests $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  JOBS=$(JOBS) scripts/run-tests $(ASAN_BUILD) $(ASAN_ARGS)

# The long-running rounds of the crash and concurrency tests, many times over.
stress: deps
	JOBS=$(JOBS) ORVA_STRESS_ROUNDS=$${ORVA_STRESS_ROUNDS:-200} scripts/run-tests $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The house rules a tool can check (also tests of `make test`): no #include against the layer
# order, and the house naming of .clang-tidy, read from the sanitized tree's unity batches (its
# generated files made first, not the whole tree).
lint:
	cmake -S . -B $(ASAN_BUILD) $(ASAN_ARGS)
	cmake --build $(ASAN_BUILD) --target orva_generated_sources orvafilters_headers orvafilters-qt_headers
	JOBS=$(JOBS) ctest --test-dir $(ASAN_BUILD) -R '^(layers|names)$$' --output-on-failure

demo: build
	scripts/demo $(BUILD)

# The API reference into $(BUILD)/docs/html (doxygen; a warning fails it).
docs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target docs

bench:
	scripts/install-deps bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DORVA_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	scripts/run-benchmarks $(BENCH_BUILD)

fuzz:
	scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$(cd tests/fuzz && ls *.cpp | sed 's/\.cpp$$//')

# Every fuzz target for a minute (FUZZ_SECONDS), five at once.
fuzz-smoke: fuzz
	scripts/run-fuzzers $(FUZZ_BUILD) $${FUZZ_SECONDS:-60}

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
