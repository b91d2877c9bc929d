# peld: the two quick-start commands are `make run` and `make test`.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
# make run works in a scratch folder of its own: the erase step at the end of a
# run deletes every file without an extension in the folder it runs in.
RUN_DIR    ?= $(or $(TMPDIR),/tmp)/peld-run-$(shell id -u)
# WERROR=ON (as .ci/run gives it): every compiler warning fails the build;
# the build folder keeps the setting until WERROR=OFF is given.
WERROR     ?=

# Debian packages: what the build needs (make build, run, install), what the
# tests add (make test), what the package and its tests add (make deb), and
# those of the fuzz targets (make fuzz).
# nettle-dev: SHA-256 for the histories; nlohmann-json3-dev: their JSON;
# zlib1g-dev: compressed rotated logs (NAME.gz);
# w3m: the page read in a text browser; clang-format: CI's format check.
BUILD_PACKAGES = g++ cmake make pkg-config nettle-dev nlohmann-json3-dev zlib1g-dev
TEST_PACKAGES = libgtest-dev tmux python3 w3m clang-format shellcheck
DEB_PACKAGES = debhelper dpkg-dev lintian mandoc bash-completion
FUZZ_PACKAGES = clang libclang-rt-14-dev
# The page's browser test (make browser-deps): Debian's chromium, driven from
# Node.js by the playwright-core of tests/browser/package-lock.json.

.PHONY: all deps build-deps test-deps deb-deps fuzz-deps browser-deps build run test test-asan docs bench fuzz \
	install uninstall deb clean format check-format

all: build

# configure <build dir> <options> <tests ON|OFF>: configures a build folder
# once, and again when a WERROR is given that differs from the folder's, or
# when the tests are wanted in a folder configured without them (make run and
# make install configure without them, so they need no test package).
define configure
	@[ -f $(1)/CMakeCache.txt ] || cmake -S . -B $(1) $(2) -DBUILD_TESTING=$(3) >/dev/null
	$(if $(WERROR),@grep -q '^PELD_WERROR:BOOL=$(WERROR)$$' $(1)/CMakeCache.txt || \
	  cmake -S . -B $(1) -DPELD_WERROR=$(WERROR) >/dev/null)
	$(if $(filter ON,$(3)),@grep -q '^BUILD_TESTING:BOOL=ON$$' $(1)/CMakeCache.txt || \
	  cmake -S . -B $(1) -DBUILD_TESTING=ON >/dev/null)
endef

# install-packages <packages> <missing>: installs when run as root, else names them.
define install-packages
	if [ -n "$(2)" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing: $(1)"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(1) >/dev/null; \
	  else \
	    echo "missing:$(2); install with: sudo apt-get install $(1)"; exit 1; \
	  fi; \
	fi
endef

# Everything the tests need.
deps: test-deps

build-deps:
	@missing=""; \
	for c in g++ cmake make pkg-config; do command -v $$c >/dev/null 2>&1 || missing="$$missing $$c"; done; \
	[ -f /usr/include/nettle/sha2.h ] || missing="$$missing nettle-dev"; \
	[ -f /usr/include/nlohmann/json.hpp ] || missing="$$missing nlohmann-json3-dev"; \
	[ -f /usr/include/zlib.h ] || missing="$$missing zlib1g-dev"; \
	$(call install-packages,$(BUILD_PACKAGES),$$missing)

test-deps: build-deps deb-deps
	@missing=""; \
	for c in tmux python3 w3m clang-format shellcheck; do command -v $$c >/dev/null 2>&1 || missing="$$missing $$c"; done; \
	[ -f /usr/include/gtest/gtest.h ] || missing="$$missing libgtest-dev"; \
	$(call install-packages,$(TEST_PACKAGES),$$missing)
	@$(MAKE) --no-print-directory browser-deps

deb-deps: build-deps
	@missing=""; \
	for c in dh dpkg-buildpackage lintian mandoc; do command -v $$c >/dev/null 2>&1 || missing="$$missing $$c"; done; \
	[ -f /usr/share/bash-completion/bash_completion ] || missing="$$missing bash-completion"; \
	$(call install-packages,$(DEB_PACKAGES),$$missing)

# Without root, what is missing is named and the browser test skips itself;
# as root it is installed (nodejs and npm only when the machine has no Node.js
# of its own), and playwright-core comes from the lock file with npm ci.
browser-deps:
	@missing=""; \
	command -v chromium >/dev/null 2>&1 || missing="$$missing chromium"; \
	command -v node >/dev/null 2>&1 || missing="$$missing nodejs"; \
	command -v npm >/dev/null 2>&1 || missing="$$missing npm"; \
	if [ -n "$$missing" ] && [ "$$(id -u)" != 0 ]; then \
	  echo "the browser test will skip itself: missing$$missing (sudo apt-get install$$missing)"; \
	else \
	  $(call install-packages,$$missing,$$missing); \
	  if ! cmp -s tests/browser/package-lock.json tests/browser/node_modules/.peld-installed-lock; then \
	    echo "installing: tests/browser (npm ci)"; \
	    (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error >/dev/null && \
	      cp package-lock.json node_modules/.peld-installed-lock) || exit 1; \
	  fi; \
	fi

fuzz-deps:
	@missing=""; \
	command -v clang++ >/dev/null 2>&1 || missing="$$missing clang"; \
	ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing="$$missing libclang-rt-14-dev"; \
	$(call install-packages,$(FUZZ_PACKAGES),$$missing)

# The program alone: make run and make install build no test.
build: build-deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo,OFF)
	cmake --build $(BUILD) -j $(JOBS) --target peld

