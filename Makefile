# The two commands of the README: `make run` plays, `make test` sets up and passes every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: run test bootstrap build release asan fuzz bench format

bootstrap:
	@bash scripts/bootstrap.sh

build: bootstrap
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

release: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

fuzz: bootstrap
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS)

run: release
	bash scripts/play.sh build/release

test: build asan fuzz
	cd build/debug && ctest --output-on-failure -j $(JOBS)
	cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: release
	build/release/venue_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
