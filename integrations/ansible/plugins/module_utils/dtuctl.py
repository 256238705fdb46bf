# -*- coding: utf-8 -*-
# Copyright: 2026 dtuconf developers
# No licence has been chosen yet; the copyright holders reserve all rights (see COPYING).
"""Running dtuctl for the dtu modules: the link's options, the language, the password."""

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

import json
import os

# The options every module that talks to a unit takes.
LINK_ARGUMENTS = dict(
    tcp=dict(type="str"),
    password=dict(type="str", no_log=True),
    serial=dict(type="str"),
    baud=dict(type="str"),
    format=dict(type="str"),
    script=dict(type="path"),
    fast=dict(type="bool", default=False),
    lang=dict(type="str", choices=["en", "zh"]),
    dtuctl=dict(type="path", default="dtuctl"),
)

# dtuctl reads the password from here, so it never stands on a command line that every user
# of the machine can read.
PASSWORD_VARIABLE = "DTUCTL_PASSWORD"


def controller_language(environ):
    """zh when the locale the module runs in names Chinese first, else en."""
    for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"):
        value = environ.get(name, "")
        if value:
            return "zh" if value.split(":")[0].lower().startswith("zh") else "en"
    return "en"


def link_problem(params):
    """What is wrong with the task's link options, or None."""
    tcp = (params.get("tcp") or "").strip()
    serial = (params.get("serial") or "").strip()
    if params.get("tcp") is not None and not tcp:
        return "tcp is empty: give the unit's address as HOST or HOST:PORT"
    if params.get("serial") is not None and not serial:
        return "serial is empty: give the unit's serial device, e.g. /dev/ttyUSB0"
    if tcp and serial:
        return "give one of tcp and serial, not both"
    if not tcp and not serial:
        return "give the unit's link: tcp (HOST or HOST:PORT) or serial (a device such as /dev/ttyUSB0)"
    return None


def link_command(params, environ):
    """dtuctl with --json, the language and the link's options; the password is not among them."""
    cmd = [params["dtuctl"], "--json", "--lang", params.get("lang") or controller_language(environ)]
    if (params.get("tcp") or "").strip():
        cmd += ["--tcp", params["tcp"].strip()]
    else:
        cmd += ["--serial", params["serial"].strip()]
        if params.get("baud"):
            cmd += ["--baud", params["baud"]]
        if params.get("format"):
            cmd += ["--format", params["format"]]
    if params.get("script"):
        cmd += ["--script", params["script"]]
    if params.get("fast"):
        cmd.append("--fast")
    return cmd


def check_link(module):
    """Fails the task when its link options cannot name a unit."""
    problem = link_problem(module.params)
    if problem:
        module.fail_json(msg=problem, code="usage")


def run_dtuctl(module, cmd):
    """Runs CMD with the task's password in the environment; dtuctl's one JSON object and its exit."""
    environ = {}
    if module.params.get("password") is not None:
        environ[PASSWORD_VARIABLE] = module.params["password"]
    rc, out, err = module.run_command(cmd, environ_update=environ)
    try:
        answer = json.loads(out)
    except ValueError:
        answer = None
    if not isinstance(answer, dict):
        module.fail_json(msg="dtuctl printed no result: %s" % (err.strip() or out.strip() or "exit %d" % rc),
                         rc=rc, stderr=err, code="")
    return answer, rc, err


def base_command(module):
    """The link part of a dtuctl command for MODULE's task."""
    return link_command(module.params, os.environ)
