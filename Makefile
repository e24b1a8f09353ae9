# The two user commands. Both install what is missing, configure with Ninja and build.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
JOBS ?= $(shell nproc)

.PHONY: run test build deps package

run: build
	$(BUILD_DIR)/bin/fixarium

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# A Debian package of the installed layout, in $(BUILD_DIR)/.
package: build
	cmake --build $(BUILD_DIR) --target package

build: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi
	cmake --build $(BUILD_DIR) -j$(JOBS)

deps:
	scripts/install-deps
