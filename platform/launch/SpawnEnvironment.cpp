// SPDX-License-Identifier: MIT
#include "SpawnEnvironment.h"

#include <algorithm>
#include <cstdlib>

// POSIX leaves this declaration to the program: the process's own variables as "NAME=value" texts,
// ending in a null pointer.
extern char** environ;

namespace {

// Given to the panel by its own launcher, for its own first window.
constexpr const char* kOwnLaunchVariables[] = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

std::vector<std::string>& PanelOnlyNames()
{
    // Built on the first call, so a variable can be registered however early in startup that
    // happens.
    static std::vector<std::string> names;
    return names;
}

std::string NameOf(const std::string& assignment)
{
    // Without a '=', find gives npos and substr returns the whole text.
    return assignment.substr(0, assignment.find('='));
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void SetPanelOnlyVariable(const char* name, const char* value)
{
    setenv(name, value, 1);
    // Setting a variable again overwrites its value but lists its name only once.
    if (!Contains(PanelOnlyNames(), name))
        PanelOnlyNames().emplace_back(name);
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& additions)
{
    // A copy, because this launch's additions join the list. Leaving out their names first means a
    // variable that is both inherited and added reaches the child once, with the added value.
    std::vector<std::string> left = PanelOnlyNames();
    left.insert(left.end(), std::begin(kOwnLaunchVariables), std::end(kOwnLaunchVariables));
    for (const std::string& addition : additions)
        left.push_back(NameOf(addition));

    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string assignment(*variable);
        if (!Contains(left, NameOf(assignment)))
            environment.push_back(assignment);
    }
    environment.insert(environment.end(), additions.begin(), additions.end());
    return environment;
}