run: build
	rm -rf "$(RUN_DIR)"
	mkdir -p "$(RUN_DIR)"
	cp samples/SAMPLE.LOG "$(RUN_DIR)/"
	@echo "peld runs in $(RUN_DIR) on SAMPLE.LOG"
	@status=0; cd "$(RUN_DIR)" && "$(CURDIR)/$(BUILD)/peld" || status=$$?; \
	echo "peld ran in $(RUN_DIR)"; exit $$status

test: test-deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo,ON)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: test-deps
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DPELD_SANITIZE=ON,ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE package

# The README's picture, docs/page.png: the page of the simulated board's year
# (tests/support/board_quarter.py) as the month-end makes it, taken anew by
# the page's browser test (make test leaves the source tree alone: its
# screenshot stays in the build).
docs: build browser-deps
	bash tests/binary/page_browser.sh "$(CURDIR)/$(BUILD)/peld" "$(CURDIR)" "$(CURDIR)/docs/page.png"

# Not part of make test: times a whole log cycle at the limits against the floor.
bench: test-deps
	bash bench/run.sh

# libFuzzer targets (clang), each run for FUZZ_SECONDS (default 30).
fuzz: test-deps fuzz-deps
	PELD_WERROR=$(WERROR) bash fuzz/run.sh

# The code's one style (.clang-format), applied to the whole tree, and CI's check of it.
FORMATTED = $(shell git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' 'fuzz/*.h')
format:
	clang-format -i $(FORMATTED)
check-format: test-deps
	@clang-format --dry-run --Werror $(FORMATTED) && echo "format: every file in the project's style"

# The stripped program, the man page, the bash completion, and the month-end
# script with its systemd units (not enabled), under PREFIX (DESTDIR stages
# them elsewhere). make uninstall removes exactly the files install wrote, as
# cmake listed them in $(BUILD)/install_manifest.txt.
install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "make uninstall: no $(BUILD)/install_manifest.txt (nothing was installed from $(BUILD))"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do [ -e "$$f" ] || [ -L "$$f" ] || continue; rm -f "$$f" && echo "removed $$f"; done < $(BUILD)/install_manifest.txt
	@rm -f $(BUILD)/install_manifest.txt

# A Debian package, peld_VERSION_ARCH.deb, in $(DEB_DIR), built by Debian's own
# tools (debian/, debhelper) from a copy of the tree, so the tree stays clean.
DEB_DIR ?= $(BUILD)/deb
deb: deb-deps
	rm -rf "$(DEB_DIR)" && mkdir -p "$(DEB_DIR)/src"
	git ls-files -z | xargs -0 cp --parents -t "$(DEB_DIR)/src"
	cd "$(DEB_DIR)/src" && DEB_BUILD_OPTIONS="parallel=$(JOBS) nocheck" dpkg-buildpackage -b -us -uc >../build.log 2>&1 || \
	  { tail -n 40 "$(DEB_DIR)/build.log"; exit 1; }
	@ls "$(DEB_DIR)"/peld_*.deb

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz
