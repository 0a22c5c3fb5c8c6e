# Builds strandloom for Linux and Windows and runs every test.
#   make demo    install what the Linux build is missing, build the Linux
#                library and the strandloom command line, write the bundled
#                hair sample out as its inputs and turn them into cards
#                (build/demo/strands.obj, strands_closed.glb, preview.png)
#   make check   install what is missing, build both products and the
#                sanitizer build, run all tests
#   make linux   build the Linux library and its tests
#   make windows cross-build the Windows DLL and its tests
#   make asan    build the Linux library and its tests with AddressSanitizer
#                and UndefinedBehaviorSanitizer (make check-asan runs them)
#   make bench   build and run the benchmarks (Linux); BENCH_SIZES=demo,10k
#                chooses the sizes of the whole call order, BENCH_THREADS
#                its thread counts, beside the build of BENCH_TODAY_REV
#   make bench-anchor  the call order and Blender's own node-based ribbons
#                on the same strands (ANCHOR_SIZE), at one thread and all,
#                and their ratios
#   make addon   build the Linux library and the Windows DLL and write the
#                installable Blender add-on with both, stripped,
#                build/strandloom-addon.zip
#   make bench-blender  build, Update and the Python share of each, at 100k
#                hairs in one Blender run (BLENDER_BENCH_HAIRS)
#   make check-blender  run the add-on's tests in Blender (part of check)
#   make bpy     install the pinned bpy releases into build/bpy-*
#   make fuzz    fuzz the export families for FUZZ_SECONDS on FUZZ_JOBS cores
#                from seed FUZZ_START (FUZZ_DIR=build/asan after make asan
#                runs the sanitizer build); findings are printed with seeds
#   make build-types  build every target in a Debug and in a Release tree,
#                Linux and Windows (part of check: both stay warning-clean)
#   make install PREFIX=DIR  build and install the command line in DIR/bin
#                with its library in DIR/lib (PREFIX: /usr/local)
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
LINUX_DIR := build/linux
WINDOWS_DIR := build/windows
ASAN_DIR := build/asan
export STRANDLOOM_WINEPREFIX := $(CURDIR)/$(WINDOWS_DIR)/wineprefix

.PHONY: demo check deps fuzz deps-linux linux windows asan check-linux check-windows check-asan bench clean

check: deps
	$(MAKE) linux windows asan build-types
	$(MAKE) check-linux check-windows check-asan
	$(MAKE) check-blender

deps:
	bash tools/install_deps.sh

deps-linux:
	bash tools/install_deps.sh --linux

$(LINUX_DIR)/CMakeCache.txt:
	cmake -S . -B $(LINUX_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSTRANDLOOM_BENCH=ON

$(WINDOWS_DIR)/CMakeCache.txt:
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

linux: $(LINUX_DIR)/CMakeCache.txt
	cmake --build $(LINUX_DIR) -j $(JOBS)

windows: $(WINDOWS_DIR)/CMakeCache.txt
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# The benchmarks stay out: they measure, and the sanitizers only slow them.
$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSTRANDLOOM_SANITIZE=ON

asan: $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)

check-linux:
	cd $(LINUX_DIR) && ctest --output-on-failure -j $(JOBS)

# Any finding ends its test program with a failure: address faults and leaks
# by the sanitizer's rules, undefined behaviour because the build does not
# recover from it.
check-asan:
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# wine sets up its prefix once before the test programs start in parallel.
# The window tests draw on an X display: a virtual one unless DISPLAY is set.
check-windows:
	cmake/with-display.sh cmake/wine-tests.sh $(WINDOWS_DIR) $(JOBS)

# The sample as files a pipeline would hand over, then the cards: open
# strips as OBJ with a preview, closed ones as binary glTF.
DEMO_DIR := build/demo
STRANDLOOM := $(LINUX_DIR)/tools/strandloom
demo: deps-linux
	$(MAKE) $(LINUX_DIR)/CMakeCache.txt
	cmake --build $(LINUX_DIR) -j $(JOBS) --target strandloom
	mkdir -p $(DEMO_DIR)/sample
	$(STRANDLOOM) --write-sample $(DEMO_DIR)/sample
	$(STRANDLOOM) $(DEMO_DIR)/sample/scalp.obj $(DEMO_DIR)/sample/hairs_open.obj \
	  --weights $(DEMO_DIR)/sample/scalp_weights.txt --settings tools/demo_settings.json \
	  -o $(DEMO_DIR)/strands.obj --preview $(DEMO_DIR)/preview.png
	$(STRANDLOOM) $(DEMO_DIR)/sample/scalp.obj $(DEMO_DIR)/sample/hairs_closed.obj \
	  --weights $(DEMO_DIR)/sample/scalp_weights.txt --settings tools/demo_settings.json --closed \
	  -o $(DEMO_DIR)/strands_closed.glb --with-scalp

