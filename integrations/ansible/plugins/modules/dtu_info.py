#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright: 2026 dtuconf developers
# No licence has been chosen yet; the copyright holders reserve all rights (see COPYING).

from __future__ import (absolute_import, division, print_function)
__metaclass__ = type

DOCUMENTATION = r"""
---
module: dtu_info
short_description: Read a DTU's parameters, state, version, IMEI and signal
description:
  - Reads a unit over its TCP maintenance port or a serial port through C(dtuctl --json) and
    returns what it read; nothing on the unit is changed.
  - "Runs dtuctl on the host the task runs on, so use C(connection: local) or C(delegate_to) the
    machine that reaches the units."
version_added: "1.0.0"
options:
  gather:
    description: What to read; C(all) is everything else in the list.
    type: list
    elements: str
    choices: [all, table, status, version, imei, signal]
    default: [all]
  file:
    description:
      - Definition file that describes the table to read (a file saved by dtuconf or C(dtuctl save)).
      - dtuctl's built-in catalogue of the main table when left out.
    type: path
  table:
    description:
      - The table to read.
      - C(ext) needs I(file) and a serial link; the TCP link cannot switch the unit's channel.
    type: str
    choices: [main, ext]
    default: main
attributes:
  check_mode:
    support: full
    description: The module only reads; it runs the same in check mode.
  diff_mode:
    support: none
extends_documentation_fragment:
  - dtuconf.dtu.link
notes:
  - Failures carry dtuctl's result text as the message and its stable outcome word as C(code).
author:
  - dtuconf developers (@dtuconf)
"""

EXAMPLES = r"""
- name: Read each unit before the change window
  dtuconf.dtu.dtu_info:
    tcp: "{{ dtu_address }}"
    file: /srv/dtu/master.txt
  register: unit

- name: Units with a weak signal
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }}: CSQ {{ unit.signal }}"
  when: unit.signal < 10

- name: Only the state and the IMEI
  dtuconf.dtu.dtu_info:
    tcp: "{{ dtu_address }}"
    gather: [status, imei]
"""

RETURN = r"""
params:
  description: The table's rows as read, when I(gather) has C(table).
  returned: when read
  type: list
  elements: dict
  sample: [{"id": "0030", "name": "DTU ID", "value": "12345678", "hex": "HEX:3132333435363738"}]
status:
  description: The unit's state, its number and its text.
  returned: when read
  type: dict
  sample: {"code": 5, "text": "Online, logged in to the data centre"}
version:
  description: The unit's firmware version.
  returned: when read
  type: str
imei:
  description: The unit's IMEI.
  returned: when read
  type: str
signal:
  description: The unit's signal quality (CSQ, 0 to 31, 99 unknown).
  returned: when read
  type: int
result:
  description: dtuctl's result text of the last reading.
  returned: always
  type: str
code:
  description: dtuctl's stable outcome word (ok, no-reply, refused, link, usage, file, ...).
  returned: always
  type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.dtuconf.dtu.plugins.module_utils.dtuctl import (
    LINK_ARGUMENTS, base_command, check_link, run_dtuctl)

# Each part read: the dtuctl command, the JSON field it answers in, the name it is returned under.
READINGS = [
    ("status", ["status"], "status"),
    ("version", ["version"], "version"),
    ("imei", ["imei"], "imei"),
    ("signal", ["csq"], "csq"),
]


def table_command(params):
    """The read of the task's table: its definition file, else the built-in catalogue."""
    cmd = ["--defs", params["file"]] if params.get("file") else ["--builtin"]
    return cmd + ["--table", params["table"], "read"]


def main():
    """Reads what the task asks for, one dtuctl run each, and returns it."""
    argument_spec = dict(LINK_ARGUMENTS)
    argument_spec.update(
        gather=dict(type="list", elements="str", default=["all"],
                    choices=["all", "table", "status", "version", "imei", "signal"]),
        file=dict(type="path"),
        table=dict(type="str", choices=["main", "ext"], default="main"),
    )
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    check_link(module)
    params = module.params
    gather = set(params["gather"])
    if "all" in gather:
        gather = set(["table", "status", "version", "imei", "signal"])
    if params["table"] == "ext" and "table" in gather:
        if (params.get("tcp") or "").strip():
            module.fail_json(msg="table ext needs a serial link: the TCP link cannot switch the unit's channel",
                             code="usage")
        if not params.get("file"):
            module.fail_json(msg="table ext needs the definition file (file) that loads it", code="usage")

    base = base_command(module)
    result = dict(changed=False, result="", code="ok")
    steps = [("table", table_command(params), "params", "params")] if "table" in gather else []
    steps += [(name, command, field, name) for name, command, field in READINGS if name in gather]
    for dummy, command, field, returned in steps:
        answer, rc, err = run_dtuctl(module, base + command)
        result.update(result=answer.get("result", ""), code=answer.get("code", ""), rc=rc)
        if not answer.get("ok", False):
            module.fail_json(msg=answer.get("result") or "dtuctl failed (exit %d)" % rc, stderr=err, **result)
        result[returned] = answer.get(field)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
