#!/usr/bin/python3
# -*- coding: utf-8 -*-
# Brings one DTU to the values of a definition file through dtuctl's idempotent apply.

from __future__ import annotations

DOCUMENTATION = r"""
---
module: dtu_apply
short_description: Bring a DTU's parameters to the values of a definition file
description:
  - Reads the unit over its TCP maintenance port or a serial port, compares it with the values
    of a definition file (a file saved by dtuconf or C(dtuctl save)), writes only the rows that
    differ and reads them back.
  - "Runs C(dtuctl --json apply) on the host the task runs on, so use C(connection: local) or
    C(delegate_to) the machine that reaches the units."
  - A unit that already holds the file's values is left alone and reported unchanged.
version_added: "1.0.0"
options:
  file:
    description: Definition file with the wanted values; its extended file is loaded with it.
    type: path
    required: true
  tcp:
    description: The unit's TCP maintenance address, C(HOST) or C(HOST:PORT) (port 8888 when left out).
    type: str
  password:
    description: Password sent first on the TCP connection; dtuctl's default when left out.
    type: str
  serial:
    description: Serial device of the unit, e.g. C(/dev/ttyUSB0).
    type: str
  baud:
    description: Serial rate; the definition file's when left out.
    type: str
  format:
    description: Serial frame format such as C(8N1); the definition file's when left out.
    type: str
  table:
    description: The table to bring in line.
    type: str
    choices: [main, ext]
    default: main
  skip:
    description: Ids never written (the unit's own number, fields bound to its IMEI).
    type: list
    elements: str
    default: []
  script:
    description: The script.js that belongs to the definition file; dtuctl's search order when left out.
    type: path
  fast:
    description: End a reply as soon as it forms one whole frame (dtuctl --fast).
    type: bool
    default: false
  dtuctl:
    description: The dtuctl program to run.
    type: path
    default: dtuctl
attributes:
  check_mode:
    support: full
    description: Reads the unit and reports the rows it would write; nothing is written.
  diff_mode:
    support: full
    description: Shows each differing row's value on the unit and in the file.
notes:
  - Exactly one of I(tcp) and I(serial) is given.
  - Failures carry dtuctl's result text as the message and its stable outcome word as C(code).
author:
  - dtuconf developers
"""

EXAMPLES = r"""
- name: Configure the field units from the saved master file
  hosts: dtus
  connection: local
  gather_facts: false
  tasks:
    - name: Apply the master file, keeping each unit's own id
      dtu_apply:
        file: /srv/dtu/master.txt
        script: /srv/dtu/script.js
        tcp: "{{ dtu_address }}"
        password: "{{ dtu_password }}"
        skip: ["0030"]

- name: A unit on a serial fixture
  dtu_apply:
    file: master.txt
    serial: /dev/ttyUSB0
  delegate_to: localhost
"""

RETURN = r"""
changed_ids:
  description: Ids written (in check mode, the ids that would be written).
  returned: always
  type: list
  elements: str
  sample: ["0041", "0042"]
differences:
  description: The rows that differed before the run, with the unit's and the file's value.
  returned: always
  type: list
  elements: dict
  sample: [{"id": "0042", "name": "数据中心端口", "device": "HEX:1F90 (8080)", "file": "HEX:1F91 (8081)"}]
result:
  description: dtuctl's result text.
  returned: always
  type: str
code:
  description: dtuctl's stable outcome word (ok, no-reply, refused, link, usage, ...).
  returned: always
  type: str
"""

import json

from ansible.module_utils.basic import AnsibleModule


def dtuctl_command(params, check_mode):
    """The dtuctl invocation for the task's parameters."""
    cmd = [params["dtuctl"], "--json"]
    if params["tcp"]:
        cmd += ["--tcp", params["tcp"]]
        if params["password"] is not None:
            cmd += ["--password", params["password"]]
    else:
        cmd += ["--serial", params["serial"]]
        if params["baud"]:
            cmd += ["--baud", params["baud"]]
        if params["format"]:
            cmd += ["--format", params["format"]]
    if params["script"]:
        cmd += ["--script", params["script"]]
    if params["fast"]:
        cmd.append("--fast")
    cmd += ["--table", params["table"], "apply", params["file"]]
    if params["skip"]:
        cmd += ["--skip", ",".join(params["skip"])]
    if check_mode:
        cmd.append("--check")
    return cmd


def diff_of(differences, changed_ids):
    """Ansible's before/after texts: one line per row that is (or would be) written."""
    rows = [d for d in differences if d.get("id") in changed_ids]
    before = "".join("%s %s: %s\n" % (d["id"], d["name"], d.get("device") or "") for d in rows)
    after = "".join("%s %s: %s\n" % (d["id"], d["name"], d.get("file") or "") for d in rows)
    return {"before": before, "after": after, "before_header": "unit", "after_header": "file"}


def main():
    module = AnsibleModule(
        argument_spec=dict(
            file=dict(type="path", required=True),
            tcp=dict(type="str"),
            password=dict(type="str", no_log=True),
            serial=dict(type="str"),
            baud=dict(type="str"),
            format=dict(type="str"),
            table=dict(type="str", choices=["main", "ext"], default="main"),
            skip=dict(type="list", elements="str", default=[]),
            script=dict(type="path"),
            fast=dict(type="bool", default=False),
            dtuctl=dict(type="path", default="dtuctl"),
        ),
        mutually_exclusive=[["tcp", "serial"]],
        required_one_of=[["tcp", "serial"]],
        supports_check_mode=True,
    )

    cmd = dtuctl_command(module.params, module.check_mode)
    rc, out, err = module.run_command(cmd, environ_update={"LC_ALL": "C.UTF-8"})
    try:
        answer = json.loads(out)
    except ValueError:
        module.fail_json(msg="dtuctl printed no result: %s" % (err.strip() or out.strip() or "exit %d" % rc),
                         rc=rc, stderr=err)

    changed_ids = [str(i) for i in answer.get("changed", [])]
    differences = answer.get("differences", [])
    result = dict(
        changed=bool(changed_ids),
        changed_ids=changed_ids,
        differences=differences,
        result=answer.get("result", ""),
        code=answer.get("code", ""),
        rc=rc,
    )
    if module._diff and changed_ids:
        result["diff"] = diff_of(differences, changed_ids)
    if not answer.get("ok", False):
        module.fail_json(msg=answer.get("result") or "dtuctl failed (exit %d)" % rc, stderr=err, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
