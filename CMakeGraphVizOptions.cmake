# SPDX-License-Identifier: MIT
# What `cmake --graphviz` draws of this project (tools/draw-architecture.sh):
# the program and the libraries it is built from, nothing the tests or the
# benchmarks add, and none of the system's libraries.
set(GRAPHVIZ_GRAPH_NAME "Kestrapad")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_MODULE_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^tst_" "^fuzz_" "^bench" "test_?support$" "^render_icon$" "^kestrapad-launch-probe$" "^kestrapad-drag-source$"
    "^platform_whole_link$" "^map_wait$" "reference")
