// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

#include <QString>

// One way of ending the session: its button, the question asked first and
// the request made on Yes.
struct ShutdownChoice {
    int ButtonId;
    QString Question;
    SessionEnd How;
};

// The choice of button `id`, or nothing for any other id.
const ShutdownChoice* FindShutdownChoice(int id);
