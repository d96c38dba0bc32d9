# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= 2

.PHONY: run test deps build bench fuzz windows windows-test clean

deps:
	@tools/setup.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Opens the window; without a display it serves and prints its addresses.
run: build
	$(BUILD)/orbela

test: build
	@tools/run-tests.sh $(BUILD)

bench: build
	@tools/run-bench.sh $(BUILD)

# The patch fuzzer, in a clang build of its own, for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz: deps
	@tools/run-fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The Windows executable, cross-built: build-win/orbela.exe. Its libraries are
# built once and kept under ~/.cache/orbela-win.
windows: deps
	@JOBS=$(JOBS) tools/build-windows.sh build-win

# The C++ tests built for Windows too, and run under Wine by ctest in build-win.
windows-test: deps
	@JOBS=$(JOBS) tools/build-windows.sh build-win --tests
	@JOBS=$(JOBS) tools/run-windows-tests.sh build-win

clean:
	rm -rf $(BUILD) build-fuzz build-win
