# SPDX-License-Identifier: MIT
"""Ways to start a harness Session other than the usual one, for the tests that need them: a
Session on metacity instead of openbox, and the panel started with signals ignored or
blocked, from another folder or with another environment. They wrap the harness from outside
and change nothing in it.
"""

import contextlib
import os
import signal
import subprocess
from unittest import mock

import harness


class MetacityDisplay(harness.Display):
    """The private X server with metacity, whose focus-stealing prevention is GNOME's, whatever
    window manager the other tests of the run use."""

    def __init__(self, home, window_manager=None):
        super().__init__(home, "metacity")


@contextlib.contextmanager
def sessions_on(display_class):
    with mock.patch.object(harness, "Display", display_class):
        yield


@contextlib.contextmanager
def panel_started_with(ignored=(), blocked=(), cwd=None, env_changes=None):
    """Starts the panel of a Session inside this block with the signals ignored and blocked
    that a script's "&" or a careless parent hands on, from cwd, with env_changes (None
    removes a variable) over the harness's environment."""
    real_popen = subprocess.Popen

    def popen(command, **options):
        if command and os.path.basename(command[0]) == harness.PROGRAM_NAME:
            options["restore_signals"] = False
            if cwd is not None:
                options["cwd"] = cwd
            env = dict(options.get("env") or {})
            for name, value in (env_changes or {}).items():
                if value is None:
                    env.pop(name, None)
                else:
                    env[name] = value
            options["env"] = env
        return real_popen(command, **options)

    saved = {number: signal.signal(number, signal.SIG_IGN) for number in ignored}
    old_mask = signal.pthread_sigmask(signal.SIG_BLOCK, blocked)
    try:
        with mock.patch.object(harness.subprocess, "Popen", popen):
            yield
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old_mask)
        for number, handler in saved.items():
            signal.signal(number, handler)
