# `make run` starts the app with the local server; `make test` runs every test.
BUILD ?= build
WEB := apps/desktop/web

# What `make run` builds: the desktop app and the local server (the front end is built
# into the app; the collaboration server's packages come with set-up). No test target.
RUN_TARGETS := talvane talvane-server

.PHONY: setup web native build run test bench clean FORCE

# Set-up runs again only when its list of packages or a lock file changed, or a package
# folder it fills is gone; `make setup` runs it whatever the case.
SETUP_DONE := $(BUILD)/.setup-done
SETUP_INPUTS := scripts/setup $(WEB)/package-lock.json apps/collab/package-lock.json \
  $(if $(wildcard $(WEB)/node_modules/.setup-stamp),,FORCE) \
  $(if $(wildcard apps/collab/node_modules/.setup-stamp),,FORCE)

setup:
	@bash scripts/setup
	@mkdir -p $(BUILD) && touch $(SETUP_DONE)

$(SETUP_DONE): $(SETUP_INPUTS)
	@bash scripts/setup
	@mkdir -p $(BUILD) && touch $@

# The front end is built again only when one of the files it is built from (or type-checked
# with) is newer than the build; the journeys (e2e) are not among them.
WEB_SOURCES := $(shell find $(WEB) \( -path $(WEB)/node_modules -o -path $(WEB)/dist -o -path $(WEB)/e2e \
  -o -path $(WEB)/test-results \) -prune -o -type f -print)

$(WEB)/dist/index.html: $(SETUP_DONE) $(WEB_SOURCES)
	cd $(WEB) && npm run --silent build
	@touch $@

web: $(WEB)/dist/index.html

# Configured once; the build itself configures again when a CMake file changes.
$(BUILD)/build.ninja: | $(WEB)/dist/index.html
	cmake -S . -B $(BUILD) -G Ninja >/dev/null

native: web $(BUILD)/build.ninja
	cmake --build $(BUILD)

build: native

run: web $(BUILD)/build.ninja
	cmake --build $(BUILD) --target $(RUN_TARGETS)
	@bash scripts/run-app $(BUILD)

test: build
	@bash scripts/run-tests $(BUILD)

bench: build
	@bash bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(WEB)/dist
