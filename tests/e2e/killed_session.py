# SPDX-License-Identifier: MIT
"""A test's session that waits to be killed: the panel on its display under the window manager
of KESTRAPAD_E2E_WM, with everything the harness starts for it. Prints its mark once the panel
is up, then waits until its standard input closes.

Usage: killed_session.py <path of the built kestrapad>
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import helper_watch  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with harness.Session(sys.argv[1]):
        print(helper_watch.mark(), flush=True)
        sys.stdin.read()
