# The two commands: `make run` and `make test`. Everything else is here to serve them.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
DEMO_DB   ?= data/demo
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# STRICT=ON: shadowing, pedantic and old-style-cast warnings stop the build.
STRICT    ?= ON

.PHONY: run test build setup demo clean format bench fuzz

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_STRICT_WARNINGS=$(STRICT) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@if [ ! -f $(DEMO_DB)/vorta.db ]; then \
	  $(BUILD_DIR)/apps/vorta-db/vorta-db init sqlite:$(DEMO_DB) --demo; \
	fi

run: demo
	@$(BUILD_DIR)/apps/vorta-host/vorta-host --database sqlite:$(DEMO_DB)

test: build
	@BUILD_DIR=$(BUILD_DIR) ASAN_DIR=$(ASAN_DIR) scripts/test

# The benchmarks measure a build without assertions, in a folder of their own.
bench: setup
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVORTA_ASSERTIONS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	@BUILD_DIR=$(BENCH_DIR) scripts/bench

# The fuzz targets, built with clang and the sanitizers, each run for FUZZ_SECONDS.
fuzz:
	@scripts/setup fuzz
	@FUZZ_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run

format:
	@find src apps tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(ASAN_DIR) $(FUZZ_DIR)
