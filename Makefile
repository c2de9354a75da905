# The two commands of the README: `make run` plays, `make test` sets up and passes every test.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: run test check bootstrap build release asan fuzz bench format format-check web web-serve web-test web-bench

bootstrap:
	@bash scripts/bootstrap.sh

build: bootstrap
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The inner loop: the debug build and the fast tests (label `fast`). `ctest --preset debug -L app`
# or `-L slow` in the same tree runs the others; `make test` runs them all under the sanitizers.
check: build
	ctest --preset fast -j $(JOBS)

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

# The browser build (build/web/), its static server on the local network, its test in headless
# Chromium and its two benchmarks (transfer size, time to the first frame).
web: bootstrap
	JOBS=$(JOBS) bash scripts/web_deps.sh build/web-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

web-serve: web
	python3 scripts/web_serve.py --dir build/web

web-test: web
	node tests/web/browser_test.cjs build/web build/npm build/web-phone.png

web-bench: web
	python3 bench/web/transfer_size.py build/web
	node bench/web/first_frame.cjs build/web build/npm

run: release
	bash scripts/play.sh build/release

# Every suite runs once, under the sanitizers; `make build` keeps the plain debug build at hand.
test: asan fuzz web
	ctest --preset asan -j $(JOBS)
	node tests/web/browser_test.cjs build/web build/npm build/web-phone.png

bench: release
	build/release/venue_bench

# The sources' layout (clang-format) and the content's (scripts/format_content.py: JSON with two
# spaces a level and number arrays on one line); format-check lists the content files that differ.
CONTENT_FILES = $(shell git ls-files 'content/*.json')

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
	python3 scripts/format_content.py $(CONTENT_FILES)

format-check:
	python3 scripts/format_content.py --check $(CONTENT_FILES)
