// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets (or, without a value, removes) an environment variable for the life
// of the object, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : ScopedEnv(name, &value) {}
    ScopedEnv(const char* name, const QByteArray* value)
        : Name(name), Saved(qgetenv(name)), Had(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (Had)
            qputenv(Name, Saved);
        else
            qunsetenv(Name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* Name;
    QByteArray Saved;
    bool Had;
};
