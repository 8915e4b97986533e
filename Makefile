# SPDX-License-Identifier: MIT
# Thin wrapper over CMake: each build below has the settings of the preset
# of its name in CMakePresets.json, given on the command line so that a
# cmake too old for presets builds the same. Each target first installs what
# the machine lacks (tools/needs; TIRVO_NO_INSTALL=1 only names it).
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
TEST_JOBS ?= 8
# Debian's flags, hardening included, for the package and its benchmark: the
# package is built as Debian builds its own.
# +all adds immediate binding (-z now) to Debian's default hardening.
export DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
need_dpkg_buildflags = @command -v dpkg-buildflags >/dev/null || \
	{ echo "dpkg-buildflags is missing: apt-get install dpkg-dev" >&2; exit 1; }
debian_flags = -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

developer = -G Ninja -DTIRVO_WERROR=ON
settings_default = $(developer) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIRVO_BENCH=ON
settings_asan = $(developer) -DCMAKE_BUILD_TYPE=Debug -DTIRVO_STATIC_CXX_RUNTIME=OFF \
	-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS" \
	-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
settings_tsan = $(developer) -DCMAKE_BUILD_TYPE=Debug -DTIRVO_STATIC_CXX_RUNTIME=OFF \
	-DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
settings_coverage = $(developer) -DCMAKE_BUILD_TYPE=Debug -DTIRVO_COVERAGE=ON \
	-DCMAKE_CXX_FLAGS="--coverage" -DCMAKE_EXE_LINKER_FLAGS="--coverage"
settings_clang = $(settings_default) -DCMAKE_CXX_COMPILER=clang++
settings_release = -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	-DBUILD_TESTING=OFF -DTIRVO_BENCH=OFF -DTIRVO_STATIC_CXX_RUNTIME=ON
settings_pkg = $(settings_release) -DTIRVO_STATIC_CXX_RUNTIME=OFF
settings_bench = $(settings_pkg) -DTIRVO_BENCH=ON

# $(call configure,NAME[,more settings]) and $(call compile,NAME[,target]).
configure = cmake -S . -B build/$(1) $(settings_$(1)) $(2) >/dev/null
compile = cmake --build build/$(1) -j $(JOBS) $(if $(2),--target $(2))
# ctest run in the build's folder: older ctest has no --test-dir.
ctest_in = cd build/$(1) && $(CURDIR)/tools/run-tests $(CURDIR)/build/$(1)/test-output.log \
	ctest --output-on-failure -j $(TEST_JOBS)
needs = tools/needs install

.PHONY: run test test-releases test-asan test-tsan test-clang coverage check-format tidy bench install package dist build clean

build:
	@$(needs) play test
	$(call configure,default)
	$(call compile,default)

# The program alone: no test framework needed.
run:
	@$(needs) play
	$(call configure,release)
	$(call compile,release,tirvo)
	./build/release/tirvo

test: build
	$(call ctest_in,default)

# The README's two commands on fresh chroots of other Debian releases and
# architectures (.ci/release-chroot; root, and debootstrap, which it installs).
RELEASES ?= bullseye trixie sid trixie/i386
test-releases:
	@status=0; for release in $(RELEASES); do \
	  .ci/release-chroot $$(echo $$release | tr / ' ') || status=1; \
	done; exit $$status

test-asan:
	@$(needs) play test
	$(call configure,asan)
	$(call compile,asan)
	$(call ctest_in,asan)

# ThreadSanitizer: the dialogue tests run the program on a second thread.
test-tsan:
	@$(needs) play test
	$(call configure,tsan)
	$(call compile,tsan)
	$(call ctest_in,tsan)

# Every test of the coverage build, then the line coverage of src/ from the
# counts of every program (build/coverage/report/).
coverage:
	@$(needs) play test coverage
	$(call configure,coverage)
	$(call compile,coverage)
	rm -rf build/coverage/counts build/coverage/counts.limited build/coverage/gcov-errors.txt
	export TIRVO_GCOV_ROOT=$(CURDIR)/build/coverage/counts GCOV_ERROR_FILE=$(CURDIR)/build/coverage/gcov-errors.txt && \
	  $(call ctest_in,coverage)
	JOBS=$(JOBS) .ci/coverage-report build/coverage

test-clang:
	@$(needs) play test ci
	$(call configure,clang)
	$(call compile,clang)
	$(call ctest_in,clang)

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
	@$(needs) play test
	$(need_dpkg_buildflags)
	$(call configure,bench,$(debian_flags))
	$(call compile,bench)
	./build/bench/bench/tirvo_bench

# The prefix is given at configure time, so that the manual names the paths.
install:
	@$(needs) play
	$(call configure,release,-DCMAKE_INSTALL_PREFIX=$(PREFIX))
	$(call compile,release)
	cmake --install build/release

# umask 0022 for cpack, as dpkg-buildpackage --sanitize-env sets it: the
# modes of the package's own members would otherwise follow the umask.
package:
	@$(needs) play package
	$(need_dpkg_buildflags)
	$(call configure,pkg,$(debian_flags))
	$(call compile,pkg)
	cd build/pkg && umask 0022 && cpack -G DEB

# The source release of the committed tree: build/dist/tirvo-VERSION.tar.gz
# and its SHA256SUMS, with git and gzip alone.
dist:
	packaging/dist build/dist

clean:
	rm -rf build
