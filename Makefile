# SPDX-License-Identifier: MIT
# Thin wrapper over the CMake presets.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# Debian's flags, hardening included, for the package and its benchmark: the
# package is built as Debian builds its own.
# +all adds immediate binding (-z now) to Debian's default hardening.
export DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
need_dpkg_buildflags = @command -v dpkg-buildflags >/dev/null || \
	{ echo "dpkg-buildflags is missing: apt-get install dpkg-dev" >&2; exit 1; }
debian_flags = -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

.PHONY: run test test-asan test-tsan test-clang coverage check-format tidy bench install package dist build clean

build:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The program alone: no test framework needed.
run:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tirvo
	./build/release/tirvo

test: build
	tools/run-tests build/default/test-output.log ctest --preset default

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	tools/run-tests build/asan/test-output.log ctest --preset asan

# ThreadSanitizer: the dialogue tests run the program on a second thread.
test-tsan:
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	tools/run-tests build/tsan/test-output.log ctest --preset tsan

# Every test of the coverage build, then the line coverage of src/ from the
# counts of every program (build/coverage/report/).
coverage:
	cmake --preset coverage >/dev/null
	cmake --build --preset coverage -j $(JOBS)
	rm -rf build/coverage/counts build/coverage/counts.limited build/coverage/gcov-errors.txt
	tools/run-tests build/coverage/test-output.log ctest --preset coverage
	JOBS=$(JOBS) .ci/coverage-report build/coverage

test-clang:
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)
	tools/run-tests build/clang/test-output.log ctest --preset clang

# Every source as .clang-format lays it out; nothing is rewritten.
check-format:
	find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | \
	  xargs -0 clang-format --dry-run -Werror

# The checks of .clang-tidy over every source of src/, with the compile
# commands of the default build; clang's count of the warnings it kept quiet
# in the system's headers is left out.
tidy: SHELL := /bin/bash
tidy: build
	set -o pipefail; find src -name '*.cpp' -print0 | sort -z | \
	  xargs -0 -n 8 -P $(JOBS) clang-tidy -p build/default --quiet 2>&1 | \
	  { grep -v '^[0-9]* warnings\? generated\.$$' || true; }

bench:
	$(need_dpkg_buildflags)
	cmake --preset bench $(debian_flags) >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/tirvo_bench

# The prefix is given at configure time, so that the manual names the paths.
install:
	cmake --preset release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release

# umask 0022 for cpack, as dpkg-buildpackage --sanitize-env sets it: the
# modes of the package's own members would otherwise follow the umask.
package:
	$(need_dpkg_buildflags)
	cmake --preset pkg $(debian_flags) >/dev/null
	cmake --build --preset pkg -j $(JOBS)
	cd build/pkg && umask 0022 && cpack -G DEB

# The source release of the committed tree: build/dist/tirvo-VERSION.tar.gz
# and its SHA256SUMS, with git and gzip alone.
dist:
	packaging/dist build/dist

clean:
	rm -rf build
