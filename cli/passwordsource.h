#pragma once

#include "cli/options.h"

#include <QString>
#include <optional>

// The environment variable that carries the TCP password: for a person's script, for Ansible,
// and from a batch to each unit's process, never on a command line, where every user of the
// machine can read it.
inline constexpr const char *PasswordVariable = "DTUCTL_PASSWORD";

struct PasswordChoice {
    QString password;
    QString error; // the password file could not be read; nothing is sent
};

// The TCP password from the first place that has one: --password, --password-file (its first
// line), ENVIRONMENT (DTUCTL_PASSWORD's value when set), the default.
PasswordChoice ChoosePassword(const CliOptions &options, const std::optional<QString> &environment);

// The password this run sends, from its options and its own environment.
PasswordChoice RunPassword(const CliOptions &options);

// The first line of FILE, without its line end.
PasswordChoice PasswordFromFile(const QString &file);
