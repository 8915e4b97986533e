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

.PHONY: run test test-asan test-clang bench install package dist build clean

build:
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The program alone: no test framework needed.
run:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target tirvo
	./build/release/tirvo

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
	$(need_dpkg_buildflags)
	cmake --preset bench $(debian_flags) >/dev/null
	cmake --build --preset bench -j $(JOBS)
	./build/bench/bench/tirvo_bench

install:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release --prefix $(PREFIX)

# umask 0022 for cpack, as dpkg-buildpackage --sanitize-env sets it: the
# modes of the package's own members would otherwise follow the umask.
package:
	$(need_dpkg_buildflags)
	cmake --preset pkg $(debian_flags) >/dev/null
	cmake --build --preset pkg -j $(JOBS)
	cd build/pkg && umask 0022 && cpack -G DEB

# The source release of the committed tree: build/release/tirvo-VERSION.tar.gz.
dist:
	cmake --preset release >/dev/null
	cmake --build --preset release --target dist

clean:
	rm -rf build
