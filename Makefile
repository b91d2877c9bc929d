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

# Debian packages the build and the tests need, and those of the fuzz targets.
# nettle-dev: SHA-256 for the histories; nlohmann-json3-dev: their JSON;
# w3m: the page read in a text browser.
PACKAGES = g++ cmake make libgtest-dev tmux python3 pkg-config nettle-dev nlohmann-json3-dev w3m
FUZZ_PACKAGES = clang libclang-rt-14-dev
# The page's browser test (make browser-deps): Debian's chromium, driven from
# Node.js by the playwright-core of tests/browser/package-lock.json.

.PHONY: all deps fuzz-deps browser-deps build run test test-asan docs bench fuzz install clean

all: build

# configure <build dir> <options>: configures a build folder once, and again
# when a WERROR is given that differs from the folder's.
define configure
	@[ -f $(1)/CMakeCache.txt ] || cmake -S . -B $(1) $(2)
	$(if $(WERROR),@grep -q '^PELD_WERROR:BOOL=$(WERROR)$$' $(1)/CMakeCache.txt || \
	  cmake -S . -B $(1) -DPELD_WERROR=$(WERROR) >/dev/null)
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

deps:
	@missing=""; \
	for c in g++ cmake tmux python3 w3m; do command -v $$c >/dev/null 2>&1 || missing="$$missing $$c"; done; \
	[ -f /usr/include/gtest/gtest.h ] || missing="$$missing libgtest-dev"; \
	[ -f /usr/include/nettle/sha2.h ] || missing="$$missing nettle-dev"; \
	command -v pkg-config >/dev/null 2>&1 || missing="$$missing pkg-config"; \
	[ -f /usr/include/nlohmann/json.hpp ] || missing="$$missing nlohmann-json3-dev"; \
	$(call install-packages,$(PACKAGES),$$missing)
	@$(MAKE) --no-print-directory browser-deps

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

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	rm -rf "$(RUN_DIR)"
	mkdir -p "$(RUN_DIR)"
	cp samples/SAMPLE.LOG "$(RUN_DIR)/"
	@echo "peld runs in $(RUN_DIR) on SAMPLE.LOG"
	@status=0; cd "$(RUN_DIR)" && "$(CURDIR)/$(BUILD)/peld" || status=$$?; \
	echo "peld ran in $(RUN_DIR)"; exit $$status

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DPELD_SANITIZE=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The README's picture, docs/page.png, taken anew by the page's browser test
# (make test leaves the source tree alone: its screenshot stays in the build).
docs: build
	bash tests/binary/page_browser.sh "$(CURDIR)/$(BUILD)/peld" "$(CURDIR)" "$(CURDIR)/docs/page.png"

# Not part of make test: times a whole log cycle at the limits against the floor.
bench: deps
	bash bench/run.sh

# libFuzzer targets (clang), each run for FUZZ_SECONDS (default 30).
fuzz: deps fuzz-deps
	PELD_WERROR=$(WERROR) bash fuzz/run.sh

install: build
	cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz
