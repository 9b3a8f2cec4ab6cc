# `make run` starts the app with the local server; `make test` runs every test.
BUILD ?= build
WEB := apps/desktop/web

.PHONY: setup web native build run test bench clean

setup:
	@bash scripts/setup

web: setup
	cd $(WEB) && npm run --silent build

native: web
	cmake -S . -B $(BUILD) -G Ninja >/dev/null
	cmake --build $(BUILD)

build: native

run: build
	@bash scripts/run-app $(BUILD)

test: build
	@bash scripts/run-tests $(BUILD)

bench: build
	@bash bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(WEB)/dist