# The micro benchmarks, then the whole call order at each of BENCH_SIZES
# (demo, 3k, 10k, 100k or HAIRSxKEYSxFACES, comma-separated) at each of
# BENCH_THREADS (0: all), beside the library of BENCH_TODAY_REV (the build
# before the worker pool, from git; empty leaves it out) on one thread, the
# runs alternating. Each names the host build whose record layouts it
# measured: those of BENCH_HOST_BUILDS (280, 304, 402, 405, 500; a run per
# build listed, space-separated).
BENCH_DIR := build/bench
BENCH_HOST_BUILDS ?= 280 304 402 405 500
BENCH_SIZES ?= demo,3k,10k,100k
BENCH_THREADS ?= 1,0
BENCH_TODAY_REV ?= e5518fb
BENCH_TODAY_DIR := build/bench-today/$(BENCH_TODAY_REV)
BENCH_TODAY := $(BENCH_TODAY_DIR)/build/src/libstrandloom64.so
$(BENCH_TODAY_DIR)/build/src/libstrandloom64.so:
	rm -rf $(BENCH_TODAY_DIR) && mkdir -p $(BENCH_TODAY_DIR)/source
	git archive $(BENCH_TODAY_REV) | tar -x -C $(BENCH_TODAY_DIR)/source
	cmake -S $(BENCH_TODAY_DIR)/source -B $(BENCH_TODAY_DIR)/build -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_TESTS=OFF
	cmake --build $(BENCH_TODAY_DIR)/build -j $(JOBS) --target strandloom64
bench: deps $(if $(BENCH_TODAY_REV),$(BENCH_TODAY))
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_TESTS=OFF -DSTRANDLOOM_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target strandloom_bench strandloom_call_order
	$(BENCH_DIR)/bench/strandloom_bench
	for build in $(BENCH_HOST_BUILDS); do \
	  $(BENCH_DIR)/bench/strandloom_call_order --sizes $(BENCH_SIZES) --threads $(BENCH_THREADS) \
	    --host-build $$build $(if $(BENCH_TODAY_REV),--today $(BENCH_TODAY)) || exit 1; \
	done

# The call order and Blender's node-based ribbons on the same strands.
ANCHOR_SIZE ?= 10k
.PHONY: bench-anchor
bench-anchor: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_TESTS=OFF -DSTRANDLOOM_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target strandloom_call_order
	python3 bench/anchor.py --call-order $(BENCH_DIR)/bench/strandloom_call_order --size $(ANCHOR_SIZE)

# The package with both libraries, stripped of their debug information (the
# builds keep theirs for the debugger).
.PHONY: addon check-blender bench-blender
ADDON_ZIP := build/strandloom-addon.zip
# The extension package that Blender 4.2 and later install.
EXTENSION_ZIP := build/strandloom-extension.zip
ADDON_LIB_DIR := build/addon
addon: deps
	$(MAKE) linux
	$(MAKE) $(WINDOWS_DIR)/CMakeCache.txt
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target strandloom64
	mkdir -p $(ADDON_LIB_DIR)
	strip --strip-unneeded -o $(ADDON_LIB_DIR)/libstrandloom64.so $(LINUX_DIR)/src/libstrandloom64.so
	x86_64-w64-mingw32-strip --strip-unneeded -o $(ADDON_LIB_DIR)/strandloom64.dll $(WINDOWS_DIR)/src/strandloom64.dll
	python3 addon/package.py $(ADDON_ZIP) $(ADDON_LIB_DIR)/libstrandloom64.so $(ADDON_LIB_DIR)/strandloom64.dll
	python3 addon/extension.py $(EXTENSION_ZIP) $(ADDON_LIB_DIR)/libstrandloom64.so $(ADDON_LIB_DIR)/strandloom64.dll

# A build and an Update of the same hair in one Blender, with the time
# Python spends around the library's calls.
BLENDER_BENCH_HAIRS ?= 100000
bench-blender: linux bpy
	blender -b --factory-startup --python-exit-code 1 --python bench/blender_update.py -- --hairs $(BLENDER_BENCH_HAIRS)
	for env in $(BPY_ENVS); do \
	  $$env/bin/python tests/blender/run_in_bpy.py bench/blender_update.py -- --hairs $(BLENDER_BENCH_HAIRS) || exit 1; \
	done

# The checks that drive the library run in a Blender of their own, started
# by the test, so that a fault there fails the run instead of ending it.
# The later releases run as the bpy module, each in its own environment
# under build/ (tools/bpy-versions.txt pins them).
BPY_ENVS = $(shell bash tools/install_bpy.sh --list)
check-blender: addon bpy
	blender -b --factory-startup --python-exit-code 1 --python tools/probe_host_records.py
	blender -b --factory-startup --python-exit-code 1 --python tests/blender/test_addon.py
	for env in $(BPY_ENVS); do \
	  $$env/bin/python tools/probe_host_records.py && \
	  $$env/bin/python tests/blender/run_in_bpy.py tests/blender/test_addon.py || exit 1; \
	done

.PHONY: bpy
bpy:
	bash tools/install_bpy.sh

# Every target in both build types the tests do not run in, so that
# neither collects warnings (GCC's optimiser warns of more in Release).
DEBUG_DIR := build/debug
RELEASE_DIR := build/release
.PHONY: build-types install
build-types:
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DSTRANDLOOM_BENCH=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSTRANDLOOM_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cmake -S . -B $(DEBUG_DIR)-windows -DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(DEBUG_DIR)-windows -j $(JOBS)
	cmake -S . -B $(RELEASE_DIR)-windows -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(RELEASE_DIR)-windows -j $(JOBS)

# The command line finds the library beside itself or in ../lib.
PREFIX ?= /usr/local
install:
	$(MAKE) linux
	cmake --install $(LINUX_DIR) --prefix $(PREFIX)

clean:
	rm -rf build

# Fuzzing for as long as asked, from a fresh seed unless FUZZ_START is given;
# `strandloom_fuzz --seed N` runs a finding's case again in the foreground.
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= 4
FUZZ_START ?= $(shell date +%s)
FUZZ_DIR ?= $(LINUX_DIR)
fuzz: $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target strandloom_fuzz
	$(FUZZ_DIR)/tools/strandloom_fuzz --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS) --start $(FUZZ_START)
