# The two user commands. Both install what is missing, configure with Ninja and build.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 10

.PHONY: run test build deps fuzz package

run: build
	$(BUILD_DIR)/bin/fixarium

# The fuzz targets' corpora are replayed as tests here; the sanitized fuzzing itself is a second
# full build with clang, so it is its own command (make fuzz) and keeps CI inside its time.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The libFuzzer targets, each run for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for the long run).
fuzz:
	@scripts/can-fuzz || { echo "make fuzz needs clang with its libFuzzer runtime"; exit 1; }
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DFX_FUZZ=ON -DFX_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_DIR) --target fuzz_targets -j$(JOBS)
	cd $(FUZZ_DIR) && ctest --output-on-failure -j$(JOBS) -L fuzz

# A Debian package of the installed layout, in $(BUILD_DIR)/.
package: build
	cmake --build $(BUILD_DIR) --target package

build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi
	cmake --build $(BUILD_DIR) -j$(JOBS)

deps:
	scripts/install-deps
