# The two commands of the README: `make run` plays, `make test` sets up and passes every test.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20

.PHONY: run test check tidy bootstrap bootstrap-play bootstrap-dev bootstrap-web build release \
	asan fuzz bench deb format format-check format-check-sources art schemas navmeshes web web-serve web-test web-bench

# What each target needs, installed if missing (scripts/bootstrap.sh): `play` for `make run`,
# `dev` for the test builds and the formatter, `web` for the browser build and its test.
bootstrap:
	@bash scripts/bootstrap.sh play dev web

bootstrap-play:
	@bash scripts/bootstrap.sh play

bootstrap-dev:
	@bash scripts/bootstrap.sh dev

bootstrap-web:
	@bash scripts/bootstrap.sh web

build: bootstrap-dev
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The inner loop: the debug build and the fast tests (label `fast`). `ctest --preset debug -L app`
# or `-L slow` in the same tree runs the others; `make test` runs them all under the sanitizers.
check: build
	ctest --preset fast -j $(JOBS)

release: bootstrap-play
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# The desktop package from the release build, build/release/venue_<version>_<arch>.deb (the
# install layout under /usr, the desktop entry, AppStream metadata, icons, manual page), checked
# by lintian. `make package` in a build folder makes the same from that build.
deb: bootstrap-dev release
	cd build/release && cpack -G DEB
	lintian --fail-on error,warning $$(ls -t build/release/venue_*.deb | head -n 1)

asan: bootstrap-dev
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# The fuzz targets optimised in a tree of their own, for runs longer than `make test`'s (which
# runs them from the sanitizer tree): `FUZZ_SECONDS=600 make fuzz`.
fuzz: bootstrap-dev
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run_fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(JOBS)

# The browser build (build/web/), its static server on the local network, its test in headless
# Chromium and its two benchmarks (transfer size, time to the first frame). The page's pictures
# (icons, the title screen's venue) are rendered by scripts/web_pictures.sh and committed.
web: bootstrap-web
	JOBS=$(JOBS) bash scripts/web_deps.sh build/web-deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

web-serve: web
	python3 scripts/web_serve.py --dir build/web

web-test: web
	mkdir -p build/web-pictures
	node tests/web/browser_test.cjs build/web build/npm build/web-pictures

web-bench: web
	python3 bench/web/transfer_size.py build/web
	node bench/web/first_frame.cjs build/web build/npm

run: release
	bash scripts/play.sh build/release

# The naming rule (.clang-tidy) on the engine's, the game's and the app's sources, read through
# the compile database the sanitizer build writes (scripts/tidy.sh).
tidy: asan
	bash scripts/tidy.sh build/asan $(JOBS)

# Every suite runs once, under the sanitizers; `make build` keeps the plain debug build at hand.
# The layout is checked, and the release build that `make run` makes is built too (-O3
# with warnings as errors), so that a warning only that build sees cannot break `make run`.
# The desktop package is checked as `make deb` makes it, from that release build (exit 77:
# lintian is missing, said by the script).
# The steps below run side by side in TEST_STEPS_AT_ONCE slots (each build inside uses JOBS),
# so that one step's configure, links and last single-threaded minutes leave no core idle. The
# two chains that end the run (the sanitizer build then its suite, the web build then the browser
# test) each hold a slot from start to end at the normal priority; the other slots take the
# other chains in turn, `nice`d to fill what the first two leave. The sanitizer tree is
# configured first, alone: its compile database is what tidy reads.
# Each output line carries the time and its step's name; build/test-steps/ keeps each step's
# log, and the end prints the timeline, the end of each failed step's log and, when all passed,
# the suite's ctest closing lines last. A failed step stops the others and fails make.
TEST_STEPS_AT_ONCE ?= 3
TEST_LOG = build/test-steps
STEP = bash scripts/test_step.sh $(TEST_LOG)
FILL = nice -n 10
TEST_STEPS = asan-cmake asan suite web-deps web browser format release package fuzz tidy
TEST_CHAINS = asan web format release tidy
.PHONY: test-chains $(addprefix chain-,$(TEST_CHAINS))

test: bootstrap
	@rm -rf $(TEST_LOG) && mkdir -p $(TEST_LOG)
	@$(STEP) asan-cmake 'cmake --preset asan >/dev/null' && \
	  $(MAKE) --no-print-directory -j $(TEST_STEPS_AT_ONCE) test-chains; rc=$$?; \
	  bash scripts/test_step.sh --summary $(TEST_LOG) suite $(TEST_STEPS); exit $$rc

# make starts them in this order as slots free up.
test-chains: $(addprefix chain-,$(TEST_CHAINS))

# The sanitizer build makes the fuzz targets too; their runs go beside the suite, in this chain's
# slot (a slot freed between two make targets could go to a filler and keep the suite waiting).
chain-asan:
	@$(STEP) asan 'cmake --build --preset asan -j $(JOBS)'
	@$(STEP) fuzz '$(FILL) bash scripts/run_fuzzers.sh build/asan $(FUZZ_SECONDS) $(JOBS)' & \
	  $(STEP) suite 'ctest --preset asan -j $(JOBS)'; suite=$$?; wait $$!; fuzz=$$?; \
	  exit $$((suite || fuzz))

chain-web:
	@$(STEP) web-deps 'JOBS=$(JOBS) bash scripts/web_deps.sh build/web-deps'
	@$(STEP) web 'cmake --preset web >/dev/null && cmake --build --preset web -j $(JOBS)'
	@$(STEP) browser 'mkdir -p build/web-pictures && node tests/web/browser_test.cjs build/web build/npm build/web-pictures'

chain-format:
	@$(STEP) format '$(FORMAT_CHECK_SOURCES) && $(FORMAT_CHECK_CONTENT)'

chain-release:
	@$(STEP) release '$(FILL) cmake --preset release >/dev/null && $(FILL) cmake --build --preset release -j $(JOBS)'
	@$(STEP) package '$(FILL) bash tests/package/deb_package_test.sh build/release || [ $$? -eq 77 ]'

chain-tidy:
	@$(STEP) tidy '$(FILL) bash scripts/tidy.sh build/asan $(JOBS)'

bench: release
	build/release/venue_bench

# The JSON Schemas of the content files and of the report (schemas/), written again from the
# registered types: run after a change to a component's or an asset's fields, and commit them
# (a test checks they are current).
schemas: build
	build/debug/venue --schema schemas

# The navigation meshes shipped with the content (content/navmesh/), built again from the scenes
# of the build list: run after a change to a level's floors or obstacles, and commit them (a test
# checks they are current; a stale one is only built again at start).
navmeshes: build
	build/debug/venue --content content --nav-meshes content/navmesh

# The models of content/models/, made again from their recipes (Python 3's standard library).
art:
	python3 scripts/art/build.py

# The sources' layout (clang-format) and the content's (scripts/format_content.py: JSON with two
# spaces a level and number arrays on one line); format-check names the files that differ, and
# `make test` first checks both (format-check).
CONTENT_FILES = $(shell git ls-files 'content/*.json')

format: bootstrap-dev
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
	python3 scripts/format_content.py $(CONTENT_FILES)

FORMAT_CHECK_SOURCES = git ls-files "*.cpp" "*.h" | xargs clang-format --dry-run --Werror
FORMAT_CHECK_CONTENT = python3 scripts/format_content.py --check $(CONTENT_FILES)

format-check: format-check-sources
	$(FORMAT_CHECK_CONTENT)

format-check-sources: bootstrap-dev
	$(FORMAT_CHECK_SOURCES)
