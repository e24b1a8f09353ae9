# The two user commands. Both install what is missing, configure with Ninja and build.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 10

.PHONY: run test build deps fuzz package

run: build
	$(BUILD_DIR)/bin/fixarium

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)
	@if scripts/can-fuzz; then $(MAKE) --no-print-directory fuzz; \
	else echo "clang with libFuzzer is not installed: the fuzz targets ran only over their corpus"; fi

# The libFuzzer targets, each run for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600 for the long run).
fuzz:
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DFX_FUZZ=ON -DFX_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_DIR) --target fuzz_targets -j$(JOBS)
	cd $(FUZZ_DIR) && ctest --output-on-failure -L fuzz

# A Debian package of the installed layout, in $(BUILD_DIR)/.
package: build
	cmake --build $(BUILD_DIR) --target package

build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi
	cmake --build $(BUILD_DIR) -j$(JOBS)

deps:
	scripts/install-deps
