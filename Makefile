# Thin wrapper over the CMake presets.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: run test test-asan test-clang bench install package build clean

build:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS) --target tirvo
	./build/default/tirvo

test: build
	ctest --preset default

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

test-clang:
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang

bench:
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/tirvo_bench

install:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release --prefix $(PREFIX)

package:
	cmake --preset pkg >/dev/null
	cmake --build --preset pkg -j $(JOBS)
	cd build/pkg && cpack -G DEB

clean:
	rm -rf build
