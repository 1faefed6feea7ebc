# SPDX-License-Identifier: MIT
# What the configure-time checks' tests share: configuring a probe copy and
# failing with what the configure said.

# Configures the project in `folder` into folder/build with the further
# arguments given; its exit code goes to `result`, all it printed to `output`.
function(configure folder result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${folder} -B ${folder}/build ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

function(fail text output)
  message(FATAL_ERROR "${text}\n--- configure output ---\n${output}")
endfunction()
